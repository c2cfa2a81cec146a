#pragma once
#include <utility>

#include "engine/content/ComponentDescription.h"
#include "engine/scene/Ref.h"
#include "screens/ResultContentComponent.h"

namespace Volley {

// A widget T that shows one of two authored values K.
template <class T, class K>
class BaseResultContent : public ResultContentComponent {
public:
    void SetContent(T& content) { _content = content; }
    void SetValues(K victory, K defeat) {
        _victory = std::move(victory);
        _defeat = std::move(defeat);
    }

protected:
    const K& Chosen(bool isComplete) const { return isComplete ? _victory : _defeat; }

    // The authored fields of a concrete kind C: the widget and both values, all required.
    template <class C>
    static void DescribeFields(Engine::ComponentDescription<C>& description) {
        description.Field("_content", &C::_content)
            .Required()
            .Field("_victory", &C::_victory)
            .Required()
            .Field("_defeat", &C::_defeat)
            .Required();
    }

    Engine::Ref<T> _content;
    K _victory{};
    K _defeat{};
};

}  // namespace Volley
