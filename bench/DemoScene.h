#pragma once
// A small lit battlefield built in code: ground, a few buildings, crates and
// balls, a light and a camera, to measure the renderer on a real frame.
namespace Engine {
class Scene;
class Transform;
}  // namespace Engine

namespace Volley {

void BuildDemoScene(Engine::Scene& scene);
// The sun and a camera over the battlefield's start view, turned by drags
// (the camera rig of the strikes takes over from it later).
void BuildViewCamera(Engine::Scene& scene, Engine::Transform* parent = nullptr);

}  // namespace Volley
