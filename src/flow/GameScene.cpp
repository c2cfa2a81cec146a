/*
 * Puts the game's scene together in code and prepares its dependency container. The GameScene
 * constructor loads the configuration, builds camera, light, levels, missile, canvas and audio
 * through the helpers here, hands the parts to each other by reference, and queues the installers.
 * Nothing is bound until Start runs the context, so the wiring has to be complete by then.
 * GameSceneConfig::Describe sets the names and limits of the authored values that the helpers use.
 */
#include "flow/GameScene.h"

#include "engine/content/AssetDescription.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ReadContext.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/scene/Scene.h"
#include "flow/BattlefieldFog.h"
#include "flow/Bootstrap.h"
#include "flow/GameAudio.h"
#include "flow/GameContent.h"
#include "flow/GameSceneConfig.h"
#include "flow/MainCanvas.h"
#include "flow/MainCanvasBuilder.h"
#include "flow/SceneSun.h"
#include "framework/audio/AudioService.h"
#include "framework/camera/CameraConstantWidth.h"
#include "framework/camera/CameraPresenter.h"
#include "progress/GameStorage.h"
#include "strike/BlastShake.h"
#include "strike/FightFraming.h"
#include "strike/Missile.h"
#include "strike/MissileTrail.h"

namespace Volley {

namespace {

using Engine::Vector3;

// The rig carries the position and yaw; the main camera, its direct child,
// carries the pitch.
CameraService& BuildCameraRig(Engine::Scene& scene, Engine::Transform& parent,
                              const GameSceneConfig& config) {
    // Builds the sun and the render settings as well. The sun hangs under `parent` beside the rig
    // and not below it, so turning the camera does not turn the light. Only the camera service is
    // returned; the constructor finds the fog by searching the children.
    Engine::GameObject& rig = scene.CreateGameObject("CameraRig", &parent);
    rig.AddComponent<Gantry::CameraPresenter>();
    auto& service = rig.AddComponent<CameraService>();
    // These settings, and those of the framing below, are filled by position. The values must keep
    // the order of the struct's members, because two swapped numbers would still compile.
    rig.AddComponent<BlastShake>().SetSettings(
        {config.ShakeStrength, config.ShakeDuration, config.ShakeFullRadius, config.ShakeReach});
    rig.AddComponent<FightFraming>().SetSettings(
        {config.FightMargin, config.FightMinDistance, config.FightMaxDistance, config.FightSharpness});
    Engine::GameObject& eye = scene.CreateGameObject("MainCamera", &rig.GetTransform());
    auto& camera = eye.AddComponent<Engine::Camera>();
    camera.SetFieldOfView(config.FieldOfView);
    camera.SetNearClip(config.NearClip);
    camera.SetFarClip(config.FarClip);
    camera.SetParticleFillBudget(config.ParticleFillBudget);
    camera.SetClearColor(Engine::Color::FromVector(config.SkyColour));
    camera.SetMainTag(true);
    eye.AddComponent<Gantry::CameraConstantWidth>();

    Engine::GameObject& sun = scene.CreateGameObject("Sun", &parent);
    sun.GetTransform().SetRotation(
        Engine::Math::Euler(config.SunRotation.x, config.SunRotation.y, config.SunRotation.z));
    sun.AddComponent<Engine::DirectionalLight>();
    // The colour and intensity of the light and the ambient colour are handed to SceneSun only;
    // the light component itself is given none of them here. The rotation goes to both the
    // transform and SceneSun, so the defaults agree with the way the sun stands at the start.
    sun.AddComponent<SceneSun>().SetDefaults(
        {config.LightColour, config.LightIntensity, config.SunRotation, config.AmbientColour});

    // A reference to the component's own settings: the assignments below write straight into it. A
    // copy here would lose them all.
    Engine::RenderSettings& look = sun.AddComponent<Engine::RenderEnvironment>().Settings();
    look.Sky = true;
    // The horizon takes the same colour that the camera clears with, so the two must be changed
    // together, which the shared config value ensures.
    look.SkyHorizon = Engine::Color::FromVector(config.SkyColour);
    look.SkyTop = Engine::Color::FromVector(config.SkyTopColour);
    look.SkyCurve = config.SkyCurve;
    look.SunGlow = Engine::Color::FromVector(config.SunGlowColour);
    look.SunGlowPower = config.SunGlowPower;
    look.Fog = true;
    look.FogStart = config.FogStart;
    look.FogEnd = config.FogEnd;
    look.DrainedFogReach = config.DrainedFogReach;
    look.Shadows = true;
    look.ShadowDistance = config.ShadowDistance;
    look.ShadowStrength = config.ShadowStrength;
    look.ShadowMapSize = config.ShadowMapSize;
    look.Samples = config.Multisampling;
    // Gets the same start and end as the settings above, as the values to begin from. It still
    // lacks the level builder, which does not exist yet; the constructor supplies it.
    sun.AddComponent<BattlefieldFog>().SetDefaults({config.FogStart, config.FogEnd});
    return service;
}

// Position and scale are relative to `parent`. The rotation is left alone and the part returned,
// so that the caller can turn it. Mesh and material are shared pointers, so several parts may use
// the same ones.
Engine::GameObject& ModelPart(Engine::Scene& scene, const char* name,
                              const std::shared_ptr<const Engine::Mesh>& mesh,
                              const std::shared_ptr<Engine::Material>& material, Engine::Transform& parent,
                              const Vector3& position, const Vector3& scale) {
    Engine::GameObject& part = scene.CreateGameObject(name, &parent);
    part.GetTransform().SetLocalPosition(position);
    part.GetTransform().SetLocalScale(scale);
    part.AddComponent<Engine::MeshRenderer>(mesh, material);
    return part;
}

// Light grey smoke puffed backwards from the nozzle; particles live in world
// space, so the moving missile draws a trail that thins out behind it. Small
// and short-lived: the camera flies just behind and above it.
void BuildMissileTrail(Engine::Scene& scene, Engine::GameObject& missile) {
    Engine::ParticleSettings smoke;
    // No burst: the smoke comes from the steady emission rate alone.
    smoke.BurstCount = 0;
    smoke.EmissionRate = 45.0f;
    smoke.Looping = true;
    // At 45 particles a second that live 0.6 seconds at most, about 27 exist at once, so the limit
    // of 40 does not cut the trail short. Raising the rate or the lifetime means checking this
    // number again.
    smoke.MaxParticles = 40;
    smoke.LifetimeMin = 0.35f;
    smoke.LifetimeMax = 0.6f;
    smoke.SpeedMin = 0.5f;
    smoke.SpeedMax = 1.5f;
    smoke.SpreadAngle = 12.0f;
    smoke.Radius = 0.05f;
    smoke.StartSize = 0.2f;
    smoke.EndSize = 0.75f;
    // The alpha falls from 0.55 to 0 over a particle's life, so that it fades out and does not
    // vanish at once while at its largest.
    smoke.ColorOverLife = Engine::ColorGradient(Engine::Color(0.92f, 0.92f, 0.9f, 0.55f),
                                                Engine::Color(0.7f, 0.7f, 0.7f, 0.0f));
    smoke.Gravity = -0.4f;
    smoke.Drag = 1.0f;
    smoke.BlendMode = Engine::ParticleSettings::Blend::Alpha;
    Engine::GameObject& trail = scene.CreateGameObject("Trail", &missile.GetTransform());
    // Just behind the nozzle, whose centre lies at -0.52. If the nozzle is moved or made longer,
    // this offset has to follow.
    trail.GetTransform().SetLocalPosition({0.0f, 0.0f, -0.62f});
    // Half a turn around y makes the trail's forward axis point along the missile's -z, against
    // the direction of flight.
    trail.GetTransform().SetLocalRotation(Engine::Math::Euler(0.0f, 180.0f, 0.0f));
    auto& effect = trail.AddComponent<Engine::ParticleEffect>(smoke);
    trail.AddComponent<MissileTrail>().SetSmoke(effect);
}

// A kinematic body with a small sphere and a low-poly model along +z; hidden
// until the first strike.
Missile& BuildMissile(Engine::Scene& scene, Engine::Transform& parent, const GameSceneConfig& config) {
    Engine::GameObject& object = scene.CreateGameObject("Missile", &parent);
    object.SetLayer(Missile::Layer);
    // Kinematic, so forces and collisions do not push the missile off its course; it goes where
    // code moves it.
    object.AddComponent<Engine::Rigidbody>().SetKinematic(true);
    object.AddComponent<Engine::SphereCollider>().SetRadius(config.MissileRadius);
    auto& missile = object.AddComponent<Missile>();
    // The position is only a zero to begin with. Radius, force and upwards modifier come from the
    // config and are filled by position, so their order matters.
    missile.SetExplosionData(ExplosionData{
        {0.0f, 0.0f, 0.0f}, config.ExplosionRadius, config.ExplosionForce, config.ExplosionUpwardsModifier});

    // Three materials serve all the parts. The tip's red is shared by nose, band and fins, so
    // changing it recolours all of them.
    auto body = std::make_shared<Engine::Material>("MissileBody");
    body->SetColor(Engine::Material::BaseColorId, Engine::Color(0.85f, 0.87f, 0.9f));
    auto tip = std::make_shared<Engine::Material>("MissileTip");
    tip->SetColor(Engine::Material::BaseColorId, Engine::Color(0.8f, 0.15f, 0.1f));
    auto dark = std::make_shared<Engine::Material>("MissileNozzle");
    dark->SetColor(Engine::Material::BaseColorId, Engine::Color(0.22f, 0.22f, 0.24f));
    // Round parts stand along y, so each is turned a quarter to lie along +z.
    const Engine::Quaternion alongZ = Engine::Math::Euler(90.0f, 0.0f, 0.0f);
    Engine::Transform& t = object.GetTransform();
    // The lengths fit together for a cylinder two units tall and a cone and frustum of one unit:
    // the body runs from -0.45 to 0.45, the nose from 0.45 to 0.83 and the nozzle from -0.45 back
    // to -0.59. Changing one scale means moving its neighbours.
    ModelPart(scene, "Body", Engine::Mesh::Cylinder(), body, t, {0.0f, 0.0f, 0.0f}, {0.26f, 0.45f, 0.26f})
        .GetTransform()
        .SetLocalRotation(alongZ);
    Engine::MeshShape nose;
    nose.Shape = Engine::MeshShape::Kind::Cone;
    ModelPart(scene, "Nose", Engine::Mesh::Of(nose), tip, t, {0.0f, 0.0f, 0.64f}, {0.26f, 0.38f, 0.26f})
        .GetTransform()
        .SetLocalRotation(alongZ);
    // Slightly wider than the body, 0.27 against 0.26, so that the ring stands out from the
    // surface and does not share it.
    ModelPart(scene, "Band", Engine::Mesh::Cylinder(), tip, t, {0.0f, 0.0f, 0.2f}, {0.27f, 0.03f, 0.27f})
        .GetTransform()
        .SetLocalRotation(alongZ);
    Engine::MeshShape nozzle;
    nozzle.Shape = Engine::MeshShape::Kind::Frustum;
    nozzle.Top = 0.7f;
    // Turned the opposite way from the other round parts: -90 degrees sends the part's +y to -z,
    // so the frustum's top end, the one set by `Top`, faces backwards.
    ModelPart(scene, "Nozzle", Engine::Mesh::Of(nozzle), dark, t, {0.0f, 0.0f, -0.52f}, {0.22f, 0.14f, 0.22f})
        .GetTransform()
        .SetLocalRotation(Engine::Math::Euler(-90.0f, 0.0f, 0.0f));
    for (int i = 0; i < 4; ++i) {
        Engine::GameObject& fin =
            ModelPart(scene, "Fin", Engine::Mesh::Box(), tip, t, {0.0f, 0.0f, -0.36f}, {0.03f, 0.46f, 0.2f});
        fin.GetTransform().SetLocalRotation(
            Engine::Math::Euler(0.0f, 0.0f, 45.0f + 90.0f * static_cast<float>(i)));
    }
    BuildMissileTrail(scene, object);
    // Done last, when the parts and the trail are already children, so that they are hidden
    // together with the missile.
    object.SetActive(false);
    return missile;
}

// The audio service with its music and sound sources, and the game's sound
// beside it with a loop source each for the missile's flight and the rotors.
GameAudio& BuildAudio(Engine::Scene& scene, Engine::Transform& parent, Engine::GameObject& canvas) {
    Engine::GameObject& audio = scene.CreateGameObject("Audio", &parent);
    // Makes a child object with a source in the given group. The group decides which channel the
    // source belongs to, so the whoosh and rotor loops are put in Sound beside the one-shot
    // effects, and Music stays apart.
    auto source = [&](const char* name, Engine::AudioGroup group) -> Engine::AudioSource& {
        auto& made = scene.CreateGameObject(name, &audio.GetTransform()).AddComponent<Engine::AudioSource>();
        made.SetGroup(group);
        return made;
    };
    Engine::AudioSource& music = source("Music", Engine::AudioGroup::Music);
    Engine::AudioSource& sound = source("Sound", Engine::AudioGroup::Sound);
    Engine::AudioSource& whoosh = source("Whoosh", Engine::AudioGroup::Sound);
    Engine::AudioSource& rotor = source("Rotor", Engine::AudioGroup::Sound);
    auto& service = audio.AddComponent<Gantry::AudioService>();
    // Must exist before the service gets its references, because its detached mixer stands in when
    // there is no device. If a device appears later, GameAudio moves the service over to that
    // device's mixer.
    auto& game = audio.AddComponent<GameAudio>();
    // Without a device the sources play nothing and the settings move a mixer of no device.
    Engine::AudioDevice* device = scene.Context().Find<Engine::AudioDevice>();
    service.SetReferences(device != nullptr ? device->Mixer() : game.DetachedMixer(), music, sound);
    // Four of the five members are audio sources, so the order has to follow the Sources struct; a
    // swapped pair would compile and send sounds to the wrong source.
    game.SetReferences({service, music, sound, whoosh, rotor}, canvas);
    return game;
}

}  // namespace

// Ties each authored name to its field and to the limits it must keep. A range judges a field by
// itself; the two checks cover what a range cannot express, such as a zero in the middle of an
// allowed span or two values that only make sense together.
void GameSceneConfig::Describe(Engine::AssetDescription<GameSceneConfig>& description) {
    description.Field("missileRadius", &GameSceneConfig::MissileRadius)
        .Range(0.01, 10)
        .Field("explosionRadius", &GameSceneConfig::ExplosionRadius)
        .Range(0, 1000)
        .Field("explosionForce", &GameSceneConfig::ExplosionForce)
        .Range(0, 1000000)
        .Field("explosionUpwardsModifier", &GameSceneConfig::ExplosionUpwardsModifier)
        .Range(-1000, 1000)
        .Field("moveSpeed", &GameSceneConfig::MoveSpeed)
        .Range(0.1, 1000)
        .Field("fastMoveSpeed", &GameSceneConfig::FastMoveSpeed)
        .Range(0.1, 1000)
        .Field("rotationSpeed", &GameSceneConfig::RotationSpeed)
        .Range(-3600, 3600)
        .Field("rocketOffset", &GameSceneConfig::RocketOffset)
        .Range(-100, 100)
        .Field("rocketRotationFactor", &GameSceneConfig::RocketRotationFactor)
        .Range(0, 1000)
        .Field("minMaxClamp", &GameSceneConfig::MinMaxClamp)
        .Range(-90, 90)
        .Check([](const GameSceneConfig& config, Engine::ReadContext& context) {
            // A missile that cannot turn or pitch cannot be steered at all.
            if (config.RotationSpeed.x == 0.0f || config.RotationSpeed.y == 0.0f) {
                // The range runs from -3600 to 3600 and so lets 0 through, which is why it is
                // refused here. The scope lives until the end of the block, so that the failure is
                // reported under this field.
                auto scope = context.Enter("rotationSpeed");
                context.Fail("the missile must turn: x and y cannot be 0");
            }
            // Equal limits are refused too: -60 to 30 passes, while 20 to 20 would leave no room
            // to pitch.
            if (config.MinMaxClamp.x >= config.MinMaxClamp.y) {
                auto scope = context.Enter("minMaxClamp");
                context.Fail("the lowest pitch must be below the highest");
            }
        })
        .Field("flightMargin", &GameSceneConfig::FlightMargin)
        .Range(0, 1000)
        .Field("flightCeiling", &GameSceneConfig::FlightCeiling)
        .Range(0, 10000)
        .Field("fieldOfView", &GameSceneConfig::FieldOfView)
        .Range(1, 179)
        .Field("nearClip", &GameSceneConfig::NearClip)
        .Range(0.001, 10)
        .Field("farClip", &GameSceneConfig::FarClip)
        .Range(1, 100000)
        .Field("shakeStrength", &GameSceneConfig::ShakeStrength)
        .Range(0, 10)
        .Field("shakeDuration", &GameSceneConfig::ShakeDuration)
        .Range(0.05, 10)
        .Field("shakeFullRadius", &GameSceneConfig::ShakeFullRadius)
        .Range(0.01, 1000)
        .Field("shakeReach", &GameSceneConfig::ShakeReach)
        .Range(0, 1000)
        .Field("fightMargin", &GameSceneConfig::FightMargin)
        .Range(0, 100)
        .Field("fightMinDistance", &GameSceneConfig::FightMinDistance)
        .Range(1, 1000)
        .Field("fightMaxDistance", &GameSceneConfig::FightMaxDistance)
        .Range(1, 1000)
        .Field("fightSharpness", &GameSceneConfig::FightSharpness)
        .Range(0, 100)
        .Field("particleFillBudget", &GameSceneConfig::ParticleFillBudget)
        .Range(0, 100)
        .Field("skyColour", &GameSceneConfig::SkyColour)
        .Range(0, 1)
        .Field("skyTopColour", &GameSceneConfig::SkyTopColour)
        .Range(0, 1)
        .Field("skyCurve", &GameSceneConfig::SkyCurve)
        .Range(0.05, 20)
        .Field("sunGlowColour", &GameSceneConfig::SunGlowColour)
        .Range(0, 4)
        .Field("sunGlowPower", &GameSceneConfig::SunGlowPower)
        .Range(1, 10000)
        .Field("fogStart", &GameSceneConfig::FogStart)
        .Range(0, 100000)
        .Field("fogEnd", &GameSceneConfig::FogEnd)
        .Range(0, 100000)
        .Field("drainedFogReach", &GameSceneConfig::DrainedFogReach)
        .Range(1, 100)
        .Field("sunRotation", &GameSceneConfig::SunRotation)
        .Range(-360, 360)
        .Field("lightColour", &GameSceneConfig::LightColour)
        .Range(0, 1)
        .Field("lightIntensity", &GameSceneConfig::LightIntensity)
        .Range(0, 10)
        .Field("ambientColour", &GameSceneConfig::AmbientColour)
        .Range(0, 1)
        .Field("shadowDistance", &GameSceneConfig::ShadowDistance)
        .Range(1, 10000)
        .Field("shadowStrength", &GameSceneConfig::ShadowStrength)
        .Range(0, 1)
        .Field("shadowMapSize", &GameSceneConfig::ShadowMapSize)
        .Range(256, 4096)
        .Field("multisampling", &GameSceneConfig::Multisampling)
        .Range(0, 16)
        .Check([](const GameSceneConfig& config, Engine::ReadContext& context) {
            // The fog needs a distance to thicken over, so equal values fail as well: 100 and 100
            // is refused, 100 and 101 passes. The error is placed on fogEnd although either value
            // may be the one to change.
            if (config.FogEnd <= config.FogStart) {
                auto scope = context.Enter("fogEnd");
                context.Fail("must be greater than fogStart");
            }
        });
}

GameScene::GameScene(Engine::Scene& scene, Engine::AssetDatabase& content)
    : _context(scene), _configAssets(LoadGameConfigAssets(content).Scriptables()) {
    // The configuration list was loaded in the initializer above and this config is loaded here,
    // both before the first game object is made. A content error in either therefore leaves no
    // half-built game in the scene.
    const auto& config = content.Load<GameSceneConfig>(GameSceneConfig::File);
    // The root of what is built here, apart from the canvas, which is made without this parent.
    Engine::GameObject& game = scene.CreateGameObject("Game");
    auto& bootstrap = game.AddComponent<Bootstrap>();
    _storage = &game.AddComponent<GameStorage>();
    CameraService& camera = BuildCameraRig(scene, game.GetTransform(), config);
    auto& levelBuilder = scene.CreateGameObject("Levels", &game.GetTransform()).AddComponent<LevelBuilder>();
    // The fog was added along with the sun, before the level builder existed, so it is found again
    // and linked now. The result is used unchecked: this line relies on BuildCameraRig having
    // added the fog below this object.
    game.GetComponentInChildren<BattlefieldFog>()->SetLevels(levelBuilder);
    auto& movement = scene.CreateGameObject("Strike", &game.GetTransform()).AddComponent<MovementControll>();
    auto& missileService =
        scene.CreateGameObject("MissileService", &game.GetTransform()).AddComponent<MissileService>();
    missileService.SetMissile(BuildMissile(scene, game.GetTransform(), config));
    // Bootstrap keeps these addresses and binds them when the context runs, so this has to come
    // after all five objects exist and before Start.
    bootstrap.SetReferences(camera, *_storage, levelBuilder, movement, missileService);

    MainCanvasParts canvas = BuildMainCanvas(scene, content);
    _fightStarter = &canvas.FightStarter;
    // The steering values come from the config, and they are passed before the context runs, so
    // the controller has them before the container starts it.
    movement.SetEditorValues(config.MoveSpeed, config.FastMoveSpeed, config.RotationSpeed,
                             config.RocketOffset, config.RocketRotationFactor, config.MinMaxClamp);
    movement.SetBattlefieldVolume({config.FlightMargin, config.FlightCeiling});
    movement.SetFightStarter(canvas.FightStarter);

    // The installers are added in this order: game services, canvas, configuration assets, and the
    // sound last. GameAudio binds itself eagerly and reads the stored settings and the strike's
    // state when it starts, so it has to come after the services that provide them.
    _context.AddInstaller(bootstrap);
    _context.AddInstaller(canvas.Canvas);
    _context.AddInstaller(_configAssets);
    // The audio objects are built within this call. They need the finished canvas, whose buttons
    // GameAudio later searches for.
    _context.AddInstaller(BuildAudio(scene, game.GetTransform(), canvas.Canvas.GetGameObject()));
}

// Kept apart from the constructor, so that the caller holds a fully wired scene before any service
// is bound or started.
void GameScene::Start() {
    _context.Run();
}

}  // namespace Volley
