#pragma once
// Camera: the view the renderer draws from, and the mapping between world
// points and screen pixels (origin bottom left, like the screen). It looks
// along its transform's forward (+z) with its up (+y) and right (+x); the
// transform's scale is ignored. The renderer sets the pixel size from the
// drawable before every frame; headless code and tests set it by hand (it
// starts at 720 × 1280).
#include <cstddef>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Ray.h"
#include "engine/scene/Component.h"

namespace Engine {

class Camera final : public Component {
public:
    enum class Projection { Perspective, Orthographic };

    Projection GetProjection() const { return _projection; }
    void SetProjection(Projection projection) { _projection = projection; }
    // Vertical field of view in degrees (perspective).
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    // Half the view's height in metres (orthographic).
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    // Distances along the view in metres; 0 < near < far.
    float NearClip() const { return _nearClip; }
    void SetNearClip(float distance) { _nearClip = distance; }
    float FarClip() const { return _farClip; }
    void SetFarClip(float distance) { _farClip = distance; }
    // Width over height; follows the pixel size until set by hand.
    float Aspect() const;
    void SetAspect(float aspect) { _aspect = aspect; }
    void ResetAspect() { _aspect = 0.0f; }
    const Color& ClearColor() const { return _clearColor; }
    // How many screens' worth of particles a frame of this camera may blend
    // (0: no limit); beyond it the renderer shrinks the particles alike.
    float ParticleFillBudget() const { return _particleFillBudget; }
    void SetParticleFillBudget(float screens) { _particleFillBudget = screens; }
    void SetClearColor(const Color& color) { _clearColor = color; }

    int PixelWidth() const { return _pixelWidth; }
    int PixelHeight() const { return _pixelHeight; }
    void SetPixelSize(int width, int height);

    // A camera tagged main wins over the others in Main().
    bool MainTag() const { return _mainTag; }
    void SetMainTag(bool tagged) { _mainTag = tagged; }

    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;
    Matrix4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    // Pixels from the bottom-left corner; z is the distance along the view
    // in metres (negative behind the camera, where x and y mean nothing).
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    // As WorldToScreenPoint, with x and y in 0..1 across the view.
    Vector3 WorldToViewportPoint(const Vector3& worldPoint) const;
    // The point `screenPoint.z` metres along the view under the pixel.
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    // From the near plane through the pixel, away from the camera.
    Ray ScreenPointToRay(const Vector2& screenPoint) const;

    // The first enabled camera tagged main, else the one enabled longest;
    // nullptr when no camera is enabled.
    static Camera* Main();
    // The same, among the cameras of one scene.
    static Camera* MainOf(const Scene& scene);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static Camera* PickMain(const Scene* scene);

    Projection _projection = Projection::Perspective;
    float _fieldOfView = 60.0f;
    float _orthographicSize = 5.0f;
    float _nearClip = 0.3f;
    float _farClip = 1000.0f;
    float _aspect = 0.0f;  // 0: from the pixel size
    float _particleFillBudget = 0.0f;
    Color _clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    int _pixelWidth = 720;
    int _pixelHeight = 1280;
    bool _mainTag = false;
    uint64_t _enableOrder = 0;
    std::size_t _enabledSlot = static_cast<std::size_t>(-1);
};

}  // namespace Engine
