#pragma once
#include <stdexcept>

namespace Gantry {

// Misuse of a framework object: a state bound twice, an unknown state, a
// behaviour tree assembled out of order. The message is fixed per misuse.
class InvalidOperationException : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace Gantry
