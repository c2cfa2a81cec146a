#pragma once
// Every component and asset type that the game's content may name, with its
// authored fields.
namespace Engine {
class ComponentRegistry;
class AssetRegistry;
class AssetDatabase;
}  // namespace Engine

namespace Gantry {
class ConfigAssetsInstaller;
}

namespace Volley {

void RegisterGameContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets);

// The game's entry into its content: the configuration assets it installs
// ("game/config_assets.json"), loaded with everything they name (catalogues,
// levels, units). Throws the first ContentError, also when the list lacks a
// class that the game's services are built from.
const Gantry::ConfigAssetsInstaller& LoadGameConfigAssets(Engine::AssetDatabase& content);
inline constexpr const char* GameConfigAssetsFile = "game/config_assets.json";

}  // namespace Volley
