/*
 * On injection, subscribes to touch events and adds each drag's scaled pixel delta to the pitch
 * and yaw of its own transform.
 */
#include "DemoCameraDrag.h"

#include "engine/core/Math.h"
#include "engine/di/Container.h"
#include "engine/scene/GameObject.h"
#include "framework/input/IInputService.h"

namespace Volley {

void DemoCameraDrag::Inject(Engine::Container& container) {
    auto& input = container.Resolve<Gantry::IInputService>();
    input.Touched()
        .Subscribe([this](const Gantry::IInputService::Event& data) {
            Engine::Vector3 angles = GetTransform().LocalEulerAngles();
            // Angles above 180 become negative before the clamp: 350 turns into -10 and ends at 5,
            // not at 80.
            float pitch = angles.x > 180.0f ? angles.x - 360.0f : angles.x;
            pitch = Engine::Math::Clamp(pitch - data->Delta().y * DegreesPerPixel, 5.0f, 80.0f);
            float yaw = angles.y + data->Delta().x * DegreesPerPixel;
            GetTransform().SetLocalEulerAngles({pitch, yaw, 0.0f});
        })
        .AddTo(_subscriptions);
}

}  // namespace Volley
