#pragma once
#include <span>

#include "engine/core/Assert.h"
#include "engine/core/Random.h"

namespace Volley::ArrayExtensions {

// An element at a uniformly random index, drawn from the game's shared source.
// The array must not be empty.
template <class T>
const T& RandomElement(std::span<const T> array) {
    VOLLEY_ASSERT(!array.empty(), "RandomElement needs at least one element to pick from");
    return array[static_cast<std::size_t>(Engine::Random::Shared().Range(0, static_cast<int>(array.size())))];
}

template <class Container>
const auto& RandomElement(const Container& array) {
    return RandomElement(std::span<const typename Container::value_type>(array));
}

}  // namespace Volley::ArrayExtensions
