#pragma once
// The fight camera: while the armies march to their fight positions and
// fight, the rig moves (the level's fight viewpoint gives only the angle) so
// that every living unit of both armies stays in the picture with
// a margin, and closes in as the fallen leave it. Sits on the camera rig; it
// only moves the rig, on real time, and changes nothing that is played.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"
#include "engine/di/IInjectable.h"
#include "engine/scene/Component.h"

namespace Volley {

class LevelBuilder;
class MovementControll;

class FightFraming final : public Engine::Component, public Engine::IInjectable {
public:
    struct Settings {
        // Metres kept clear around the outermost units.
        float Margin = 3.0f;
        // Closest the rig comes to the armies' centre, in metres along the view.
        float MinDistance = 12.0f;
        // Farthest it goes, so a straggler far away does not shrink the armies to dots.
        float MaxDistance = 90.0f;
        // How quickly the rig catches up, per real second (0: it stays where the glide left it).
        float Sharpness = 1.5f;
    };

    // The view the fit is computed for.
    struct Lens {
        Engine::Vector3 Forward{0.0f, 0.0f, 1.0f};
        Engine::Vector3 Right{1.0f, 0.0f, 0.0f};
        Engine::Vector3 Up{0.0f, 1.0f, 0.0f};
        // Tangents of half the horizontal and half the vertical field of view.
        float TanHalfWidth = 0.3f;
        float TanHalfHeight = 0.58f;
    };

    void SetSettings(const Settings& settings) { _settings = settings; }
    const Settings& GetSettings() const { return _settings; }

    void Inject(Engine::Container& container) override;

    // Where the rig should stand to see every point that `forEachPoint`
    // visits, with the margin: on the line through the points' centre along
    // the lens's forward. False when it visits none.
    template <class ForEachPoint>
    static bool Fit(const Settings& settings, const Lens& lens, ForEachPoint&& forEachPoint,
                    Engine::Vector3& position);

protected:
    void LateUpdate() override;

private:
    // The rig's target this frame; false when there is nothing to frame.
    bool Target(Engine::Vector3& position) const;

    Settings _settings;
    // The living units' positions of this frame: Fit passes over its points
    // twice, and a thousand units are read once instead. Room for the
    // biggest battlefields is made up front, so that no march or fight frame
    // grows it.
    static constexpr std::size_t ReservedPoints = 1024;
    mutable std::vector<Engine::Vector3> _points;
    MovementControll* _movement = nullptr;
    LevelBuilder* _levelBuilder = nullptr;
    // Where the rig is being taken; kept from frame to frame so the glide
    // to the fight viewpoint turns the view while the framing moves it.
    bool _following = false;
    Engine::Vector3 _framed{0.0f};
};

template <class ForEachPoint>
bool FightFraming::Fit(const Settings& settings, const Lens& lens, ForEachPoint&& forEachPoint,
                       Engine::Vector3& position) {
    bool any = false;
    Engine::Vector3 low{0.0f};
    Engine::Vector3 high{0.0f};
    forEachPoint([&](const Engine::Vector3& point) {
        low = any ? glm::min(low, point) : point;
        high = any ? glm::max(high, point) : point;
        any = true;
    });
    if (!any) {
        return false;
    }
    Engine::Vector3 centre = (low + high) * 0.5f;
    float distance = settings.MinDistance;
    forEachPoint([&](const Engine::Vector3& point) {
        Engine::Vector3 offset = point - centre;
        float across = std::abs(glm::dot(offset, lens.Right)) + settings.Margin;
        float upDown = std::abs(glm::dot(offset, lens.Up)) + settings.Margin;
        float along = glm::dot(offset, lens.Forward);
        distance = std::max(distance, across / lens.TanHalfWidth - along);
        distance = std::max(distance, upDown / lens.TanHalfHeight - along);
    });
    distance = std::min(distance, std::max(settings.MinDistance, settings.MaxDistance));
    position = centre - lens.Forward * distance;
    return true;
}

}  // namespace Volley
