#include "explosions/ExplosionVFX.h"

#include <algorithm>

#include "engine/core/EngineContext.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace Volley {

void ExplosionVFX::CollectParticles() {
    // Active ones only: an inactive effect never runs out, so the effect would never go.
    std::vector<Engine::ParticleEffect*> effects;
    GetGameObject().GetComponentsInChildren(effects);
    _particles.reserve(effects.size());
    for (Engine::ParticleEffect* effect : effects) {
        _particles.push_back({effect, effect->Settings()});
    }
    _collected = true;
}

void ExplosionVFX::Play(const ExplosionData& data) {
    Engine::Transform& transform = GetTransform();
    float scale = data.Radius * _radiusScaler;
    transform.SetPosition(data.Point);
    transform.SetLocalScale(Engine::Vector3(1.0f) * scale);
    if (!_collected) {
        CollectParticles();
    }
    for (Particles& particles : _particles) {
        Engine::ParticleSettings settings = particles.Authored;
        settings.StartSize *= scale;
        settings.EndSize *= scale;
        settings.SpeedMin *= scale;
        settings.SpeedMax *= scale;
        settings.Radius *= scale;
        settings.Gravity *= scale;
        particles.Effect->SetSettings(settings);
        particles.Effect->Play();
    }
    LayScorch(data);
    _age = 0.0f;
    _played = true;
}

void ExplosionVFX::LayScorch(const ExplosionData& data) {
    if (_scorch == nullptr) {
        return;
    }
    // A blast on a roof or a soldier's chest still marks the ground below it;
    // one far above the ground leaves none.
    Engine::RaycastHit hit;
    Engine::Vector3 above = data.Point + Engine::Vector3{0.0f, 0.5f, 0.0f};
    Engine::Vector3 below = data.Point - Engine::Vector3{0.0f, std::max(1.0f, data.Radius), 0.0f};
    const Engine::PhysicsWorld* world = GetContext().Find<Engine::PhysicsWorld>();
    bool grounded = world != nullptr && world->Linecast(above, below, _groundLayers, hit);
    _scorch->GetGameObject().SetActive(grounded);
    if (grounded) {
        // Just above the ground, so the two never flicker through each other.
        _scorch->SetPosition(hit.Point + hit.Normal * 0.03f);
        _scorchScale = _scorch->LocalScale();
    }
}

bool ExplosionVFX::UpdateScorch() {
    if (_scorch == nullptr || !_scorch->GetGameObject().ActiveSelf()) {
        return false;
    }
    float left = _scorchSeconds + ScorchFadeSeconds - _age;
    if (left <= 0.0f) {
        _scorch->GetGameObject().SetActive(false);
        return false;
    }
    float share = std::min(1.0f, left / ScorchFadeSeconds);
    _scorch->SetLocalScale(_scorchScale * Engine::Vector3{share, 1.0f, share});
    return true;
}

void ExplosionVFX::Update() {
    if (!_played) {
        return;
    }
    _age += Engine::Time::HasCurrent() ? Engine::Time::Current().Delta() : 0.0f;
    bool scorched = UpdateScorch();
    for (const Particles& particles : _particles) {
        if (particles.Effect->IsAlive()) {
            return;
        }
    }
    if (!scorched) {
        GetScene().Destroy(GetGameObject());
    }
}

}  // namespace Volley
