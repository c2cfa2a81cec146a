/*
 * Takes the place of the on-screen presenter: a unit's states call it as they would any other, and
 * tests afterwards read the order from Calls. LastTurn and Exploded keep only the latest tween and
 * explosion data, so an earlier value is lost once a new call arrives.
 */
#pragma once
// A presenter for unit tests: records every call in order and really turns the
// unit (RotateTo tweens its transform), so tests can read facings.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "presentation/BaseMilitantPresenter.h"

namespace UnitsTest {

class RecordingPresenter final : public Volley::BaseMilitantPresenter {
public:
    void PlayRunning() override { Calls.push_back("PlayRunning"); }
    void PlayWalking() override { Calls.push_back("PlayWalking"); }
    void PlayIdle() override { Calls.push_back("PlayIdle"); }
    void PlayShooting() override { Calls.push_back("PlayShooting"); }
    void StopShooting() override { Calls.push_back("StopShooting"); }
    Engine::Tween RotateTo(const Engine::Quaternion& rotate, float duration) override {
        Calls.push_back("RotateTo");
        // The test keeps a handle to the same tween the caller receives, so it can see through
        // IsActive when the unit kills it.
        LastTurn = Engine::Tweens::Rotate(GetTransform(), rotate, duration);
        return LastTurn;
    }
    // The target's name goes into the record so that tests can tell targets apart. The returned
    // sequence has no steps: unlike RotateTo, aiming leaves the transform as it is.
    Engine::Tween RotateShootTarget(Engine::Transform& target, float) override {
        Calls.push_back("RotateShootTarget " + target.GetGameObject().Name());
        LastTurn = Engine::Tweens::Sequence(*this);
        return LastTurn;
    }
    void PlayExplode(Volley::ExplosionData data) override {
        Calls.push_back("PlayExplode");
        Exploded = data;
    }
    void PlayDeath() override { Calls.push_back("PlayDeath"); }

    int CountOf(const std::string& call) const {
        int n = 0;
        for (const auto& c : Calls) {
            n += c == call ? 1 : 0;
        }
        return n;
    }
    // Before the first call this gives an empty string, since back() on an empty vector is
    // undefined.
    std::string Last() const { return Calls.empty() ? std::string() : Calls.back(); }

    std::vector<std::string> Calls;
    Volley::ExplosionData Exploded;
    Engine::Tween LastTurn;
};

}  // namespace UnitsTest
