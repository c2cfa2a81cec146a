#pragma once
#include "engine/core/Math.h"
#include "engine/input/TouchPhase.h"

namespace Gantry {

// The followed pointer in the current frame. The same reader object is
// handed out every frame: read it during the call, never keep it for later.
class IDeviceInputData {
public:
    virtual ~IDeviceInputData() = default;
    // Over a raycast target of a canvas, or the debug GUI has the pointer.
    virtual bool PointerOverUI() const = 0;
    virtual Engine::TouchPhase Phase() const = 0;
    // Screen position in pixels, origin bottom left, z = 0.
    virtual Engine::Vector3 Position() const = 0;
    // Movement in pixels since the previous frame, z = 0.
    virtual Engine::Vector3 Delta() const = 0;
};

}  // namespace Gantry
