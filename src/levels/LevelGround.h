#pragma once
// Stands a level on its terrain, if it has one. Authors place everything at
// its height above the ground: at level build each placed object is raised
// by the ground's height under its x and z, so whatever is authored at y = 0
// stands on the hill or in the valley below it, and a camera point 22 m up
// stays 22 m above the ground.
//
// Which objects are placed: walking down from the level's root, an object
// that carries no component but the level's organising ones (Level,
// LevelEnvironment, LevelPoints, LevelUnits) and has children is a group: it
// stays where it is and its children are placed one by one. Every other
// object is placed whole, children and all. The terrain's own object stays
// where it is (its children are placed one by one), and an object with a
// NavMeshSurface (a deck such as a bridge) keeps its authored height, which
// is its height in the world.
//
// Then the squads' routes (spawn, every stop in order, back to the first,
// and on to the fight point) are worn into the ground as paths, and the
// scenery beyond the field is shaped around the level's camera points.
//
// A level on the old flat plane gets the same scenery (hills, trees, rocks)
// around the rectangle of its walkable surfaces, drawn only.
#include "engine/scene/GameObject.h"

namespace Volley {

class LevelGround {
public:
    static void StandOnTerrain(Engine::GameObject& level);
};

}  // namespace Volley
