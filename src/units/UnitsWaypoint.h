#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "units/IUnitsFormation.h"

namespace Volley {

// One stop of a squad's route, or a fight point: the formation laid over it
// and how long the squad lingers once every unit stands on its slot.
class UnitsWaypoint final : public Engine::Component {
public:
    // Seconds, at least 0.01.
    float WaitDuration() const { return _waitDuration; }
    void SetWaitDuration(float seconds);

    // The waypoint owns its formation.
    const IUnitsFormation* Formation() const { return _formation.get(); }
    void SetFormation(std::unique_ptr<IUnitsFormation> formation) { _formation = std::move(formation); }
    // The formation as kind F, made (replacing another kind) when it is not one yet.
    template <class F>
    F& FormationAs() {
        if (auto* existing = dynamic_cast<F*>(_formation.get())) {
            return *existing;
        }
        auto made = std::make_unique<F>();
        F& result = *made;
        _formation = std::move(made);
        return result;
    }

    // One slot per unit; none without a formation.
    std::vector<Waypoint> EvaluatePoints(int amount) const;
    void EvaluatePoints(int amount, std::vector<Waypoint>& slots) const;

private:
    float _waitDuration = 1.0f;
    std::unique_ptr<IUnitsFormation> _formation;
};

}  // namespace Volley
