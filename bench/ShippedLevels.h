#pragma once

namespace Bench {

// Index in the main catalogue of the level with the most mesh renderers,
// counted in the level files themselves; 0 when the catalogue cannot be read.
int BiggestShippedLevel();
// Index in the main catalogue of the first level with a shaped ground.
int FirstTerrainShippedLevel();
// Index in the main catalogue of the level with the most explosive props.
int MostExplosiveShippedLevel();

}  // namespace Bench
