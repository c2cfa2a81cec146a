#include "presentation/InfantryPose.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/scene/Transform.h"
#include "presentation/InfantryParameterNames.h"

namespace Volley {

namespace {

namespace Names = InfantryParameterNames;
using Engine::Quaternion;
using Engine::Vector3;
namespace Math = Engine::Math;

constexpr float TwoPi = 6.2831853f;
constexpr float BlendRate = 10.0f;      // per second: stances blend in about a tenth of a second
constexpr float CrouchDrop = 0.4f;      // metres the hips sink in a squat
constexpr float FallLift = 0.12f;       // metres a lying body is raised, so it rests on the ground
constexpr float UpperBodyTurn = 45.0f;  // degrees of "Body_Horizontal_f" 1

// How a weapon type is held while shooting: pitch of each arm (negative
// raises it forwards) and the support arm's turn towards the gun.
struct Stance {
    float RightPitch;
    float LeftPitch;
    float LeftYaw;
};

Stance StanceFor(int weaponType) {
    switch (weaponType) {
        case 1:
            return {-90.0f, 0.0f, 0.0f};  // pistol: one hand
        case 4:
            return {-80.0f, -70.0f, 30.0f};  // shotgun: held low at the hip
        case 2:
        case 3:
            return {-90.0f, -85.0f, 35.0f};  // rifles: shouldered
        default:
            return {-10.0f, -10.0f, 0.0f};  // unarmed: fists up
    }
}

float Approach(float value, float target, float deltaTime) {
    return value + (target - value) * std::min(1.0f, deltaTime * BlendRate);
}

}  // namespace

struct InfantryPose::Parameters {
    float Speed;
    int Idle;
    bool Shoot;
    bool Crouch;
    bool Dead;
    int DeathType;
    float BodyHorizontal;
    int WeaponType;
};

InfantryPose::InfantryPose(const Bones& bones) {
    Engine::Transform* transforms[BoneCount] = {bones.Torso,    bones.Head,    bones.LeftArm,
                                                bones.RightArm, bones.LeftLeg, bones.RightLeg};
    for (int i = 0; i < BoneCount; ++i) {
        _bones[i].Transform = transforms[i];
        if (transforms[i] != nullptr) {
            _bones[i].RestPosition = transforms[i]->LocalPosition();
            _bones[i].RestRotation = transforms[i]->LocalRotation();
        }
    }
    // The upper body turns about the hips, where the torso's joint is.
    _hip = _bones[Torso].RestPosition;
}

InfantryPose::Parameters InfantryPose::Read(const Engine::Animator& animator) const {
    // Ids are stable hashes: resolve them once for every pose.
    static const int speed = Engine::Animator::StringToHash(Names::Speed);
    static const int idle = Engine::Animator::StringToHash(Names::AnimationIndex);
    static const int shoot = Engine::Animator::StringToHash(Names::Shoot);
    static const int crouch = Engine::Animator::StringToHash(Names::Crouch);
    static const int death = Engine::Animator::StringToHash(Names::Death);
    static const int deathType = Engine::Animator::StringToHash(Names::DeathType);
    static const int body = Engine::Animator::StringToHash(Names::BodyHorizontal);
    static const int weapon = Engine::Animator::StringToHash(Names::WeaponType);
    return {Math::Clamp01(animator.GetFloat(speed)),
            animator.GetInteger(idle),
            animator.GetBool(shoot),
            animator.GetBool(crouch),
            animator.GetBool(death),
            animator.GetInteger(deathType),
            animator.GetFloat(body),
            animator.GetInteger(weapon)};
}

void InfantryPose::Pose(Engine::Animator& animator, float deltaTime) {
    // With a thousand soldiers the bones are out of cache by the time they
    // are posed: fetch them all now, while the pose is worked out.
    for (const Bone& bone : _bones) {
        if (bone.Transform != nullptr) {
            __builtin_prefetch(bone.Transform, 1);
        }
    }
    const Parameters parameters = Read(animator);
    Blend(parameters, deltaTime);
    for (Bone& bone : _bones) {
        bone.Euler = Vector3(0.0f);
        bone.Offset = Vector3(0.0f);
    }
    Move();
    Idle(parameters.Idle);
    Shoot(parameters.WeaponType);
    Crouch();
    Apply(parameters.BodyHorizontal * _shoot, parameters.DeathType);
}

void InfantryPose::Blend(const Parameters& parameters, float deltaTime) {
    _time += deltaTime;
    _speed = parameters.Speed;
    // Faster strides as the soldier speeds up: about 1.4 cycles a second walking, 2.6 running.
    _phase = std::fmod(_phase + deltaTime * (1.0f + 1.6f * _speed) * TwoPi, TwoPi);
    const bool alive = !parameters.Dead;
    _move = Approach(_move, alive && _speed > 0.01f ? 1.0f : 0.0f, deltaTime);
    _shoot = Approach(_shoot, alive && parameters.Shoot ? 1.0f : 0.0f, deltaTime);
    _crouch = Approach(_crouch, alive && parameters.Crouch ? 1.0f : 0.0f, deltaTime);
    _fall = parameters.Dead ? std::min(1.0f, _fall + deltaTime / FallDuration) : 0.0f;
}

void InfantryPose::Move() {
    const float stride = std::sin(_phase) * (20.0f + 30.0f * _speed) * _move;
    _bones[LeftLeg].Euler.x += stride;
    _bones[RightLeg].Euler.x -= stride;
    _bones[LeftArm].Euler.x -= stride * 0.8f * (1.0f - _shoot);
    _bones[RightArm].Euler.x += stride * 0.8f * (1.0f - _shoot);
    // Runners lean in and bob twice per cycle.
    _bones[Torso].Euler.x += 12.0f * _speed * _move;
    const float bob = std::abs(std::sin(_phase)) * 0.05f * _speed * _move;
    for (Bone& bone : _bones) {
        bone.Offset.y += bob;
    }
}

void InfantryPose::Idle(int variant) {
    const float weight = (1.0f - _move) * (1.0f - _shoot) * (1.0f - _fall);
    const float breath = std::sin(_time * 2.0f);
    _bones[Torso].Euler.x += 1.5f * breath * weight;
    _bones[Head].Euler.x += 2.0f * breath * weight;
    switch (variant) {
        case 1:
            _bones[Head].Euler.y += 40.0f * std::sin(_time * 0.9f) * weight;
            break;
        case 2: {
            const float sway = std::sin(_time * 0.7f);
            _bones[Torso].Euler.z += 5.0f * sway * weight;
            _bones[Head].Euler.z -= 4.0f * sway * weight;
            break;
        }
        case 3:
            _bones[LeftArm].Euler.z -= 35.0f * weight;
            _bones[RightArm].Euler.z += 35.0f * weight;
            break;
        default:
            break;
    }
}

void InfantryPose::Shoot(int weaponType) {
    const Stance stance = StanceFor(weaponType);
    _bones[RightArm].Euler.x += stance.RightPitch * _shoot;
    _bones[LeftArm].Euler.x += stance.LeftPitch * _shoot;
    _bones[LeftArm].Euler.y += stance.LeftYaw * _shoot;
    _bones[Head].Euler.x += 8.0f * _shoot;  // eyes down the sights
}

void InfantryPose::Crouch() {
    // Hips sink; one knee forward, the other leg back, both feet on the ground.
    _bones[LeftLeg].Euler.x -= 55.0f * _crouch;
    _bones[RightLeg].Euler.x += 55.0f * _crouch;
    for (Bone& bone : _bones) {
        bone.Offset.y -= CrouchDrop * _crouch;
    }
}

void InfantryPose::Apply(float bodyHorizontal, int deathType) {
    const float fall = _fall * _fall;  // gathers speed as it topples
    const Vector3 fallAxis = deathType == 1 ? -Math::Right : (deathType == 2 ? Math::Right : Math::Forward);
    const Quaternion figure = Math::AngleAxis(90.0f * fall, fallAxis);
    const Quaternion upper = Math::AngleAxis(bodyHorizontal * UpperBodyTurn, Math::Up) *
                             Math::AngleAxis(_bones[Torso].Euler.x, Math::Right);
    _bones[LeftArm].Euler.z -= 50.0f * fall;  // limbs splay as it lands
    _bones[RightArm].Euler.z += 50.0f * fall;
    for (int i = 0; i < BoneCount; ++i) {
        Bone& bone = _bones[i];
        if (bone.Transform == nullptr) {
            continue;
        }
        const bool isUpper = i != LeftLeg && i != RightLeg;
        Vector3 euler = bone.Euler;
        if (i == Torso) {
            euler.x = 0.0f;  // the torso's lean is carried by the upper-body turn
        }
        Vector3 position = bone.RestPosition;
        Quaternion rotation = Math::Euler(euler) * bone.RestRotation;
        if (isUpper) {
            position = _hip + upper * (position - _hip);
            rotation = upper * rotation;
        }
        if (i == LeftArm || i == RightArm) {
            // The shoulders turn with the body; the arms keep the gun on target.
            rotation = Math::AngleAxis(-bodyHorizontal * UpperBodyTurn, Math::Up) * rotation;
        }
        position += bone.Offset;
        position = figure * position + Vector3(0.0f, FallLift * fall, 0.0f);
        rotation = figure * rotation;
        bone.Transform->SetLocalPosition(position);
        bone.Transform->SetLocalRotation(rotation);
    }
}

}  // namespace Volley
