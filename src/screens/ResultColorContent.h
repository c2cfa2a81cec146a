#pragma once
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "screens/BaseResultContent.h"

namespace Engine {
template <class T>
class ComponentDescription;
}

namespace Volley {

// The victory or the defeat colour of an image or a label, so that a defeat
// does not wear a victory's gold.
class ResultColorContent final : public BaseResultContent<Engine::Graphic, Engine::Vector4> {
public:
    void Apply(bool isComplete) override;

    static void Describe(Engine::ComponentDescription<ResultColorContent>& description);
};

}  // namespace Volley
