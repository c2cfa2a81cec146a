#pragma once
// The engine's own components as content names them, with their authored
// fields:
//   MeshRenderer     "mesh" (a shape name or {"shape", "segments", "top"}:
//                    see MeshShapeFieldKind.h),
//                    "material" (a name), "colour", "emission";
//                    renderers that give the same material name and colours
//                    share one material (each renderer still gets its own
//                    copy on first write)
//   Rigidbody        "mass", "kinematic", "linearDamping", "angularDamping"
//   BoxCollider      "size", "center", "trigger"
//   SphereCollider   "radius", "center", "trigger"
//   CapsuleCollider  "radius", "height", "direction" ("x", "y", "z"), "center", "trigger"
//   NavMeshAgent     "speed", "acceleration", "angularSpeed", "stoppingDistance",
//                    "radius", "height", "areaMask"
//   NavMeshSurface   "size", "area"
//   NavMeshObstacle  "center", "size"
//   Animator         (no fields: game code gives it its pose)
//   ParticleEffect   "burstCount", "emissionRate", "duration", "looping",
//                    "maxParticles", "lifetime" [min, max], "speed" [min, max],
//                    "spreadAngle", "radius", "startSize", "endSize",
//                    "startColour", "endColour", "gravity", "drag",
//                    "blend" ("additive", "alpha"), "playOnAwake", "seed"
//   UI components    see UiContent.h
namespace Engine {

class ComponentRegistry;
class AssetRegistry;

void RegisterEngineContent(ComponentRegistry& components, AssetRegistry& assets);

}  // namespace Engine
