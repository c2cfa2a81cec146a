#pragma once
// A small lit battlefield built in code: ground, a few buildings, crates and
// balls, a light and a camera. Shown while no level content exists, and used
// to check the renderer on a real frame.
namespace Engine {
class Scene;
}

namespace Volley {

void BuildDemoScene(Engine::Scene& scene);

}  // namespace Volley
