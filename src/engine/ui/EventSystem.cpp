/*
 * Turns a frame's pointer events into button clicks, pressed looks and over-UI flags. Process
 * sizes the served canvases, drops pointers that are no longer down, runs the events through
 * Handle in order and then raycasts every tracked pointer at its final position. The _pointers
 * list carries the pressed button from one call to the next.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Engine {

namespace {

bool Serves(const Scene* scene, const Canvas& canvas) {
    return scene == nullptr || &canvas.GetScene() == scene;
}

}  // namespace

Graphic* EventSystem::Raycast(const Vector2& screenPoint, const Scene* scene) {
    const auto& canvases = Canvas::ActiveCanvases();
    // Walks the list backwards, so later canvases win over earlier ones.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (!Serves(scene, **it)) {
            continue;
        }
        if (Graphic* hit = (*it)->Raycast(screenPoint)) {
            return hit;
        }
    }
    return nullptr;
}

Button* EventSystem::ButtonAt(const Vector2& screenPoint) const {
    Graphic* hit = Raycast(screenPoint, _scene);
    // The topmost graphic alone decides: a label inside a button finds that button, while a plain
    // panel in front of a button blocks it.
    Button* button = hit != nullptr ? hit->GetGameObject().GetComponentInParent<Button>() : nullptr;
    return button != nullptr && button->IsInteractable() ? button : nullptr;
}

// The reference holds only until _pointers next changes size.
EventSystem::Pointer& EventSystem::Track(int pointerId) {
    auto it = std::find_if(_pointers.begin(), _pointers.end(),
                           [pointerId](const Pointer& p) { return p.Id == pointerId; });
    if (it != _pointers.end()) {
        return *it;
    }
    Pointer& added = _pointers.emplace_back();
    added.Id = pointerId;
    return added;
}

void EventSystem::Process(const Vector2& screenSize, std::span<const PointerEvent> events) {
    for (Canvas* canvas : Canvas::ActiveCanvases()) {
        if (Serves(_scene, *canvas)) {
            canvas->SetScreenSize(screenSize);
        }
    }
    // Removed here rather than at the Up, so a lifted or hovering pointer still answers
    // IsPointerOverUI until the next Process.
    std::erase_if(_pointers, [](const Pointer& p) { return !p.Down; });
    for (const PointerEvent& event : events) {
        Handle(event);
    }
    // Pressed looks follow the pointers: a finger that slides off its button
    // releases the look, sliding back presses it again.
    for (Pointer& pointer : _pointers) {
        if (pointer.Pressed) {
            pointer.Pressed->_pressed = false;
        }
    }
    // A separate pass, after every look is cleared: with two fingers on one button, the one that
    // slid off cannot undo the look the other still holds.
    for (Pointer& pointer : _pointers) {
        Graphic* hit = Raycast(pointer.Position, _scene);
        pointer.Over = hit != nullptr;
        if (pointer.Pressed && hit != nullptr &&
            hit->GetGameObject().GetComponentInParent<Button>() == pointer.Pressed.Get()) {
            pointer.Pressed->_pressed = true;
        }
    }
}

void EventSystem::Handle(const PointerEvent& event) {
    Pointer& pointer = Track(event.PointerId);
    pointer.Position = event.Position;
    switch (event.Phase) {
        case PointerPhase::Down:
            if (pointer.Pressed) {
                pointer.Pressed->_pressed = false;  // its Up never came
            }
            pointer.Down = true;
            pointer.Pressed = ButtonAt(event.Position);
            break;
        case PointerPhase::Move:
            break;
        case PointerPhase::Up: {
            // Copied out, and the pointer's state cleared, before Click runs; nothing touches
            // `pointer` after the handlers.
            Ref<Button> pressed = pointer.Pressed;
            bool wasDown = pointer.Down;
            pointer.Down = false;
            pointer.Pressed.Reset();
            if (pressed) {
                pressed->_pressed = false;
                // Pressing one button and releasing over another clicks neither, and a button that
                // stopped being interactable in between is not clicked.
                if (wasDown && ButtonAt(event.Position) == pressed.Get()) {
                    pressed->Click();  // last: handlers may change anything
                }
            }
            break;
        }
    }
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    return std::any_of(_pointers.begin(), _pointers.end(),
                       [pointerId](const Pointer& p) { return p.Id == pointerId && p.Over; });
}

bool EventSystem::IsPointerOverUI() const {
    return std::any_of(_pointers.begin(), _pointers.end(), [](const Pointer& p) { return p.Over; });
}

}  // namespace Engine
