/*
 * Moves a new player through the firing, steering and fighting lessons, driven by one stored step
 * number. Button events, drags and the end of a flight call Finish, which advances the step only
 * when its own lesson is current, so events out of turn do nothing. Update reads the step each
 * frame and derives which hint is visible from it. Only the display is tied to the first level;
 * the step can advance on any level.
 */
#include "flow/TutorialHintsUI.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentDescription.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Time.h"
#include "engine/di/Container.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "framework/input/IInputService.h"
#include "progress/GameStorage.h"
#include "screens/FightStarterUI.h"
#include "strike/MissileService.h"

namespace Volley {

namespace {

constexpr float TwoPi = 6.2831853f;

// Called every frame, so SetActive runs only when the state really changes.
void ShowIf(Engine::GameObject* hint, bool shown) {
    if (hint != nullptr && hint->ActiveSelf() != shown) {
        hint->SetActive(shown);
    }
}

}  // namespace

void TutorialHintsUI::Inject(Engine::Container& container) {
    _storage = &container.Resolve<GameStorage>();
    _missile = &container.Resolve<MissileService>();
    // Loaded before the subscriptions below, because Finish reads the step and writes it back to
    // the store.
    _step.LoadProperty(GetContext().Get<Engine::PreferenceStore>(), "TUTORIALSTEP");
    if (_fightStarter != nullptr) {
        _fightStarter->OnFire()
            .Subscribe([this](const Engine::Unit&) { Finish(Step::Fire); })
            .AddTo(GetGameObject());
        _fightStarter->OnFight()
            .Subscribe([this](const Engine::Unit&) { Finish(Step::Fight); })
            .AddTo(GetGameObject());
    }
    container.Resolve<Gantry::IInputService>()
        .Touched()
        .Subscribe([this](const Gantry::IInputService::Event& touch) {
            if (CurrentStep() == Step::Steer && _missile->IsActive() && touch != nullptr) {
                const Engine::Vector3 delta = touch->Delta();
                // Adds path length, not distance from the start, so dragging back and forth counts
                // and several touches add up. A move of (3, 4) adds 5 pixels; eight of them reach
                // the limit of 40.
                _dragged += std::hypot(delta.x, delta.y);
                if (_dragged >= SteerPixels) {
                    Finish(Step::Steer);
                }
            }
        })
        .AddTo(GetGameObject());
}

TutorialHintsUI::Step TutorialHintsUI::CurrentStep() const {
    // Keeps a stored number outside the enum usable: -1 reads as Fire, 7 as Done.
    return static_cast<Step>(std::clamp(_step.Value(), 0, static_cast<int>(Step::Done)));
}

void TutorialHintsUI::Finish(Step done) {
    if (CurrentStep() == done) {
        _step.SetValue(static_cast<int>(done) + 1);
    }
}

void TutorialHintsUI::Update() {
    // Both pointers are null until Inject has run.
    if (_storage == nullptr || _missile == nullptr) {
        return;
    }
    const bool flying = _missile->IsActive();
    // The first blast ends the steering lesson, steered or not: the player
    // has seen the missile fly.
    if (_wasFlying && !flying) {
        Finish(Step::Steer);
    }
    // Updated after the comparison above, which needs last frame's value to notice the flight
    // ending.
    _wasFlying = flying;
    const bool firstLevel = _storage->LevelIndex.Value() == 0;
    const bool buttons = _fightStarter != nullptr && _fightStarter->GetGameObject().ActiveInHierarchy();
    // Read after Finish, so a lesson ended in this frame hides its hint at once.
    const Step step = CurrentStep();
    ShowIf(_fireHint, firstLevel && buttons && step == Step::Fire);
    ShowIf(_steerHint, firstLevel && flying && step == Step::Steer);
    ShowIf(_fightHint, firstLevel && buttons && step == Step::Fight);
    if (firstLevel && step != Step::Done) {
        Animate(static_cast<float>(GetContext().Get<Engine::Time>().UnscaledTime()));
    }
}

void TutorialHintsUI::Animate(float time) {
    // Real time: the hints keep their pace in slow motion.
    const float pulse = 1.0f + 0.15f * std::sin(time * TwoPi * 1.2f);
    for (Engine::Transform* finger : {_fireFinger, _fightFinger}) {
        if (finger != nullptr) {
            finger->SetLocalScale(Engine::Vector3(pulse));
        }
    }
    if (_steerFinger != nullptr) {
        Engine::Vector3 position = _steerFinger->LocalPosition();
        // Sways 120 units either side of local x = 0, one full cycle every two seconds; the
        // authored x is overwritten, y and z are kept.
        position.x = 120.0f * std::sin(time * TwoPi * 0.5f);
        _steerFinger->SetLocalPosition(position);
    }
}

void TutorialHintsUI::Describe(Engine::ComponentDescription<TutorialHintsUI>& description) {
    // Required applies to the field named just before it. The fingers go without it, and Animate
    // tests each for null.
    description.Field("_fireHint", &TutorialHintsUI::_fireHint)
        .Required()
        .Field("_steerHint", &TutorialHintsUI::_steerHint)
        .Required()
        .Field("_fightHint", &TutorialHintsUI::_fightHint)
        .Required()
        .Field("_fireFinger", &TutorialHintsUI::_fireFinger)
        .Field("_steerFinger", &TutorialHintsUI::_steerFinger)
        .Field("_fightFinger", &TutorialHintsUI::_fightFinger)
        .Field("_fightStarter", &TutorialHintsUI::_fightStarter)
        .Required();
}

}  // namespace Volley
