#pragma once
// One army of a level: its squads, started with the level, sent to fight
// together, and disposed when the level's objects are destroyed.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/rx/CompositeDisposable.h"
#include "engine/scene/Component.h"
#include "units/IUnitSource.h"
#include "units/UnitSequence.h"
#include "units/UnitsSquad.h"

namespace Volley {

class LevelUnits final : public Engine::Component, public IUnitSource {
public:
    const std::vector<std::unique_ptr<UnitsSquad>>& Squads() const { return _squads; }
    void SetSquads(std::vector<UnitsSquad::Data> squads);

    // Starts every squad, in order.
    void Init();
    // Gives every unit's side markers the army's colour; a unit's ring goes
    // when it dies.
    void MarkSide(const Engine::Vector4& colour);
    void ToFight();
    // The army's living units, squad by squad in squad order, re-read at every
    // pass: a unit that died between two passes is missing from the second.
    UnitSequence GetAliveUnits() const { return UnitSequence(*this); }
    void VisitUnits(Visitor visit) const override;

protected:
    void OnDestroy() override;

private:
    std::vector<std::unique_ptr<UnitsSquad>> _squads;
    Engine::CompositeDisposable _markers;
};

}  // namespace Volley
