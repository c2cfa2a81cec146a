/*
 * Turns an authored outline into a filled shape that can be drawn as triangles. Make checks the
 * corners in order: count, range, crossing edges, then enclosed area. An outline that passes is
 * turned counter-clockwise, cut into index triples by Triangulate, and moved with them into an
 * immutable shared object. The first check that fails sets the error and returns null, so a path
 * that exists has passed them all.
 */
#include "engine/ui/VectorPath.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Engine {
namespace {

// Positive when b lies to the left of the line from o to a, negative to the right, zero when the
// three are in line. For o (0, 0), a (1, 0), b (0, 1) it gives 1.
float Cross(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Shoelace sum over the edges, with j trailing i so that the closing edge is counted first.
// Counter-clockwise outlines come out positive: (0, 0), (1, 0), (0, 1) gives 0.5.
float SignedArea(const std::vector<Vector2>& points) {
    float twice = 0.0f;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        twice += points[j].x * points[i].y - points[i].x * points[j].y;
    }
    return twice * 0.5f;
}

// Proper crossing of segments ab and cd (shared corners and touching do not count).
bool SegmentsCross(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d) {
    float d1 = Cross(c, d, a);
    float d2 = Cross(c, d, b);
    float d3 = Cross(a, b, c);
    float d4 = Cross(a, b, d);
    return ((d1 > 0.0f && d2 < 0.0f) || (d1 < 0.0f && d2 > 0.0f)) &&
           ((d3 > 0.0f && d4 < 0.0f) || (d3 < 0.0f && d4 > 0.0f));
}

bool CrossesItself(const std::vector<Vector2>& points) {
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Starts two edges on, because adjacent edges share a corner and cannot cross properly.
        for (std::size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) {
                continue;  // neighbours through the closing edge
            }
            if (SegmentsCross(points[i], points[(i + 1) % n], points[j], points[(j + 1) % n])) {
                return true;
            }
        }
    }
    return false;
}

// Expects a counter-clockwise triangle; points on its border count as inside.
bool InsideTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

// Ear clipping of a simple counter-clockwise polygon: O(n³) in the worst
// case, run once per authored outline of a few dozen corners.
std::vector<uint32_t> Triangulate(const std::vector<Vector2>& points) {
    std::vector<uint32_t> remaining(points.size());
    for (uint32_t i = 0; i < remaining.size(); ++i) {
        remaining[i] = i;
    }
    std::vector<uint32_t> triangles;
    // Bounds the loop, which would otherwise spin forever if no remaining corner passed the ear
    // test. Four corners allow 16 tries.
    std::size_t guard = remaining.size() * remaining.size();
    std::size_t i = 0;
    while (remaining.size() > 3 && guard-- > 0) {
        const std::size_t n = remaining.size();
        uint32_t prev = remaining[(i + n - 1) % n];
        uint32_t curr = remaining[i % n];
        uint32_t next = remaining[(i + 1) % n];
        const Vector2& a = points[prev];
        const Vector2& b = points[curr];
        const Vector2& c = points[next];
        bool ear = Cross(a, b, c) > 0.0f;
        for (std::size_t k = 0; ear && k < n; ++k) {
            uint32_t other = remaining[k];
            // Corners at the same position as a, b or c are skipped, since the border counts as
            // inside and a repeated point would block the ear.
            if (other != prev && other != curr && other != next && points[other] != a && points[other] != b &&
                points[other] != c && InsideTriangle(points[other], a, b, c)) {
                ear = false;
            }
        }
        if (ear) {
            // For a unit square starting at i = 0 this emits 3, 0, 1 and removes corner 0; the
            // last three corners then give 1, 2, 3.
            triangles.insert(triangles.end(), {prev, curr, next});
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i % n));
        } else {
            ++i;
        }
        // After a removal i already names the following corner; this wraps it when the last one
        // went.
        i %= remaining.size();
    }
    if (remaining.size() == 3) {
        triangles.insert(triangles.end(), {remaining[0], remaining[1], remaining[2]});
    }
    return triangles;
}

}  // namespace

std::shared_ptr<const VectorPath> VectorPath::Make(std::vector<Vector2> points, std::string& error) {
    if (points.size() < 3) {
        error = "an outline needs at least 3 points, got " + std::to_string(points.size());
        return nullptr;
    }
    for (const Vector2& point : points) {
        // Written so that NaN fails too.
        if (!(point.x >= 0.0f && point.x <= 1.0f && point.y >= 0.0f && point.y <= 1.0f)) {
            error = "points lie in the unit square, 0 to 1 on both axes";
            return nullptr;
        }
    }
    // Comes before the area check, because the lobes of a figure of eight can cancel to zero and
    // would be reported as having no area.
    if (CrossesItself(points)) {
        error = "the outline crosses itself";
        return nullptr;
    }
    float area = SignedArea(points);
    if (std::abs(area) < 1e-6f) {
        error = "the outline encloses no area";
        return nullptr;
    }
    if (area < 0.0f) {
        // Must happen before Triangulate, whose ear test needs counter-clockwise corners and whose
        // indices refer to the final order.
        std::reverse(points.begin(), points.end());
    }
    std::vector<uint32_t> triangles = Triangulate(points);
    return std::shared_ptr<const VectorPath>(new VectorPath(std::move(points), std::move(triangles)));
}

}  // namespace Engine
