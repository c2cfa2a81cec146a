#pragma once
// The tween module: values animated over time on game or real time.
//
// A tween moves one value from its start (read when it starts playing, after
// its delay) to an end value over a duration, shaped by an ease (OutQuad by
// default). A sequence places tweens and callbacks on a timeline (linear by
// default). Both loop (-1 for ever), take a delay, fire OnUpdate and
// OnComplete, and can be killed (values stay, nothing fires) or completed
// (values jump to the end, completion callbacks fire). The TweenManager owns
// them and the application advances it once per frame; game code holds
// Tween handles, which stay safe after the tween ended.
//
// Every tween is created with its owner, and runs on the owner's tween manager
// (its scene's, or the one its Lifetime names): once the owner is destroyed the tween is killed without
// touching anything, so a getter or setter may capture what the owner owns.
// To and Sequence take the owner first (a component, a scene object, or the
// Lifetime of an owner that is no scene object); transform shortcuts are owned
// by the transform's scene object. A shortcut is a getter/setter pair over a
// value (float, Vector3, Vector4 colour, Quaternion), so modules add their own
// on top of To.
#include <cstddef>
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace Engine {

class Object;
class Random;
class Transform;

namespace Tweens {

// From the getter's value when the tween starts to `end` over `duration` seconds.
Tween To(const Object& owner, std::function<float()> getter, std::function<void(const float&)> setter,
         float end, float duration);
Tween To(const Object& owner, std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
         const Vector3& end, float duration);
Tween To(const Object& owner, std::function<Vector4()> getter, std::function<void(const Vector4&)> setter,
         const Vector4& end, float duration);
// Along the shortest arc.
Tween To(const Object& owner, std::function<Quaternion()> getter,
         std::function<void(const Quaternion&)> setter, const Quaternion& end, float duration);

// World position.
Tween Move(Transform& transform, const Vector3& end, float duration);
Tween LocalMove(Transform& transform, const Vector3& end, float duration);
// World rotation.
Tween Rotate(Transform& transform, const Quaternion& end, float duration);
// The same as killing `running` and then Rotate(transform, end, duration),
// without making a tween when `running` is a plain Rotate of `transform` that
// still plays: that one starts again from where the transform stands, towards
// `end`, and keeps its place in the order in which the tweens advance. For a
// turn that is started again and again (a soldier re-aiming) and is the last
// tween made on its rotation, so that the place makes no difference.
Tween RotateAgain(const Tween& running, Transform& transform, const Quaternion& end, float duration);
Tween LocalRotate(Transform& transform, const Quaternion& end, float duration);
// Local Euler angles in degrees, each interpolated on its own from the
// start angles as read back (0..360), so 0 to 360 about y is a full turn.
Tween LocalEulerAngles(Transform& transform, const Vector3& endDegrees, float duration);
// Local scale.
Tween Scale(Transform& transform, const Vector3& end, float duration);

// Shakes the world position over max(2, vibrato × duration) segments (the
// product truncated) towards random offsets within `strength` on each axis,
// shrinking when `fadeOut`, and ends at the start position. `randomness`
// (degrees) is how far each new direction may turn from the reverse of the
// last. Draws from Random::Shared(), so seeded runs replay.
Tween ShakePosition(Transform& transform, float duration, const Vector3& strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
Tween ShakePosition(Transform& transform, float duration, float strength, int vibrato = 10,
                    float randomness = 90.0f, bool fadeOut = true);
// The same on the local position, so that a shaken child keeps following its
// moving parent, with offsets drawn from `random`: a shake that is only for
// show leaves the game's shared random sequence alone.
Tween ShakeLocalPosition(Transform& transform, float duration, float strength, Random& random,
                         int vibrato = 10, float randomness = 90.0f, bool fadeOut = true);

// An empty sequence to build on, killed with everything in it once `owner`
// is destroyed.
Engine::Sequence Sequence(const Object& owner);

// Room, made now, for `count` sequences of up to `items` tweens each, so that
// building them in the middle of play touches no heap.
void ReserveSequences(std::size_t count, std::size_t items);

}  // namespace Tweens
}  // namespace Engine
