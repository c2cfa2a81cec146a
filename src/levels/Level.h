#pragma once
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {
template <class T>
class ComponentDescription;
}

namespace Volley {

class LevelEnvironment;
class LevelPoints;
class LevelUnits;

// The root of a level template: the two armies, and the way to its points
// and its environment.
class Level final : public Engine::Component {
public:
    LevelUnits& EnemyLevelUnits() const { return *_enemyLevelUnits; }
    LevelUnits& PlayerLevelUnits() const { return *_playerLevelUnits; }

    // Marks both armies in their colours, then starts the enemy army, then
    // the player's.
    void Startup();
    // The first such component on the level's root or below; looked up on every call.
    LevelPoints* GetLevelPoints() const;
    LevelEnvironment* GetLevelEnvironment() const;

    // The armies of a level put together in code rather than authored.
    void SetLevelUnits(LevelUnits& enemy, LevelUnits& player) {
        _enemyLevelUnits = &enemy;
        _playerLevelUnits = &player;
    }

    static void Describe(Engine::ComponentDescription<Level>& description);

protected:
    // Refuses a level whose two armies are one: it could never be decided.
    void Awake() override;

private:
    LevelUnits* _enemyLevelUnits = nullptr;
    LevelUnits* _playerLevelUnits = nullptr;
    // The power balance bar's colours, so that the bar and the battlefield
    // speak the same language.
    Engine::Vector4 _playerColour{0.227f, 0.525f, 0.878f, 1.0f};
    Engine::Vector4 _enemyColour{0.847f, 0.267f, 0.227f, 1.0f};
};

}  // namespace Volley
