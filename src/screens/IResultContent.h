#pragma once

namespace Volley {

// One widget of the win screen that differs between victory and defeat.
class IResultContent {
public:
    virtual ~IResultContent() = default;
    // Puts the victory variant (true) or the defeat variant (false) into the widget.
    virtual void Apply(bool isComplete) = 0;
};

}  // namespace Volley
