/*
 * Joins polling and reading, so consumers can be given the data half alone.
 */
#pragma once
#include "framework/input/IDeviceInputData.h"
#include "framework/input/IDeviceInputProcess.h"

namespace Gantry {

class IDeviceInput : public IDeviceInputData, public IDeviceInputProcess {};

}  // namespace Gantry
