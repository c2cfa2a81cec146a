#pragma once
// What Detour keeps (the navigation mesh, its queries' node pools, the
// crowd's agents, corridors and grid) goes to the hot heap; its scratch
// memory inside a call stays on the general heap. Recast's memory, used only
// while a mesh is built, stays there too. Navigation sources only.

namespace Engine::Detail {

// Once per process, before the first Detour object is made; later calls do
// nothing. Leaves Detour on malloc where the hot heap is not in use
// (sanitizer builds).
void RouteDetourMemory();

}  // namespace Engine::Detail
