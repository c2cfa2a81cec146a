#pragma once
#include "strike/PlaceholderMissileService.h"

namespace Volley {

// The missile service units talk to (a placeholder until the missile exists).
using MissileService = PlaceholderMissileService;

}  // namespace Volley
