#pragma once
// PLACEHOLDER for the level builder: replaces the current level by a fresh
// empty one under its own transform. Replaced by the builder that instantiates
// the level template chosen from the catalogues.
#include "engine/di/IInjectable.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "levels/Level.h"

namespace Engine {
class Container;
}

namespace Volley {

class PlaceholderLevelBuilder final : public Engine::Component, public Engine::IInjectable {
public:
    void Inject(Engine::Container& container) override { _container = &container; }

    // Destroys the previous level (at the end of the frame) and builds the next.
    void BuildLevel();
    Level* CurrentLevel() const { return _currentLevel.Get(); }
    int BuiltCount() const { return _built; }

private:
    Engine::Container* _container = nullptr;
    Engine::Ref<Level> _currentLevel;
    int _built = 0;
};

}  // namespace Volley
