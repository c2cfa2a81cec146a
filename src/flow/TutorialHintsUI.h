#pragma once
// The first minute of a fresh game. On level 1 three hints appear in turn: a
// pulsing finger on Fire ("Tap FIRE"), a finger swaying left and right while
// the missile flies ("Drag to steer, hold to slow down"), and after the first
// blast a finger on Fight ("Tap FIGHT when your army is stronger"). Each goes
// once done. How far the player got is kept in the preference store under
// "TUTORIALSTEP", so a lesson learnt is never shown again.
#include "engine/di/IInjectable.h"
#include "engine/scene/Component.h"
#include "framework/StoragePropertyInt.h"

namespace Engine {
class GameObject;
class Transform;
template <class T>
class ComponentDescription;
}  // namespace Engine

namespace Volley {

class FightStarterUI;
class GameStorage;
class MissileService;

class TutorialHintsUI final : public Engine::Component, public Engine::IInjectable {
public:
    enum class Step { Fire = 0, Steer = 1, Fight = 2, Done = 3 };

    void Inject(Engine::Container& container) override;
    Step CurrentStep() const;

    // Pixels a finger must travel while the missile flies to count as steering.
    static constexpr float SteerPixels = 40.0f;

    static void Describe(Engine::ComponentDescription<TutorialHintsUI>& description);

protected:
    void Update() override;

private:
    // Moves on from `done` to the next lesson; nothing if the player is elsewhere.
    void Finish(Step done);
    void Animate(float time);

    Engine::GameObject* _fireHint = nullptr;
    Engine::GameObject* _steerHint = nullptr;
    Engine::GameObject* _fightHint = nullptr;
    // The fingers: the Fire and Fight ones pulse, the steering one sways.
    Engine::Transform* _fireFinger = nullptr;
    Engine::Transform* _steerFinger = nullptr;
    Engine::Transform* _fightFinger = nullptr;
    FightStarterUI* _fightStarter = nullptr;

    GameStorage* _storage = nullptr;
    MissileService* _missile = nullptr;
    Gantry::StoragePropertyInt _step{0};
    float _dragged = 0.0f;
    bool _wasFlying = false;
};

}  // namespace Volley
