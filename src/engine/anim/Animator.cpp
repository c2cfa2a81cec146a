/*
 * Stores each parameter as a float and an int, written together, so a getter picks a form without
 * converting. Names are hashed to ids, and two names with the same hash share one parameter.
 * Update passes the animator to the pose, which can read them.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/EngineContext.h"
#include "engine/core/Time.h"

namespace Engine {

int Animator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        // Without the cast, a signed char above 127 would extend its sign into the upper bits and
        // change the id.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

namespace {

// Towards zero, saturating; NaN reads as 0.
int ToInteger(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // The literal rounds to 2147483648 as a float, one past the largest int, hence >=. The next
    // float below, 2147483520, fits.
    if (value >= 2147483647.0f) {
        return std::numeric_limits<int>::max();
    }
    if (value <= -2147483648.0f) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

}  // namespace

const Animator::Parameter* Animator::Find(int id) const {
    for (const Parameter& parameter : _parameters) {
        if (parameter.Id == id) {
            return &parameter;
        }
    }
    return nullptr;
}

Animator::Parameter& Animator::FindOrAdd(int id) {
    if (const Parameter* found = Find(id)) {
        return const_cast<Parameter&>(*found);
    }
    // Growth may move the vector, so the reference holds only until the next new parameter.
    return _parameters.emplace_back(Parameter{id, 0.0f, 0});
}

void Animator::SetFloat(int id, float value) {
    Parameter& parameter = FindOrAdd(id);
    parameter.Float = value;
    parameter.Integer = ToInteger(value);
}

void Animator::SetInteger(int id, int value) {
    Parameter& parameter = FindOrAdd(id);
    parameter.Float = static_cast<float>(value);
    // Kept apart from the float, which would turn 16777217 into 16777216.
    parameter.Integer = value;
}

void Animator::SetBool(int id, bool value) {
    SetInteger(id, value ? 1 : 0);
}

float Animator::GetFloat(int id) const {
    const Parameter* parameter = Find(id);
    return parameter != nullptr ? parameter->Float : 0.0f;
}

int Animator::GetInteger(int id) const {
    const Parameter* parameter = Find(id);
    return parameter != nullptr ? parameter->Integer : 0;
}

bool Animator::GetBool(int id) const {
    const Parameter* parameter = Find(id);
    // Tests the float, so 0.5 is true although it reads as 0 through GetInteger.
    return parameter != nullptr && parameter->Float != 0.0f;
}

void Animator::Update() {
    if (_pose) {
        _pose->Pose(*this, DeltaOf(GetContext()));
    }
}

}  // namespace Engine
