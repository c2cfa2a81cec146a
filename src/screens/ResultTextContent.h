#pragma once
#include <string>

#include "engine/ui/Text.h"
#include "screens/BaseResultContent.h"

namespace Engine {
template <class T>
class ComponentDescription;
}

namespace Volley {

// The victory or the defeat wording of a label.
class ResultTextContent final : public BaseResultContent<Engine::Text, std::string> {
public:
    void Apply(bool isComplete) override;

    static void Describe(Engine::ComponentDescription<ResultTextContent>& description);
};

}  // namespace Volley
