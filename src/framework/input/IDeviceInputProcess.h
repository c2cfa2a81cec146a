#pragma once

namespace Gantry {

class IDeviceInputProcess {
public:
    virtual ~IDeviceInputProcess() = default;
    // Reads this frame's device state; true when there is a pointer to report.
    virtual bool ProcessTouch() = 0;
};

}  // namespace Gantry
