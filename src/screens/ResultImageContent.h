#pragma once
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "screens/BaseResultContent.h"

namespace Engine {
template <class T>
class ComponentDescription;
}

namespace Volley {

// The victory or the defeat picture of an image.
class ResultImageContent final : public BaseResultContent<Engine::Image, Engine::Sprite> {
public:
    void Apply(bool isComplete) override;

    static void Describe(Engine::ComponentDescription<ResultImageContent>& description);
};

}  // namespace Volley
