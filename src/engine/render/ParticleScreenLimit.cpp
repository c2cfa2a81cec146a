/*
 * Measures how much of the screen particle sprites take up and shrinks, fades or drops them to
 * keep that bounded. ViewOf condenses a camera into the few values the projection needs, and the
 * other functions work from that View alone. LimitEffect goes first, over one effect's freshly
 * appended instances, and LimitFill then weighs what is left of both lists together. Both change
 * the instances in place, so they must run before drawing.
 */
#include "engine/render/ParticleScreenLimit.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace Engine {

namespace {

// Shrinking is repeated a few times because sprites that spill over the
// screen's edge lose less covered area than their size suggests.
constexpr int FillPasses = 4;
constexpr float FillSlack = 1.02f;

float Overlap(float centre, float half) {
    return std::max(0.0f, std::min(1.0f, centre + half) - std::max(-1.0f, centre - half));
}

}  // namespace

ParticleScreenLimit::View ParticleScreenLimit::ViewOf(const Camera& camera) {
    View view;
    const Transform& eye = camera.GetTransform();
    Quaternion rotation = eye.Rotation();
    view.Position = eye.Position();
    view.Forward = rotation * Math::Forward;
    view.Right = rotation * Math::Right;
    view.Up = rotation * Math::Up;
    view.Orthographic = camera.GetProjection() == Camera::Projection::Orthographic;
    if (view.Orthographic) {
        view.ScaleY = 1.0f / std::max(1e-4f, camera.OrthographicSize());
    } else {
        view.ScaleY = 1.0f / std::tan(std::clamp(camera.FieldOfView(), 1.0f, 179.0f) * Math::Deg2Rad * 0.5f);
    }
    view.Aspect = std::max(1e-4f, camera.Aspect());
    view.NearClip = camera.NearClip();
    return view;
}

float ParticleScreenLimit::Depth(const Vector3& point, const View& view) {
    return glm::dot(point - view.Position, view.Forward);
}

float ParticleScreenLimit::HeightShare(float depth, const View& view) {
    // Halved because the screen is 2 clip units high. With a 90 degree field of view ScaleY is 1,
    // so at depth 10 a metre spans 0.05 of the height. In perspective the depth must be above 0.
    return view.Orthographic ? view.ScaleY * 0.5f : view.ScaleY * 0.5f / depth;
}

float ParticleScreenLimit::ScreenCoverage(const ParticleInstance& particle, const View& view) {
    Vector3 offset = particle.Position - view.Position;
    float depth = glm::dot(offset, view.Forward);
    if (!view.Orthographic && depth <= view.NearClip) {
        return 0.0f;
    }
    // In clip units: the screen spans -1..1 both ways.
    float perMetre = view.Orthographic ? view.ScaleY : view.ScaleY / depth;
    float y = glm::dot(offset, view.Up) * perMetre;
    float x = glm::dot(offset, view.Right) * perMetre / view.Aspect;
    float halfY = particle.Size * 0.5f * perMetre;
    float halfX = halfY / view.Aspect;
    // Each overlap reaches 2 at most, so a quarter of the product makes a full screen 1.
    return Overlap(x, halfX) * Overlap(y, halfY) * 0.25f;
}

void ParticleScreenLimit::LimitEffect(std::vector<ParticleInstance>& particles, std::size_t first,
                                      const View& view, float maxScreenSize, float nearFade) {
    float cut = nearFade * 0.25f;
    auto begin = particles.begin() + static_cast<std::ptrdiff_t>(std::min(first, particles.size()));
    // The test also edits the particle; remove_if runs it exactly once on each, so no fade is
    // applied twice.
    auto kept = std::remove_if(begin, particles.end(), [&](ParticleInstance& particle) {
        float depth = Depth(particle.Position, view);
        if (!view.Orthographic && depth <= view.NearClip) {
            // Its sprite faces the camera at the same depth: nothing of it shows.
            return true;
        }
        if (nearFade > 0.0f) {
            if (depth <= cut) {
                return true;
            }
            float t = std::clamp((depth - cut) / (nearFade - cut), 0.0f, 1.0f);
            // Smoothstep, which eases in and out: with nearFade 2 the cut is 0.5, and depth 1.25
            // gives t = 0.5 and half the alpha.
            particle.Tint.A *= t * t * (3.0f - 2.0f * t);
        }
        if (maxScreenSize > 0.0f) {
            float share = HeightShare(depth, view);
            // A limit of 0.5 at a share of 0.05 per metre allows 10 metres.
            particle.Size = std::min(particle.Size, maxScreenSize / share);
        }
        return particle.Tint.A <= 0.0f || particle.Size <= 0.0f;
    });
    particles.erase(kept, particles.end());
}

float ParticleScreenLimit::LimitFill(std::vector<ParticleInstance>& blended,
                                     std::vector<ParticleInstance>& additive, const View& view,
                                     float fillBudget) {
    if (fillBudget <= 0.0f) {
        return 1.0f;
    }
    float factor = 1.0f;
    for (int pass = 0; pass < FillPasses; ++pass) {
        float total = 0.0f;
        for (const auto* list : {&blended, &additive}) {
            for (const ParticleInstance& particle : *list) {
                total += ScreenCoverage(particle, view);
            }
        }
        if (total <= fillBudget * FillSlack) {
            break;
        }
        // Area goes with the square of the size: covering 4 screens on a budget of 1 halves every
        // size.
        float shrink = std::sqrt(fillBudget / total);
        factor *= shrink;
        for (auto* list : {&blended, &additive}) {
            for (ParticleInstance& particle : *list) {
                particle.Size *= shrink;
            }
        }
    }
    return factor;
}

}  // namespace Engine
