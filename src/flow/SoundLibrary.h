#pragma once
// The game's sounds: one recipe per cue, rendered into clips when the game
// loads, with the levels and limits the game plays them at.
#include "engine/audio/SoundRecipe.h"
#include "framework/ConfigAsset.h"

namespace Engine {
template <class T>
class AssetDescription;
}  // namespace Engine

namespace Volley {

class SoundLibrary final : public Gantry::ConfigAsset<SoundLibrary> {
public:
    const Engine::SoundRecipe* Launch = nullptr;
    // Loops while the missile flies; its pitch follows the flight speed.
    const Engine::SoundRecipe* Whoosh = nullptr;
    const Engine::SoundRecipe* SmallExplosion = nullptr;
    // Blasts of at least BigBlastRadius metres: a boom with a low tail.
    const Engine::SoundRecipe* BigExplosion = nullptr;
    // Props set off by another explosion (barrels, fuel tanks).
    const Engine::SoundRecipe* ChainExplosion = nullptr;
    const Engine::SoundRecipe* Gunfire = nullptr;
    const Engine::SoundRecipe* TankShot = nullptr;
    // Loops while a helicopter's rotor turns.
    const Engine::SoundRecipe* Rotor = nullptr;
    const Engine::SoundRecipe* Click = nullptr;
    const Engine::SoundRecipe* Victory = nullptr;
    const Engine::SoundRecipe* Defeat = nullptr;
    // Loops from the march to the fight until the next level starts.
    const Engine::SoundRecipe* Music = nullptr;

    float BigBlastRadius = 5.0f;
    float MusicVolume = 0.35f;
    // Whoosh pitch at the slow and the fast flight speed (metres per second).
    Engine::Vector2 WhooshSpeeds{10.0f, 30.0f};
    Engine::Vector2 WhooshPitch{0.8f, 1.4f};
    // Slow motion plays sounds at the time scale, never lower than this.
    float LowestPitch = 0.3f;
    // Rotor hum at full level within the first distance, silent beyond the second.
    Engine::Vector2 RotorDistances{15.0f, 70.0f};
    // Shots heard per frame at most, so a whole army firing stays a rattle.
    int MostShotsPerFrame = 2;

    static void Describe(Engine::AssetDescription<SoundLibrary>& description);
};

}  // namespace Volley
