#include "engine/content/ComponentDescription.h"
#include "engine/content/SpriteFieldKind.h"
#include "screens/ResultImageContent.h"
#include "screens/ResultTextContent.h"

namespace Volley {

void ResultImageContent::Apply(bool isComplete) {
    if (_content) {
        _content->SetSprite(isComplete ? _victory : _defeat);
    }
}

void ResultImageContent::Describe(Engine::ComponentDescription<ResultImageContent>& description) {
    description.Field("_content", &ResultImageContent::_content)
        .Required()
        .Field("_victory", &ResultImageContent::_victory)
        .Required()
        .Field("_defeat", &ResultImageContent::_defeat)
        .Required();
}

void ResultTextContent::Apply(bool isComplete) {
    if (_content) {
        _content->SetString(isComplete ? _victory : _defeat);
    }
}

void ResultTextContent::Describe(Engine::ComponentDescription<ResultTextContent>& description) {
    description.Field("_content", &ResultTextContent::_content)
        .Required()
        .Field("_victory", &ResultTextContent::_victory)
        .Required()
        .Field("_defeat", &ResultTextContent::_defeat)
        .Required();
}

}  // namespace Volley
