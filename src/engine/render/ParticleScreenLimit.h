#pragma once
// ParticleScreenLimit: keeps what particles cost to draw in proportion to the
// screen. Blended sprites are paid for per covered pixel, so a handful of
// smoke puffs next to the lens cost more than a whole battlefield. Three
// limits, applied to a frame's particle instances before they are drawn:
//   - a cap on each particle's on-screen size (its effect's MaxScreenSize),
//   - a soft fade, then a cut, of particles right in front of the camera
//     (its effect's NearFade),
//   - a budget for the whole frame: when all particles together would cover
//     more than FillBudget screens, every one of them shrinks by the same
//     factor, so the picture keeps its shape and only its cost changes.
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ParticleInstance.h"

namespace Engine {

class Camera;

class ParticleScreenLimit {
public:
    // How particles project: set from the main camera at the start of a frame.
    struct View {
        Vector3 Position{0.0f};
        Vector3 Forward{0.0f, 0.0f, 1.0f};
        Vector3 Right{1.0f, 0.0f, 0.0f};
        Vector3 Up{0.0f, 1.0f, 0.0f};
        bool Orthographic = false;
        // Perspective: 1 / tan(half the vertical field of view); orthographic: 1 / half-height.
        float ScaleY = 1.0f;
        float Aspect = 1.0f;
        float NearClip = 0.1f;
    };

    static View ViewOf(const Camera& camera);

    // Part of the screen a particle covers (0 when off screen or behind the
    // camera, at most 1), counting its square sprite.
    static float ScreenCoverage(const ParticleInstance& particle, const View& view);

    // The size cap and near fade of one effect, over its instances from `first` on.
    static void LimitEffect(std::vector<ParticleInstance>& particles, std::size_t first, const View& view,
                            float maxScreenSize, float nearFade);

    // Shrinks the particles of both lists alike until, together, they cover
    // at most `fillBudget` screens (0: no budget). Returns the factor used (1: none).
    static float LimitFill(std::vector<ParticleInstance>& blended, std::vector<ParticleInstance>& additive,
                           const View& view, float fillBudget);

private:
    // Distance along the view; the share of the screen height one metre spans there.
    static float Depth(const Vector3& point, const View& view);
    static float HeightShare(float depth, const View& view);
};

}  // namespace Engine
