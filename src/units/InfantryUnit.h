#pragma once
#include "units/MilitantUnit.h"

namespace Volley {

// A foot soldier; how it looks and moves is its presenter's business.
class InfantryUnit final : public MilitantUnit {};

}  // namespace Volley
