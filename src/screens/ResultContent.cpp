/*
 * Sets the won or lost variant of a sprite, a colour or a string on its UI target. Each Apply
 * takes the value from the inherited Chosen, and each Describe leaves the fields to the inherited
 * DescribeFields.
 */
#include "engine/content/SpriteFieldKind.h"
#include "screens/ResultColorContent.h"
#include "screens/ResultImageContent.h"
#include "screens/ResultTextContent.h"

namespace Volley {

void ResultImageContent::Apply(bool isComplete) {
    // An entry without a target is skipped, so the entries after it in a list still get applied.
    if (_content) {
        _content->SetSprite(Chosen(isComplete));
    }
}

void ResultImageContent::Describe(Engine::ComponentDescription<ResultImageContent>& description) {
    DescribeFields(description);
}

void ResultColorContent::Apply(bool isComplete) {
    if (_content) {
        _content->SetColor(Chosen(isComplete));
    }
}

void ResultColorContent::Describe(Engine::ComponentDescription<ResultColorContent>& description) {
    DescribeFields(description);
}

void ResultTextContent::Apply(bool isComplete) {
    if (_content) {
        _content->SetString(Chosen(isComplete));
    }
}

void ResultTextContent::Describe(Engine::ComponentDescription<ResultTextContent>& description) {
    DescribeFields(description);
}

}  // namespace Volley
