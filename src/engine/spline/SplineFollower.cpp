#include "engine/spline/SplineFollower.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineContext.h"
#include "engine/core/Time.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

// Steps of game time add up with rounding error; an arrival within a tenth of
// a millimetre counts, so a path of whole steps ends on the frame it should.
constexpr float ArrivalTolerance = 1e-4f;

}  // namespace

float SplineFollower::Progress() const {
    Spline* spline = _spline.Get();
    float length = spline != nullptr ? spline->Length() : 0.0f;
    return length > 0.0f ? Math::Clamp01(_distance / length) : 0.0f;
}

void SplineFollower::SetProgress(float progress) {
    Spline* spline = _spline.Get();
    _distance = spline != nullptr ? Math::Clamp01(progress) * spline->Length() : 0.0f;
}

void SplineFollower::Update() {
    Spline* spline = _spline.Get();
    if (spline == nullptr) {
        return;
    }
    float step = _speed * DeltaOf(GetContext());
    bool reachedEnd = Advance(step, spline->Length());
    Place(*spline);
    if (reachedEnd) {
        // Last: a subscriber may switch the follower off or destroy it.
        _reachedEnd.OnNext(Unit{});
    }
}

bool SplineFollower::Advance(float step, float length) {
    if (_wrap == WrapMode::Loop) {
        if (length <= 0.0f) {
            _distance = 0.0f;
            return false;
        }
        float before = _distance;
        float travelled = before + step;
        // Backwards, a lap ends on arrival at the first point, not on leaving it.
        bool lap = step > 0.0f ? travelled >= length - ArrivalTolerance
                               : step < 0.0f && before > 0.0f && travelled <= ArrivalTolerance;
        _distance = std::fmod(travelled, length);
        if (_distance < 0.0f) {
            _distance += length;
        }
        if (lap && (_distance > length - ArrivalTolerance || _distance < ArrivalTolerance)) {
            _distance = 0.0f;
        }
        return lap;
    }
    auto atEnd = [this, length](float distance) {
        return _speed > 0.0f ? distance >= length - ArrivalTolerance
                             : _speed < 0.0f && distance <= ArrivalTolerance;
    };
    float before = std::clamp(_distance, 0.0f, length);
    _distance = std::clamp(before + step, 0.0f, length);
    if (!atEnd(_distance) || atEnd(before)) {
        return false;
    }
    _distance = _speed > 0.0f ? length : 0.0f;
    return true;
}

void SplineFollower::Place(const Spline& spline) {
    Spline::Sample sample = spline.EvaluateAtDistance(_distance);
    Transform& transform = GetTransform();
    Quaternion facing =
        sample.Tangent == Vector3{0.0f} ? transform.Rotation() : Math::LookRotation(sample.Tangent);
    transform.SetPosition(sample.Position + facing * _offset);
    if (_followRotation && sample.Tangent != Vector3{0.0f}) {
        transform.SetRotation(facing);
    }
}

}  // namespace Engine
