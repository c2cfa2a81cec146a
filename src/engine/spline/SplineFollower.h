#pragma once
// SplineFollower: moves its object along a spline at a steady speed in world
// units per second of game time, facing the direction of travel. Switching the
// component off stops it where it is; switching it on again continues from
// there. In Clamp mode it stops at the end of the path and OnReachedEnd fires
// once; in Loop mode it goes round again and OnReachedEnd fires every lap.
// A negative speed travels back towards the first point, whose arrival then
// counts as the end.
#include "engine/core/Math.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/spline/Spline.h"

namespace Engine {

class SplineFollower : public Component {
public:
    enum class WrapMode { Clamp, Loop };

    Spline* GetSpline() const { return _spline.Get(); }
    void SetSpline(Spline* spline) { _spline = spline; }

    // World units per second; may be negative.
    float Speed() const { return _speed; }
    void SetSpeed(float unitsPerSecond) { _speed = unitsPerSecond; }
    WrapMode Wrap() const { return _wrap; }
    void SetWrap(WrapMode wrap) { _wrap = wrap; }
    // Offset from the path in the frame of travel: x to the right, y up, z ahead.
    const Vector3& Offset() const { return _offset; }
    void SetOffset(const Vector3& offset) { _offset = offset; }
    // Turn the object to face along the path (on by default).
    bool FollowRotation() const { return _followRotation; }
    void SetFollowRotation(bool follow) { _followRotation = follow; }

    // World units travelled from the first point; applied at the next update.
    float Distance() const { return _distance; }
    void SetDistance(float distance) { _distance = distance; }
    // 0..1 along the path's length; 0 without a path.
    float Progress() const;
    void SetProgress(float progress);

    const IObservable<Unit>& OnReachedEnd() const { return _reachedEnd; }

protected:
    void Update() override;

private:
    // Moves by `step`, keeping the distance on the path; true when the end was reached.
    bool Advance(float step, float length);
    void Place(const Spline& spline);

    Ref<Spline> _spline;
    float _speed = 1.0f;
    WrapMode _wrap = WrapMode::Clamp;
    Vector3 _offset{0.0f};
    bool _followRotation = true;
    float _distance = 0.0f;
    Subject<Unit> _reachedEnd;
};

}  // namespace Engine
