#include "presentation/TracerAim.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Volley {

namespace {

// The first solid collider in the tree under `object`, depth first; walked
// by hand because a fight retargets often and the look-up must not allocate.
Engine::Collider* FirstSolid(const Engine::GameObject& object) {
    for (const auto& component : object.Components()) {
        auto* collider = dynamic_cast<Engine::Collider*>(component.get());
        if (collider != nullptr && !collider->IsTrigger()) {
            return collider;
        }
    }
    for (const Engine::Transform* child : object.GetTransform().Children()) {
        if (Engine::Collider* found = FirstSolid(child->GetGameObject())) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void TracerAim::SetTarget(Engine::Transform& target) {
    _target = &target.GetGameObject();
    _body = nullptr;
    _bodyFound = false;
}

void TracerAim::ClearTarget() {
    _target = nullptr;
    _body = nullptr;
    _bodyFound = false;
}

// A fight retargets every gun at every death, far more often than the guns
// fire: the body is looked up at the first shot at a target, not when it is
// chosen.
const Engine::Collider* TracerAim::Body() const {
    if (_bodyFound) {
        return _body.Get();
    }
    _bodyFound = true;
    // A soldier's hit box spans his whole figure; a vehicle's first solid
    // collider is its hull.
    for (const Engine::Transform* child : _target->GetTransform().Children()) {
        if (child->GetGameObject().Name() == "HitBox") {
            if (auto* box = child->GetGameObject().GetComponent<Engine::Collider>();
                box != nullptr && !box->IsTrigger()) {
                _body = box;
                return box;
            }
        }
    }
    _body = FirstSolid(*_target);
    return _body.Get();
}

bool TracerAim::AimPoint(Engine::Vector3& point) const {
    if (!_target || !_target->ActiveInHierarchy()) {
        return false;
    }
    if (const Engine::Collider* body = Body()) {
        point = body->GetTransform().TransformPoint(body->Center());
    } else {
        point = _target->GetTransform().Position() + Engine::Math::Up * BodyHeight;
    }
    return true;
}

void TracerAim::Fire(Engine::ParticleEffect& tracer) {
    if (_source) {
        if (Engine::Transform* target = _source()) {
            SetTarget(*target);
        }
    }
    Engine::Transform& transform = tracer.GetTransform();
    if (!_authoredKept) {
        _authored = tracer.Settings();
        _authoredRotation = transform.LocalRotation();
        _authoredKept = true;
    }
    Engine::ParticleSettings settings = _authored;
    transform.SetLocalRotation(_authoredRotation);
    Engine::Vector3 point{0.0f};
    if (AimPoint(point)) {
        const Engine::Vector3 line = point - transform.Position();
        const float distance = glm::length(line);
        if (distance > 1e-3f) {
            transform.SetRotation(Engine::Math::LookRotation(line / distance, Engine::Math::Up));
            // The fastest spark dies as it reaches the target; the slower
            // ones just short of it.
            const float speed = std::max(settings.SpeedMax, 1e-3f);
            settings.LifetimeMin = settings.LifetimeMax = std::min(distance / speed, MaxFlightSeconds);
        }
    }
    tracer.SetSettings(settings);
    tracer.Play();
}

}  // namespace Volley
