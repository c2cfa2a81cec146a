#pragma once
// Bullet's allocations (bodies, shapes, broadphase nodes, contact manifolds,
// the world's arrays) go to the hot heap, so a step over thousands of bodies
// walks huge pages. Physics sources only.

namespace Engine::detail {

// Once per process, before the first Bullet object is made; later calls do
// nothing. Leaves Bullet on its own allocator where the hot heap is not in
// use (sanitizer builds).
void RouteBulletMemory();

// Routes Bullet's memory when made: the first member of the world, so it runs
// before any of Bullet's objects there.
struct BulletMemoryRoute {
    BulletMemoryRoute() { RouteBulletMemory(); }
};

}  // namespace Engine::detail
