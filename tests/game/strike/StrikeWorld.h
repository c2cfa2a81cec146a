/*
 * Assembles the strike in two passes. Member initialisers create scene objects and the services
 * that refer to them; the constructor then builds the level, rig, missile and buttons, binds the
 * services and injects the controller last. A test fills the armies, starts the turn and runs
 * frames, reading the outcome through small accessors. The parts share one application clock and
 * one container, so the destructor disposes the container and puts the clock back.
 */
#pragma once
// A small battlefield on the real frame loop with the whole strike
// controller: a flat ground with a collider, a level built by the builder
// with its three points, two armies of one-unit squads, the camera rig, the
// missile, the buttons, scripted touch input and every service the
// controller is injected with.
#include <memory>
#include <vector>

#include "economy/UnitCostsNavigatorService.h"
#include "economy/UnitCostsNavigatorUI.h"
#include "economy/UnitsBalanceService.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "explosions/ExplosionImpactService.h"
#include "explosions/ExplosionImpactServiceConfig.h"
#include "explosions/ExplosionPresenterService.h"
#include "explosions/ExplosionPresenterServiceConfig.h"
#include "explosions/ExplosionService.h"
#include "framework/camera/CameraPresenter.h"
#include "framework/input/InputService.h"
#include "game/strike/StrikeDriver.h"
#include "game/units/UnitsTestWorld.h"
#include "levels/LevelEnvironment.h"
#include "levels/LevelPoints.h"
#include "levels/LevelProvider.h"
#include "levels/LevelUnits.h"
#include "levels/LevelsCatalog.h"
#include "levels/LevelsCatalogsCatalog.h"
#include "progress/GameStorage.h"
#include "progress/LevelResultService.h"
#include "progress/LevelStorage.h"
#include "screens/FriendlyFireUI.h"
#include "screens/WinscreenUI.h"
#include "strike/CameraService.h"
#include "strike/Missile.h"
#include "strike/MissileService.h"
#include "strike/MovementControll.h"
#include "strike/SlowDownEffector.h"
#include "strike/TimeShifter.h"
#include "units/UnitsWaypoint.h"

namespace StrikeTest {

using Engine::Vector3;

inline constexpr float ExplosionRadius = 3.0f;
inline constexpr float MoveSpeed = 10.0f;
inline constexpr float FastMoveSpeed = 20.0f;
inline const Engine::Vector2 PitchClamp{-60.0f, 10.0f};
// The level has no walkable surface: the flight volume is the spawn point
// (0, 10, -10) widened by 20 m, up to 30 m.
inline constexpr float FlightMargin = 20.0f;
// Counted from the spawn point's height and not from the ground: 10 + 20 gives the 30 m.
inline constexpr float FlightCeiling = 20.0f;

// App, Services and AddUnit come from the base, which is constructed before the members here and
// destroyed after them. Many members are built from others, so their declaration order is their
// construction order and must keep a service below whatever it is given.
struct StrikeWorld : UnitsTest::World {
    StrikeWorld() {
        // The cast is unchecked and holds only while the application runs on the headless
        // platform.
        static_cast<Engine::HeadlessPlatform&>(App.Platform()).SetScript(&Script);
        Engine::Scene& scene = App.GetScene();
        Engine::GameObject& ground = scene.CreateGameObject("Ground");
        // The box is 1 m thick, so a centre at -0.5 puts its top at y = 0, the height the units
        // and the missile tests count from.
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<Engine::BoxCollider>().SetSize({60.0f, 1.0f, 60.0f});

        // The catalogs are empty until here and must list the level before BuildLevel runs further
        // down.
        Catalog._levels = {&LevelTemplate};
        Catalogs._catalogs = {&Catalog};
        Services.BindInstance<Volley::LevelProvider>(Provider);
        Services.BindInstance<Volley::LevelBuilder>(Builder);
        // The provider is bound before the builder is injected, and the level is built before the
        // armies are attached, because CurrentLevel is dereferenced for that.
        Builder.Inject(Services);
        Builder.BuildLevel();
        Builder.CurrentLevel()->SetLevelUnits(Enemy, Player);

        // These three calls set Camera, Missiles and FightStarter, which are null until then and
        // are dereferenced by the bindings and by SetFightStarter below.
        BuildRig(scene);
        BuildMissile(scene);
        BuildButtons(scene);
        // One instance is bound under both its class and its interface, so a request for either
        // gets the same input service.
        Services.BindInstance<Gantry::InputService, Gantry::IInputService>(Input);
        // Follows SetScript at the top, so the platform already has the scripted source when the
        // input service starts.
        Input.Initialize();
        Services.BindInstance<CameraServiceT>(*Camera);
        Services.BindInstance<Volley::UnitCostsNavigatorService>(Navigator);
        Services.BindInstance<Volley::ExplosionService>(Explosions);
        Services.BindInstance<Volley::SlowDownEffector>(SlowDown);
        Services.BindInstance<Volley::MissileService>(*Missiles);
        Services.BindInstance<Volley::UnitsBalanceService>(Balance);
        Services.BindInstance<Volley::LevelResultService>(Result);
        Services.BindInstance<Volley::FriendlyFireUI>(*FriendlyFire);
        Strike = &scene.CreateGameObject("Strike").AddComponent<Volley::MovementControll>();
        Strike->SetEditorValues(MoveSpeed, FastMoveSpeed, {90.0f, 90.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 5.0f,
                                PitchClamp);
        Strike->SetFightStarter(*FightStarter);
        Strike->SetBattlefieldVolume({FlightMargin, FlightCeiling});
        // Comes last: by now the services are bound and the editor values, the buttons and the
        // flight volume are set on the controller.
        Strike->Inject(Services);
    }
    ~StrikeWorld() {
        // The container disposes what it holds (the input service) while it still exists.
        Services.Dispose();
        // A test may end with the scale or the step changed. Both are restored in the destructor
        // body, where Shifter and the base's App still exist.
        App.GetTime().SetTimeScale(1.0f);
        App.GetTime().SetFixedDelta(Shifter.StartFixedDeltaTime());
    }

    using CameraServiceT = Volley::CameraService;

    // One squad per unit; each unit stands on its own spot, which is also its fight point.
    std::vector<Volley::MilitantUnit*> Fill(Volley::LevelUnits& army, const std::vector<Vector3>& spots,
                                            int power = 10, float walkSpeed = 3.0f) {
        std::vector<Volley::MilitantUnit*> units;
        std::vector<Volley::UnitsSquad::Data> squads;
        for (const Vector3& spot : spots) {
            // Configs holds pointers, so adding another config never moves the earlier ones that
            // units were created with, and they last as long as this world's members.
            Configs.push_back(
                std::make_unique<Volley::UnitConfig>(walkSpeed, 6.0f, 0.2f, 2.0f, 1, power, false));
            Volley::MilitantUnit& unit = AddUnit(spot, 0.0f, *Configs.back());
            auto& collider = unit.GetGameObject().AddComponent<Engine::CapsuleCollider>();
            collider.SetRadius(0.4f);
            collider.SetHeight(1.8f);
            // A height of 1.8 m centred at 0.9 m makes the capsule stand on the unit's origin,
            // from 0 to 1.8 m.
            collider.SetCenter({0.0f, 0.9f, 0.0f});
            units.push_back(&unit);
            Engine::GameObject& point = App.GetScene().CreateGameObject("Point");
            point.GetTransform().SetPosition(spot);
            Volley::UnitsSquad::Data data;
            data.Units.emplace_back(&unit);
            // The route is this single waypoint, and the fight point below is taken from the same
            // list.
            data.Points = {&point.AddComponent<Volley::UnitsWaypoint>()};
            data.FightPoint = data.Points.front();
            squads.push_back(std::move(data));
        }
        army.SetSquads(std::move(squads));
        // The order follows the spots, so units[i] stands on spots[i].
        return units;
    }

    // Fills both armies, then starts them and the turn.
    void Start(const std::vector<Vector3>& enemySpots, const std::vector<Vector3>& playerSpots,
               int enemyPower = 10, int playerPower = 10) {
        Fill(Enemy, enemySpots, enemyPower);
        Fill(Player, playerSpots, playerPower);
        Start();
    }
    // Starts both armies and the turn; counts the finish callbacks.
    void Start() {
        // The armies must have their squads by now: a test that uses this overload calls Fill for
        // both sides first. The turn starts only after both are initialised.
        Enemy.Init();
        Player.Init();
        // Counting the calls, instead of setting a flag, lets a test tell one finish from a
        // repeated one.
        Strike->StartControll([this] { ++Finished; });
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            App.RunFrame();
        }
    }
    // The condition is checked before each frame and once more after the last, so one that already
    // holds runs no frame, and a limit of 0 still checks it once.
    bool FrameUntil(const std::function<bool()>& done, int frames) {
        return StrikeTest::RunUntil(App, done, frames);
    }
    Volley::MovementControll::State State() const { return Strike->CurrentState(); }
    // Both buttons are children of the starter object, so its own active flag covers the two of
    // them.
    bool ButtonsShown() const { return FightStarter->GetGameObject().ActiveSelf(); }
    // The rig carries position and yaw, while its child, the eye, carries the pitch; a test that
    // wants the view direction needs both.
    Engine::Transform& Rig() { return Camera->GetTransform(); }
    Engine::Transform& Eye() { return Camera->Camera().GetTransform(); }
    // The name must be one of the children that LevelTemplate creates, such as "MissileSpawn" or
    // "Scenery", because the result of Find is dereferenced directly.
    Engine::Transform& Points(const char* name) { return *Builder.CurrentLevel()->GetTransform().Find(name); }
    // The saturation the scenery is drawn with (1 until first set).
    float Saturation() {
        // The scenery starts on the default material, which is not asked for a saturation; the
        // value is read only once the renderer has a material of its own.
        auto* renderer = Points("Scenery").GetGameObject().GetComponent<Engine::MeshRenderer>();
        return renderer->HasOwnMaterial() ? renderer->GetMaterial().GetFloat("_Saturation") : 1.0f;
    }

    // Instantiating this template runs the function, which builds the level in code under the
    // given parent. The child names matter, as Points looks them up.
    Engine::FunctionTemplate LevelTemplate{
        "Level", [](Engine::Scene& scene, Engine::Transform* parent) -> Engine::GameObject& {
            auto& root = scene.CreateGameObject("Level", parent);
            root.AddComponent<Volley::Level>();
            auto& points = root.AddComponent<Volley::LevelPoints>();
            // Creates a named child of the level root and returns its transform, so that
            // LevelPoints and a lookup by name reach the same object.
            auto point = [&](const char* name, Vector3 position, Vector3 euler) {
                auto& object = scene.CreateGameObject(name, &root.GetTransform());
                object.GetTransform().SetPositionAndRotation(position, Engine::Math::Euler(euler));
                return &object.GetTransform();
            };
            // 45 degrees down from 10 m up and 10 m back: the line meets the ground at the origin.
            points.MissileSpawn = point("MissileSpawn", {0.0f, 10.0f, -10.0f}, {45.0f, 0.0f, 0.0f});
            points.StartCamera = point("StartCamera", {0.0f, 15.0f, -20.0f}, {30.0f, 0.0f, 0.0f});
            points.FightCamera = point("FightCamera", {0.0f, 12.0f, -15.0f}, {35.0f, 0.0f, 0.0f});
            auto& scenery = scene.CreateGameObject("Scenery", &root.GetTransform());
            scenery.AddComponent<Volley::LevelEnvironment>();
            // This is the renderer that Saturation reads, so the colour drain is observed on it.
            scenery.AddComponent<Engine::MeshRenderer>(Engine::Mesh::Box(), Engine::Material::Default());
            return root;
        }};
    Volley::LevelsCatalog Catalog;
    Volley::LevelsCatalogsCatalog Catalogs;
    Volley::GameStorage& Storage =
        App.GetScene().CreateGameObject("Storage").AddComponent<Volley::GameStorage>();
    // Storage, Levels, CatalogProvider and Provider form a chain in which a later one takes
    // earlier ones, so these lines cannot be reordered freely.
    Volley::LevelStorage Levels{Storage};
    Volley::LevelCatalogProvider CatalogProvider{Catalogs, Levels};
    Volley::LevelProvider Provider{CatalogProvider, Levels};
    Volley::LevelBuilder& Builder =
        App.GetScene().CreateGameObject("Builder").AddComponent<Volley::LevelBuilder>();
    Volley::LevelUnits& Enemy = App.GetScene().CreateGameObject("Enemy").AddComponent<Volley::LevelUnits>();
    Volley::LevelUnits& Player = App.GetScene().CreateGameObject("Player").AddComponent<Volley::LevelUnits>();
    std::vector<std::unique_ptr<Volley::UnitConfig>> Configs;

    Engine::ScriptedInputSource Script;
    Gantry::InputService Input{App.Context()};
    // The pointers from here to Winscreen must stay above Screens. BuildScreens fills three of
    // them during member initialisation, and a nullptr initialiser that ran afterwards would wipe
    // what it stored.
    Volley::CameraService* Camera = nullptr;
    Volley::MissileService* Missiles = nullptr;
    Volley::FightStarterUI* FightStarter = nullptr;
    Volley::FriendlyFireUI* FriendlyFire = nullptr;
    Volley::UnitCostsNavigatorUI* NavigatorUI = nullptr;
    Volley::WinscreenUI* Winscreen = nullptr;
    Volley::ExplosionImpactServiceConfig ImpactConfig;
    Volley::ExplosionPresenterServiceConfig PresenterConfig;
    Volley::ExplosionImpactService Impact{ImpactConfig, App.Physics()};
    Volley::ExplosionPresenterService Presenter{PresenterConfig, App.GetScene()};
    Volley::ExplosionService Explosions{Impact, Presenter};
    Volley::TimeShifter Shifter{App.GetTime()};
    // Takes the builder and not a level, since no level exists until the constructor body calls
    // BuildLevel.
    Volley::SlowDownEffector SlowDown{Shifter, Builder, App.Tweens()};
    Volley::UnitsBalanceService Balance{Builder, App.Streams()};
    // Built before the services that refer to them.
    bool Screens = (BuildScreens(), true);
    Volley::UnitCostsNavigatorService Navigator{*NavigatorUI, Builder};
    Volley::LevelResultService Result{*Winscreen};
    Volley::MovementControll* Strike = nullptr;
    // How many times the controller has called the finish callback passed in Start.
    int Finished = 0;

private:
    // Runs in the middle of member initialisation, through the comma expression that sets Screens.
    // It may use App and the pointers above, but none of the members declared after Screens.
    void BuildScreens() {
        Engine::Scene& scene = App.GetScene();
        NavigatorUI = &scene.CreateGameObject("Banners").AddComponent<Volley::UnitCostsNavigatorUI>();
        // The strike never shows the win screen (the game flow does), so it stays unbuilt and asleep.
        Engine::GameObject& winscreen = scene.CreateGameObject("Winscreen");
        // Switched off before the component is added, so the component is not woken by being
        // added. The notice below is handled the other way round.
        winscreen.SetActive(false);
        Winscreen = &winscreen.AddComponent<Volley::WinscreenUI>();
        Engine::GameObject& notice = scene.CreateGameObject("FriendlyFire");
        FriendlyFire = &notice.AddComponent<Volley::FriendlyFireUI>();
        notice.SetActive(false);
    }
    void BuildRig(Engine::Scene& scene) {
        Engine::GameObject& rig = scene.CreateGameObject("Rig");
        rig.AddComponent<Gantry::CameraPresenter>();
        Camera = &rig.AddComponent<Volley::CameraService>();
        // Parented to the rig, so the camera moves and turns with it and adds its own local pitch.
        Engine::GameObject& eye = scene.CreateGameObject("Eye", &rig.GetTransform());
        eye.AddComponent<Engine::Camera>().SetMainTag(true);
    }
    void BuildMissile(Engine::Scene& scene) {
        Missiles = &scene.CreateGameObject("MissileService").AddComponent<Volley::MissileService>();
        Engine::GameObject& body = scene.CreateGameObject("Missile");
        body.SetLayer(Volley::Missile::Layer);
        // A kinematic body is not moved by gravity or forces, so the missile stays where Spawn and
        // Move put it.
        body.AddComponent<Engine::Rigidbody>().SetKinematic(true);
        // The ground test relies on this radius: it places the centre 0.1 m up and expects a
        // contact.
        body.AddComponent<Engine::SphereCollider>().SetRadius(0.3f);
        auto& missile = body.AddComponent<Volley::Missile>();
        // The zero point is only a filler, because GetExplosionData returns the point it is asked
        // about together with the other three values.
        missile.SetExplosionData({{0.0f, 0.0f, 0.0f}, ExplosionRadius, 10.0f, 0.5f});
        Missiles->SetMissile(missile);
        // The missile starts hidden, and a test has to call Spawn before moves are reported as
        // collisions.
        body.SetActive(false);
    }
    void BuildButtons(Engine::Scene& scene) {
        Engine::GameObject& starter = scene.CreateGameObject("FightStarter");
        // The names "Fight" and "Fire" are the strings that Click searches for under the starter,
        // so they must match.
        auto& fight = scene.CreateGameObject("Fight", &starter.GetTransform()).AddComponent<Engine::Button>();
        auto& fire = scene.CreateGameObject("Fire", &starter.GetTransform()).AddComponent<Engine::Button>();
        FightStarter = &starter.AddComponent<Volley::FightStarterUI>();
        FightStarter->SetButtons(fight, fire);
        // Hidden at first, so ButtonsShown is false until something activates the starter.
        starter.SetActive(false);
    }
};

}  // namespace StrikeTest
