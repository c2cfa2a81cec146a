#pragma once
// The soldier's procedural clip: poses the primitive figure's six bones from
// the animator's parameters. Walk and run cycles follow "Speed_f"; idle
// variants ("Animation_int" 0 breathes, 1 looks around, 2 shifts its weight,
// 3 rests its hands on its hips); "Shoot_b" raises the gun in the stance of
// "WeaponType_int" and turns the upper body by "Body_Horizontal_f"; "Crouch_b"
// squats; "Death_b" falls over ("DeathType_int" 1 backwards, 2 forwards,
// otherwise sideways). Changes of stance blend over a few frames.
//
// Bones are siblings in the model's space, each placed at its joint, so that
// every bone can become a free ragdoll body without dragging the others.
#include "engine/anim/IAnimatorPose.h"
#include "engine/core/Math.h"

namespace Engine {
class Transform;
}

namespace Volley {

class InfantryPose final : public Engine::IAnimatorPose {
public:
    struct Bones {
        Engine::Transform* Torso = nullptr;
        Engine::Transform* Head = nullptr;
        Engine::Transform* LeftArm = nullptr;
        Engine::Transform* RightArm = nullptr;
        Engine::Transform* LeftLeg = nullptr;
        Engine::Transform* RightLeg = nullptr;
    };

    // Keeps the bones' current local poses as the rest pose. Missing bones are skipped.
    explicit InfantryPose(const Bones& bones);

    void Pose(Engine::Animator& animator, float deltaTime) override;

    // Seconds a fall takes.
    static constexpr float FallDuration = 0.7f;

private:
    enum BoneIndex { Torso, Head, LeftArm, RightArm, LeftLeg, RightLeg, BoneCount };
    struct Bone {
        Engine::Transform* Transform = nullptr;
        Engine::Vector3 RestPosition{0.0f};
        Engine::Quaternion RestRotation = Engine::Math::Identity;
        // This frame's change from rest, in the model's space.
        Engine::Vector3 Euler{0.0f};
        Engine::Vector3 Offset{0.0f};
    };
    struct Parameters;

    Parameters Read(const Engine::Animator& animator) const;
    void Blend(const Parameters& parameters, float deltaTime);
    void Move();
    void Idle(int variant);
    void Shoot(int weaponType);
    void Crouch();
    void Apply(float bodyHorizontal, int deathType);

    Bone _bones[BoneCount];
    Engine::Vector3 _hip{0.0f};
    float _phase = 0.0f;  // radians of the stride cycle
    float _time = 0.0f;   // seconds, for idle motion
    float _speed = 0.0f;
    float _move = 0.0f;    // 0..1 weight of the stride
    float _shoot = 0.0f;   // 0..1 weight of the aim
    float _crouch = 0.0f;  // 0..1 weight of the squat
    float _fall = 0.0f;    // 0..1 progress of the death fall
};

}  // namespace Volley
