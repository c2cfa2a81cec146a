#pragma once

namespace Engine {

// The value of a stream that only says "it happened".
struct Unit {
    bool operator==(const Unit&) const = default;
};

}  // namespace Engine
