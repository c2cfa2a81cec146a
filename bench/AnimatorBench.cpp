/*
 * Times a frame of animated soldiers and, apart from it, a single parameter write by name. Each
 * soldier is a root with four limbs, an animator and a pose that swings them. A step advances the
 * clock, writes the parameters of every animator and only then updates the scene, so a pose run by
 * that update reads this frame's values.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "SteadyFrames.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

const int SpeedId = Animator::StringToHash("Speed_f");
const int AnimationId = Animator::StringToHash("Animation_int");
const int DeathId = Animator::StringToHash("Death_b");
const int DeathTypeId = Animator::StringToHash("DeathType_int");
const int BodyId = Animator::StringToHash("Body_Horizontal_f");
const int CrouchId = Animator::StringToHash("Crouch_b");
const int ShootId = Animator::StringToHash("Shoot_b");
const int WeaponId = Animator::StringToHash("WeaponType_int");

// A walk cycle over two legs and two arms, the shape of a soldier's pose.
class WalkPose final : public IAnimatorPose {
public:
    // Root must already have its four children, and bare pointers to them are kept, so the limbs
    // must outlive the pose.
    explicit WalkPose(Transform& root) {
        for (int i = 0; i < 4; ++i) {
            _limbs[i] = &root.GetChild(static_cast<std::size_t>(i));
        }
    }
    void Pose(Animator& animator, float deltaTime) override {
        // Summing the phase lets the speed change without a jump in the swing. At speed 0.5 and
        // 1/60 s it grows by 8 × 0.5 / 60, about 0.067 radians, a full cycle in some 94 frames.
        _phase += deltaTime * 8.0f * animator.GetFloat(SpeedId);
        float swing = 35.0f * std::sin(_phase) * (animator.GetBool(CrouchId) ? 0.5f : 1.0f);
        for (int i = 0; i < 4; ++i) {
            _limbs[i]->SetLocalEulerAngles({(i % 2 == 0 ? swing : -swing), 0.0f, 0.0f});
        }
    }

private:
    Transform* _limbs[4];
    float _phase = 0.0f;
};

}  // namespace

// One frame of N soldiers: eight parameter writes by id each, then the poses.
static void BM_AnimatorFrame(benchmark::State& state) {
    Time time;
    Scene scene;
    scene.Context().Provide(time);
    std::vector<Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        auto& soldier = scene.CreateGameObject("Soldier");
        for (int limb = 0; limb < 4; ++limb) {
            scene.CreateGameObject("Limb", &soldier.GetTransform());
        }
        auto& animator = soldier.AddComponent<Animator>();
        animator.SetPose(std::make_unique<WalkPose>(soldier.GetTransform()));
        animators.push_back(&animator);
    }
    scene.RunStart();
    int frame = 0;
    auto step = [&] {
        time.Advance(1.0f / 60.0f);
        ++frame;
        for (Animator* animator : animators) {
            animator->SetFloat(SpeedId, 0.5f);
            animator->SetInteger(AnimationId, frame & 3);
            animator->SetBool(DeathId, false);
            animator->SetInteger(DeathTypeId, 1);
            animator->SetFloat(BodyId, 0.0f);
            // Flips every eight frames: false for frames 1 to 7, true for 8 to 15, when the swing
            // is halved.
            animator->SetBool(CrouchId, (frame & 8) != 0);
            animator->SetBool(ShootId, false);
            animator->SetInteger(WeaponId, 2);
        }
        scene.RunUpdate();
    };
    Bench::RunSteadyFrames(state, step);
    // One item is one soldier for one frame.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorFrame)->Arg(100)->Arg(1000);

// Writes the parameter behind BodyId by its name, so whatever the string costs over an id is
// timed.
static void BM_AnimatorSetFloatByName(benchmark::State& state) {
    Scene scene;
    auto& animator = scene.CreateGameObject("Soldier").AddComponent<Animator>();
    for (auto _ : state) {
        animator.SetFloat("Body_Horizontal_f", 0.5f);
    }
}
BENCHMARK(BM_AnimatorSetFloatByName);
