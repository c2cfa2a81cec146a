#pragma once
#include <vector>

#include "engine/scene/Object.h"
#include "units/IUnitSource.h"
#include "units/MilitantUnit.h"

namespace UnitsTest {

// A plain list of units as a unit source, for tests. It offers every listed
// unit, dead or alive, so the code under test does its own filtering, and it
// dies like an army when it goes out of scope.
class UnitList final : public std::vector<Volley::MilitantUnit*>,
                       public Engine::Object,
                       public Volley::IUnitSource {
public:
    using std::vector<Volley::MilitantUnit*>::vector;
    using std::vector<Volley::MilitantUnit*>::operator=;

    void VisitUnits(Visitor visit) const override {
        for (Volley::MilitantUnit* unit : *this) {
            if (unit != nullptr && !visit(*unit)) {
                return;
            }
        }
    }
};

}  // namespace UnitsTest
