/*
 * Builds tweens, shakes and sequences and hands each to the manager that will advance it. The To
 * overloads go through Make and most transform shortcuts through MakeLinked; both create a pooled
 * core, tie it to its owner and pass it to Register, which finds the manager and returns a handle.
 * Handles are weak, so it is the manager's pointer that keeps a new core alive once the factory
 * returns. RotateAgain can skip all this by restarting a core that is already registered.
 */
#include "engine/tween/Tweens.h"

#include <memory>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/EngineContext.h"
#include "engine/core/PoolAllocator.h"
#include "engine/core/Random.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Lifetime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/tween/detail/SequenceCore.h"
#include "engine/tween/detail/ShakeTween.h"
#include "engine/tween/detail/ValueTween.h"

namespace Engine::Tweens {
namespace {

// The manager that runs what `owner` owns: its scene's, or the one its
// lifetime names.
TweenManager& ManagerOf(const Object& owner) {
    if (const auto* component = dynamic_cast<const Component*>(&owner)) {
        return component->GetContext().Get<TweenManager>();
    }
    if (const auto* object = dynamic_cast<const GameObject*>(&owner)) {
        return object->GetScene().Context().Get<TweenManager>();
    }
    // Only a Lifetime is left by now; any other kind of Object breaks the precondition asserted
    // below.
    const auto* lifetime = dynamic_cast<const Lifetime*>(&owner);
    VOLLEY_ASSERT(lifetime != nullptr, "a tween's owner is a component, a scene object or a Lifetime");
    return lifetime->Tweens();
}

// The handle is made before `core` is moved into the manager, since a moved-from pointer would
// leave it empty.
Tween Register(const Object& owner, std::shared_ptr<Detail::TweenCore> core) {
    Tween handle(core);
    ManagerOf(owner).Add(std::move(core));
    return handle;
}

// The owner is set before registering, so the manager never holds a core that is not yet tied to
// its owner. No kind tag is passed, so RotateAgain cannot take a quaternion tween made by To for
// one made by Rotate.
template <class T>
Tween Make(const Object& owner, std::function<T()> getter, std::function<void(const T&)> setter, const T& end,
           float duration) {
    auto core = MakePooled<Detail::ValueTween<T>>(std::move(getter), std::move(setter), end, duration);
    core->SetOwner(owner);
    return Register(owner, std::move(core));
}

// One per transform property a shortcut tweens: its address tells the
// shortcuts' tweens apart.
template <auto Get, auto Set>
constexpr char KindTag = 0;

// A tween of one transform property, killed once the transform's object is gone.
// `Get` is a const member returning T or a reference to it. The members are
// template arguments so that the accessors capture only the transform and fit
// in std::function without a heap block.
template <class T, auto Get, auto Set>
Tween MakeLinked(Transform& transform, const T& end, float duration) {
    // The accessors hold this bare pointer, which is good only while the transform lives; SetOwner
    // below ties the tween to the transform's object for that reason.
    Transform* target = &transform;
    auto core = MakePooled<Detail::ValueTween<T>>([target] { return T((target->*Get)()); },
                                                  [target](const T& value) { (target->*Set)(value); }, end,
                                                  duration, &KindTag<Get, Set>);
    core->SetOwner(transform.GetGameObject());
    return Register(transform.GetGameObject(), std::move(core));
}

}  // namespace

Tween To(const Object& owner, std::function<float()> getter, std::function<void(const float&)> setter,
         float end, float duration) {
    return Make<float>(owner, std::move(getter), std::move(setter), end, duration);
}

Tween To(const Object& owner, std::function<Vector3()> getter, std::function<void(const Vector3&)> setter,
         const Vector3& end, float duration) {
    return Make<Vector3>(owner, std::move(getter), std::move(setter), end, duration);
}

Tween To(const Object& owner, std::function<Vector4()> getter, std::function<void(const Vector4&)> setter,
         const Vector4& end, float duration) {
    return Make<Vector4>(owner, std::move(getter), std::move(setter), end, duration);
}

Tween To(const Object& owner, std::function<Quaternion()> getter,
         std::function<void(const Quaternion&)> setter, const Quaternion& end, float duration) {
    return Make<Quaternion>(owner, std::move(getter), std::move(setter), end, duration);
}

Tween Move(Transform& transform, const Vector3& end, float duration) {
    return MakeLinked<Vector3, &Transform::Position, &Transform::SetPosition>(transform, end, duration);
}

Tween LocalMove(Transform& transform, const Vector3& end, float duration) {
    return MakeLinked<Vector3, &Transform::LocalPosition, &Transform::SetLocalPosition>(transform, end,
                                                                                        duration);
}

Tween Rotate(Transform& transform, const Quaternion& end, float duration) {
    return MakeLinked<Quaternion, &Transform::Rotation, &Transform::SetRotation>(transform, end, duration);
}

// Restarts the core in place only if it is a quaternion tween, carries Rotate's tag, is a plain
// running tween of this object, and the manager is not inside Update. The tag matters because
// LocalRotate uses the same core type. In every other case the old tween is killed and a new one
// made, so callers must keep the returned handle, which may differ from `running`.
Tween RotateAgain(const Tween& running, Transform& transform, const Quaternion& end, float duration) {
    using Rotation = Detail::ValueTween<Quaternion>;
    std::shared_ptr<Detail::TweenCore> core = Detail::CoreOf(running);
    // For a handle whose tween is gone `core` is null, the cast gives null too, and the code falls
    // through to a new Rotate.
    auto* rotation = dynamic_cast<Rotation*>(core.get());
    // Tweens made now wait for the next update, which a replayed one further
    // down the list would not.
    if (rotation != nullptr && rotation->Kind() == &KindTag<&Transform::Rotation, &Transform::SetRotation> &&
        rotation->IsPlainRunningTweenOf(transform.GetGameObject()) &&
        !ManagerOf(transform.GetGameObject()).IsUpdating()) {
        rotation->Restart(end, duration);
        return running;
    }
    // Killing without completing leaves the transform at the angle it has reached, instead of
    // jumping to the old end, and fires no completion callback.
    running.Kill(false);
    return Rotate(transform, end, duration);
}

Tween LocalRotate(Transform& transform, const Quaternion& end, float duration) {
    return MakeLinked<Quaternion, &Transform::LocalRotation, &Transform::SetLocalRotation>(transform, end,
                                                                                           duration);
}

// Tweened as a Vector3, so no shortest arc is taken: from 350 degrees about y, an end of 10 turns
// back through 180, while an end of 370 goes forward by 20.
Tween LocalEulerAngles(Transform& transform, const Vector3& endDegrees, float duration) {
    return MakeLinked<Vector3, &Transform::LocalEulerAngles, &Transform::SetLocalEulerAngles>(
        transform, endDegrees, duration);
}

Tween Scale(Transform& transform, const Vector3& end, float duration) {
    return MakeLinked<Vector3, &Transform::LocalScale, &Transform::SetLocalScale>(transform, end, duration);
}

Tween ShakePosition(Transform& transform, float duration, const Vector3& strength, int vibrato,
                    float randomness, bool fadeOut) {
    // The last argument chooses the position to shake: false for world here, true for local in
    // ShakeLocalPosition.
    return Register(transform.GetGameObject(),
                    std::make_shared<Detail::ShakeTween>(transform, duration, strength, vibrato, randomness,
                                                         fadeOut, Random::Shared(), false));
}

Tween ShakeLocalPosition(Transform& transform, float duration, float strength, Random& random, int vibrato,
                         float randomness, bool fadeOut) {
    return Register(transform.GetGameObject(),
                    std::make_shared<Detail::ShakeTween>(transform, duration, Vector3{strength}, vibrato,
                                                         randomness, fadeOut, random, true));
}

Tween ShakePosition(Transform& transform, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut) {
    // One strength fills all three axes, 0.2 becoming (0.2, 0.2, 0.2); the Vector3 argument
    // selects the other overload, so this does not call itself.
    return ShakePosition(transform, duration, Vector3{strength}, vibrato, randomness, fadeOut);
}

// Repeats Register's steps because that returns a plain Tween, which has no Append or Join. The
// type is written Engine::Sequence since plain Sequence names this function here.
Engine::Sequence Sequence(const Object& owner) {
    auto core = MakePooled<Detail::SequenceCore>();
    core->SetOwner(owner);
    Engine::Sequence handle(core);
    ManagerOf(owner).Add(std::move(core));
    return handle;
}

// The spare item lists and their limit are kept per thread, so call this on the thread that will
// build the sequences. Callbacks take an item each as well, intervals none: three tweens, two
// callbacks and an interval need `items` of 5.
void ReserveSequences(std::size_t count, std::size_t items) {
    Detail::SequenceCore::Reserve(count, items);
}

}  // namespace Engine::Tweens
