#pragma once
// PLACEHOLDER for a level: an empty battlefield with no armies. Replaced by
// the real level with its points, environment and two armies.
#include "engine/scene/Component.h"

namespace Volley {

class PlaceholderLevel final : public Engine::Component {
public:
    void Startup() { ++_startups; }
    int StartupCount() const { return _startups; }

private:
    int _startups = 0;
};

}  // namespace Volley
