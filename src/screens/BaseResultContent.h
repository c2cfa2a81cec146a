#pragma once
#include <utility>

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
    Engine::Ref<T> _content;
    K _victory{};
    K _defeat{};
};

}  // namespace Volley
