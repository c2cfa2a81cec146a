#pragma once
// Lifetime: the liveness of an owner that is no scene object, such as a
// service. Hold one as a member; whatever was created with it as its owner (a
// tween) dies with the holder, just as with a component or a scene object.
// It has no scene to ask for services, so it names the tween manager that
// runs what it owns when it is built.
#include "engine/scene/Object.h"

namespace Engine {

class TweenManager;

class Lifetime final : public Object {
public:
    // `tweens` outlives the lifetime.
    explicit Lifetime(TweenManager& tweens) : _tweens(&tweens) {}

    TweenManager& Tweens() const { return *_tweens; }

private:
    TweenManager* _tweens;
};

}  // namespace Engine
