/*
 * Runs an army's squads as one, passing each call on in list order. SetSquads has to fill the list
 * before Init or ToFight has anything to act on.
 */
#include "levels/LevelUnits.h"

#include "engine/core/EngineContext.h"
#include "presentation/UnitSideMarker.h"
#include "units/StreamExtensions.h"

namespace Volley {

void LevelUnits::SetSquads(std::vector<UnitsSquad::Data> squads) {
    _squads = UnitsSquad::CreateAll(GetContext(), std::move(squads));
}

void LevelUnits::Init() {
    for (auto& squad : _squads) {
        squad->StartBehaviour();
    }
}

void LevelUnits::MarkSide(const Engine::Vector4& colour) {
    std::vector<UnitSideMarker*> markers;
    GetAliveUnits().ForEach([&](MilitantUnit& unit) {
        markers.clear();
        unit.GetGameObject().GetComponentsInChildren(markers, true);
        for (UnitSideMarker* marker : markers) {
            marker->SetSide(colour);
            // The subscription holds a plain marker pointer, so it is tied to _markers and ends
            // with the army.
            StreamExtensions::WhenTrue(unit.IsDead())
                .Subscribe([marker](bool) { marker->HideRing(); })
                .AddTo(_markers);
        }
    });
}

void LevelUnits::ToFight() {
    for (auto& squad : _squads) {
        squad->ToFight();
    }
}

void LevelUnits::VisitUnits(Visitor visit) const {
    for (const auto& squad : _squads) {
        bool stopped = false;
        // Remembers the visitor's refusal, since a false ends only the current squad's pass and
        // the later squads must be skipped too.
        auto next = [&](MilitantUnit& unit) {
            stopped = !visit(unit);
            return !stopped;
        };
        squad->VisitUnits(Visitor(next));
        if (stopped) {
            return;
        }
    }
}

void LevelUnits::OnDestroy() {
    // Ends the death subscriptions first, so that disposing the squads cannot reach a marker.
    _markers.Dispose();
    for (auto& squad : _squads) {
        squad->Dispose();
    }
}

}  // namespace Volley
