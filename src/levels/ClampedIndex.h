#pragma once
#include <stdexcept>
#include <string>

namespace Volley {

// An index below 0 selects 0, one past the end the last; there is nothing to
// select in an empty list.
inline int ClampedIndex(int index, int count, const char* what) {
    if (count <= 0) {
        throw std::out_of_range(std::string(what) + " is empty");
    }
    return index < 0 ? 0 : (index > count - 1 ? count - 1 : index);
}

}  // namespace Volley
