/*
 * Stores control points in local space and answers world-space samples at a given distance along
 * the path through them. The setters mark the distance table stale, and Refresh rebuilds it on the
 * next query, or when the object's matrix has changed. EvaluateAtDistance looks a distance up in
 * that table, turns it into a curve parameter and has EvaluateLocal compute the point. Const
 * queries may rewrite this shared table, so calls on one spline must not overlap across threads.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/scene/Transform.h"

namespace Engine {

Vector3 Spline::GetWorldPoint(int index) const {
    return GetTransform().TransformPoint(_points[index]);
}

void Spline::SetPoints(std::vector<Vector3> points) {
    _points = std::move(points);
    Invalidate();
}

void Spline::SetPoint(int index, const Vector3& point) {
    _points[index] = point;
    Invalidate();
}

void Spline::AddPoint(const Vector3& point) {
    _points.push_back(point);
    Invalidate();
}

void Spline::SetClosed(bool closed) {
    _closed = closed;
    Invalidate();
}

void Spline::SetInterpolation(Interpolation interpolation) {
    _interpolation = interpolation;
    Invalidate();
}

// Four points make 3 segments when open and 4 when closed, the last running back to point 0.
int Spline::SegmentCount() const {
    int count = PointCount();
    if (count < 2) {
        return 0;
    }
    return _closed ? count : count - 1;
}

const Vector3& Spline::PointAt(int index) const {
    int count = PointCount();
    // The second modulo brings negative indices into range: with 4 points, -1 becomes -1 + 4 = 3.
    return _points[((index % count) + count) % count];
}

Vector3 Spline::Control(int index) const {
    int count = PointCount();
    if (_closed || (index >= 0 && index < count)) {
        return PointAt(index);
    }
    // Mirror the neighbour so the path leaves its ends along the end segments.
    if (index < 0) {
        return 2.0f * _points[0] - _points[1];
    }
    return 2.0f * _points[count - 1] - _points[count - 2];
}

void Spline::EvaluateLocal(float u, Vector3& position, Vector3& derivative) const {
    int segments = SegmentCount();
    // At u equal to the segment count the clamp keeps the last segment with s = 1. At least one
    // segment must exist, so callers return early below two points.
    int segment = std::clamp(static_cast<int>(std::floor(u)), 0, segments - 1);
    float s = u - static_cast<float>(segment);
    Vector3 p1 = PointAt(segment);
    Vector3 p2 = PointAt(segment + 1);
    if (_interpolation == Interpolation::Linear) {
        position = p1 + (p2 - p1) * s;
        derivative = p2 - p1;
        return;
    }
    Vector3 p0 = Control(segment - 1);
    Vector3 p3 = Control(segment + 2);
    Vector3 a = 2.0f * p1;
    Vector3 b = p2 - p0;
    Vector3 c = 2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3;
    Vector3 d = -p0 + 3.0f * p1 - 3.0f * p2 + p3;
    // At s = 0 this gives p1 and at s = 1 it gives p2, where the derivative is (p3 - p1) / 2, the
    // next segment's starting value.
    position = 0.5f * (a + s * (b + s * (c + s * d)));
    derivative = 0.5f * (b + s * (2.0f * c + s * 3.0f * d));
}

void Spline::Refresh() const {
    const Matrix4& matrix = GetTransform().LocalToWorld();
    if (_tableValid && matrix == _tableMatrix) {
        return;
    }
    _tableMatrix = matrix;
    _tableValid = true;
    int steps = SegmentCount() * StepsPerSegment;
    _distances.resize(static_cast<std::size_t>(steps + 1));
    // Entry 0 exists even without segments, so Length can read back() and get 0.
    _distances[0] = 0.0f;
    if (steps == 0) {
        return;
    }
    Vector3 position;
    Vector3 derivative;
    EvaluateLocal(0.0f, position, derivative);
    Vector3 previous = Vector3(matrix * Vector4(position, 1.0f));
    for (int i = 1; i <= steps; ++i) {
        EvaluateLocal(static_cast<float>(i) / StepsPerSegment, position, derivative);
        Vector3 current = Vector3(matrix * Vector4(position, 1.0f));
        _distances[i] = _distances[i - 1] + glm::distance(previous, current);
        previous = current;
    }
}

float Spline::Length() const {
    Refresh();
    return _distances.back();
}

Spline::Sample Spline::Evaluate(float t) const {
    return EvaluateAtDistance(Math::Clamp01(t) * Length());
}

Spline::Sample Spline::EvaluateAtDistance(float distance) const {
    Refresh();
    const Transform& transform = GetTransform();
    if (_points.empty()) {
        return {transform.Position(), Vector3{0.0f}};
    }
    if (_points.size() == 1) {
        return {transform.TransformPoint(_points[0]), Vector3{0.0f}};
    }
    distance = std::clamp(distance, 0.0f, _distances.back());
    // The step whose chord holds the distance, then the share of that chord.
    auto upper = std::upper_bound(_distances.begin() + 1, _distances.end() - 1, distance);
    // With entries 0, 1, 3, 6 and distance 2, the search finds 3, so step is 1 and share is 0.5.
    // Leaving out the last entry keeps step + 1 valid at full length.
    auto step = static_cast<int>(upper - _distances.begin()) - 1;
    float chord = _distances[step + 1] - _distances[step];
    float share = chord > 0.0f ? (distance - _distances[step]) / chord : 0.0f;
    float u = (static_cast<float>(step) + share) / StepsPerSegment;

    Vector3 position;
    Vector3 derivative;
    EvaluateLocal(u, position, derivative);
    // w = 0 keeps the object's translation out of the direction.
    Vector3 worldDerivative = Vector3(_tableMatrix * Vector4(derivative, 0.0f));
    return {Vector3(_tableMatrix * Vector4(position, 1.0f)), Math::Normalize(worldDerivative)};
}

}  // namespace Engine
