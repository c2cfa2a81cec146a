#pragma once
// What the win screen's title and button share: their authored list of
// result contents, applied together.
#include <vector>

#include "engine/content/ComponentDescription.h"
#include "screens/IResultContent.h"
#include "screens/ResultContentComponent.h"

namespace Volley {

inline void ApplyResultContents(const std::vector<IResultContent*>& contents, bool isComplete) {
    for (IResultContent* content : contents) {
        content->Apply(isComplete);
    }
}

// Authored entries arrive as components; the screens keep them as contents.
template <class Screen>
void DescribeResultContents(Engine::ComponentDescription<Screen>& description) {
    description.template Field<std::vector<ResultContentComponent*>>(
        "_contents", [](Screen& screen, std::vector<ResultContentComponent*> entries) {
            screen.SetContents(std::vector<IResultContent*>(entries.begin(), entries.end()));
        });
}

}  // namespace Volley
