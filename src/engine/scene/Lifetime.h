#pragma once
// Lifetime: the liveness of an owner that is no scene object, such as a
// service. Hold one as a member; whatever was created with it as its owner (a
// tween) dies with the holder, just as with a component or a scene object.
#include "engine/scene/Object.h"

namespace Engine {

class Lifetime final : public Object {};

}  // namespace Engine
