#pragma once

namespace Engine {

class Animator;

// A procedural clip: poses the child transforms of the animator's object from
// its parameters (walk, run, idle, shoot, crouch, death...). Called once per
// update while the animator is active and enabled; keeps its own phase.
class IAnimatorPose {
public:
    virtual ~IAnimatorPose() = default;
    // deltaTime: game seconds since the previous update.
    virtual void Pose(Animator& animator, float deltaTime) = 0;
};

}  // namespace Engine
