#pragma once
// A live, non-owning view over the units of a source (an army, a squad):
// every pass re-reads the source, so a unit that died between two passes is
// missing from the second. Nothing is copied and a pass allocates nothing.
// The view knows when its source was destroyed and is empty from then on, so
// one kept past its level (by a fight, a fighter) never reaches a freed unit.
// Code that needs a snapshot copies during a pass.
//
//     sequence.ForEach([](MilitantUnit& unit) { ... });           // every unit
//     sequence.ForEach([](MilitantUnit& unit) { return keep; });  // false stops
#include <concepts>
#include <memory>

#include "engine/scene/Object.h"
#include "units/IUnitSource.h"

namespace Volley {

class UnitSequence final {
public:
    // The empty sequence.
    UnitSequence() = default;
    // Every unit of `source`, as it is at each pass, while `source` lives.
    template <class Source>
    requires std::derived_from<Source, IUnitSource> && std::derived_from<Source, Engine::Object>
    explicit UnitSequence(const Source& source) : _source(&source), _alive(source.Token()) {}

    // False for the empty sequence and once the source was destroyed.
    bool IsAlive() const { return _source != nullptr && _alive->Alive; }

    template <class F>
    void ForEach(F&& f) const {
        if (IsAlive()) {
            _source->VisitUnits(IUnitSource::Visitor(f));
        }
    }

    int Count() const {
        int count = 0;
        ForEach([&count](MilitantUnit&) { ++count; });
        return count;
    }
    bool Any() const {
        bool any = false;
        ForEach([&any](MilitantUnit&) {
            any = true;
            return false;
        });
        return any;
    }

private:
    const IUnitSource* _source = nullptr;
    std::shared_ptr<const Engine::LifeToken> _alive;
};

}  // namespace Volley
