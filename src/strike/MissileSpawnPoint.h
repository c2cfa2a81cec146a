#pragma once
#include "engine/scene/Component.h"

namespace Volley {

// Marks a place a missile may start from; strikes start from the level's own spawn point.
class MissileSpawnPoint final : public Engine::Component {};

}  // namespace Volley
