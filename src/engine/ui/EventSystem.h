#pragma once
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvent.h"

namespace Engine {

class Button;
class Graphic;
class Scene;

// Routes pointers to the UI. The application feeds it once per frame, before
// the scene's updates, with the frame's pointer events in the order they
// happened, and names it in its engine context for whoever asks whether a
// pointer is over the UI. An application's event system serves the canvases
// of its own scene only: another game in the same process keeps its buttons. A click is a Down and an Up of
// the same pointer on the same interactable button; the button publishes it during Process, in the frame of
// the Up. A pointer is tracked while it is down, and otherwise for the frame
// of its last event (so a hovering mouse or a just-lifted finger still answers
// IsPointerOverUI in that frame).
class EventSystem {
public:
    // The canvases of `scene` (which outlives the event system), or of every
    // scene when null.
    explicit EventSystem(const Scene* scene = nullptr) : _scene(scene) { _pointers.reserve(8); }
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // Lays out every active canvas for `screenSize` (pixels), then handles
    // `events`, then records which pointers are over the UI.
    void Process(const Vector2& screenSize, std::span<const PointerEvent> events);

    // Whether the pointer was over a raycast-target graphic of an active
    // canvas when this frame's events were processed. False for a pointer
    // not tracked.
    bool IsPointerOverUI(int pointerId) const;
    // Whether any tracked pointer is.
    bool IsPointerOverUI() const;

    // The topmost raycast-target graphic of the active canvases (of `scene`,
    // when given) under a screen point, honouring groups that let pointers
    // through.
    static Graphic* Raycast(const Vector2& screenPoint, const Scene* scene = nullptr);

private:
    struct Pointer {
        int Id = 0;
        Vector2 Position;
        Ref<Button> Pressed;
        bool Down = false;
        bool Over = false;
    };

    Pointer& Track(int pointerId);
    void Handle(const PointerEvent& event);
    // The interactable button whose graphics are topmost under the point.
    Button* ButtonAt(const Vector2& screenPoint) const;

    const Scene* _scene;
    std::vector<Pointer> _pointers;
};

}  // namespace Engine
