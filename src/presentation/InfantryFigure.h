#pragma once
// Gives the soldier model's Animator its procedural pose (InfantryPose) over
// the authored bones when the model wakes.
#include "engine/scene/Component.h"

namespace Engine {
class Transform;
template <class T>
class ComponentDescription;
}  // namespace Engine

namespace Volley {

class InfantryFigure : public Engine::Component {
public:
    static void Describe(Engine::ComponentDescription<InfantryFigure>& description);

protected:
    void Awake() override;

private:
    Engine::Transform* _torso = nullptr;
    Engine::Transform* _head = nullptr;
    Engine::Transform* _leftArm = nullptr;
    Engine::Transform* _rightArm = nullptr;
    Engine::Transform* _leftLeg = nullptr;
    Engine::Transform* _rightLeg = nullptr;
};

}  // namespace Volley
