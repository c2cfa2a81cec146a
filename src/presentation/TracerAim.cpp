#include "presentation/TracerAim.h"

#include <algorithm>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Volley {

void TracerAim::SetTarget(Engine::Transform& target) {
    Engine::GameObject& object = target.GetGameObject();
    _target = &object;
    _body = nullptr;
    // A soldier's hit box spans his whole figure; a vehicle's first solid
    // collider is its hull.
    Engine::Collider* first = nullptr;
    std::vector<Engine::Collider*> colliders;
    object.GetComponentsInChildren(colliders);
    for (Engine::Collider* collider : colliders) {
        if (collider->IsTrigger()) {
            continue;
        }
        if (collider->GetGameObject().Name() == "HitBox") {
            _body = collider;
            return;
        }
        first = first != nullptr ? first : collider;
    }
    _body = first;
}

void TracerAim::ClearTarget() {
    _target = nullptr;
    _body = nullptr;
}

bool TracerAim::AimPoint(Engine::Vector3& point) const {
    if (!_target || !_target->ActiveInHierarchy()) {
        return false;
    }
    if (_body) {
        point = _body->GetTransform().TransformPoint(_body->Center());
    } else {
        point = _target->GetTransform().Position() + Engine::Math::Up * BodyHeight;
    }
    return true;
}

void TracerAim::Fire(Engine::ParticleEffect& tracer) {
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
