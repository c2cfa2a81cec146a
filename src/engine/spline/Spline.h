#pragma once
// The spline module: Spline is a path through control points, and
// SplineFollower moves an object along one at a steady speed.
//
// Points are in the local space of the spline's object; evaluation answers in
// world space, so moving the object moves the path. The curve passes through
// every point: Catmull-Rom (uniform; the ends of an open path continue their
// first and last segments) or straight segments. A closed path joins the last
// point back to the first. Evaluate takes t in 0..1 as a share of the length,
// so equal steps of t are equal distances along the path.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

class Spline : public Component {
public:
    enum class Interpolation { CatmullRom, Linear };

    struct Sample {
        Vector3 Position{0.0f};
        // Unit direction of travel; zero where the path has no direction.
        Vector3 Tangent{0.0f};
    };

    int PointCount() const { return static_cast<int>(_points.size()); }
    const Vector3& GetPoint(int index) const { return _points[index]; }
    Vector3 GetWorldPoint(int index) const;
    const std::vector<Vector3>& Points() const { return _points; }
    void SetPoints(std::vector<Vector3> points);
    void SetPoint(int index, const Vector3& point);
    void AddPoint(const Vector3& point);

    bool Closed() const { return _closed; }
    void SetClosed(bool closed);
    Interpolation GetInterpolation() const { return _interpolation; }
    void SetInterpolation(Interpolation interpolation);

    // t is clamped to 0..1. With no points: the object's position.
    Sample Evaluate(float t) const;
    // distance in world units from the first point, clamped to 0..Length().
    Sample EvaluateAtDistance(float distance) const;
    // World units, measured over 16 chords per segment (exact for straight
    // segments, within a fraction of a percent on smooth curves).
    float Length() const;

private:
    static constexpr int StepsPerSegment = 16;

    int SegmentCount() const;
    const Vector3& PointAt(int index) const;  // wraps on closed paths
    Vector3 Control(int index) const;         // continues the ends of open paths
    // Local position and derivative at `u` in 0..SegmentCount().
    void EvaluateLocal(float u, Vector3& position, Vector3& derivative) const;
    void Refresh() const;
    void Invalidate() { _tableValid = false; }

    std::vector<Vector3> _points;
    bool _closed = false;
    Interpolation _interpolation = Interpolation::CatmullRom;

    // Distance from the start at every step, in world units; rebuilt when the
    // points or the object's pose change.
    mutable std::vector<float> _distances;
    mutable Matrix4 _tableMatrix{1.0f};
    mutable bool _tableValid = false;
};

}  // namespace Engine
