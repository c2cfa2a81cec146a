#pragma once
// EngineContext: the engine services of one running game (its clock, frame
// streams, tweens, routines, physics, the level's navigation mesh, input,
// screen, UI events, fonts, debug GUI, audio, preferences, analytics). It
// owns none of them: the application, or a test's fixture, owns the services
// and names them here. A scene knows its context and its components reach
// the services through it, so two scenes with two contexts in one process
// share nothing.
//
// Get<T>() throws MissingServiceError when the context names no T: a scene
// built without a service it needs fails with a message that says which one,
// instead of reading through a null pointer. Find<T>() answers nullptr for a
// service that is optional where it is asked for (audio when headless, the
// navigation mesh between levels).
#include <stdexcept>
#include <string>
#include <tuple>

namespace Engine {

class Analytics;
class AudioDevice;
class DebugGui;
class EventSystem;
class FontAtlas;
class FrameStreams;
class Input;
class NavMesh;
class PhysicsWorld;
class PreferenceStore;
class RoutineRunner;
class Screen;
class Time;
class TweenManager;

class MissingServiceError : public std::logic_error {
public:
    explicit MissingServiceError(const std::string& service);
};

class EngineContext {
public:
    EngineContext() = default;
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // Names `service` as this context's T; nullptr forgets it.
    template <class T>
    void Set(T* service) {
        Slot(static_cast<T*>(nullptr)) = service;
    }
    // Names each of `services` under the engine type it is (a MemoryAnalytics
    // as the Analytics).
    template <class... T>
    void Provide(T&... services) {
        ((Slot(static_cast<T*>(nullptr)) = &services), ...);
    }

    template <class T>
    T* Find() const {
        return std::get<T*>(_services);
    }
    template <class T>
    bool Has() const {
        return Find<T>() != nullptr;
    }
    template <class T>
    T& Get() const {
        T* service = Find<T>();
        if (service == nullptr) {
            throw MissingServiceError(NameOf(static_cast<T*>(nullptr)));
        }
        return *service;
    }

    // Forgets `service` if it is still this context's T (a level's mesh that
    // dies after its successor was named keeps the successor).
    template <class T>
    void Forget(const T& service) {
        if (std::get<T*>(_services) == &service) {
            std::get<T*>(_services) = nullptr;
        }
    }

private:
    // The slot of each service type; a derived type finds its base's.
    Analytics*& Slot(const Analytics*) { return std::get<Analytics*>(_services); }
    AudioDevice*& Slot(const AudioDevice*) { return std::get<AudioDevice*>(_services); }
    DebugGui*& Slot(const DebugGui*) { return std::get<DebugGui*>(_services); }
    EventSystem*& Slot(const EventSystem*) { return std::get<EventSystem*>(_services); }
    FontAtlas*& Slot(const FontAtlas*) { return std::get<FontAtlas*>(_services); }
    FrameStreams*& Slot(const FrameStreams*) { return std::get<FrameStreams*>(_services); }
    Input*& Slot(const Input*) { return std::get<Input*>(_services); }
    NavMesh*& Slot(const NavMesh*) { return std::get<NavMesh*>(_services); }
    PhysicsWorld*& Slot(const PhysicsWorld*) { return std::get<PhysicsWorld*>(_services); }
    PreferenceStore*& Slot(const PreferenceStore*) { return std::get<PreferenceStore*>(_services); }
    RoutineRunner*& Slot(const RoutineRunner*) { return std::get<RoutineRunner*>(_services); }
    Screen*& Slot(const Screen*) { return std::get<Screen*>(_services); }
    Time*& Slot(const Time*) { return std::get<Time*>(_services); }
    TweenManager*& Slot(const TweenManager*) { return std::get<TweenManager*>(_services); }
    // For the message of a missing service.
    static const char* NameOf(const Analytics*) { return "Analytics"; }
    static const char* NameOf(const AudioDevice*) { return "AudioDevice"; }
    static const char* NameOf(const DebugGui*) { return "DebugGui"; }
    static const char* NameOf(const EventSystem*) { return "EventSystem"; }
    static const char* NameOf(const FontAtlas*) { return "FontAtlas"; }
    static const char* NameOf(const FrameStreams*) { return "FrameStreams"; }
    static const char* NameOf(const Input*) { return "Input"; }
    static const char* NameOf(const NavMesh*) { return "NavMesh"; }
    static const char* NameOf(const PhysicsWorld*) { return "PhysicsWorld"; }
    static const char* NameOf(const PreferenceStore*) { return "PreferenceStore"; }
    static const char* NameOf(const RoutineRunner*) { return "RoutineRunner"; }
    static const char* NameOf(const Screen*) { return "Screen"; }
    static const char* NameOf(const Time*) { return "Time"; }
    static const char* NameOf(const TweenManager*) { return "TweenManager"; }

    std::tuple<Analytics*, AudioDevice*, DebugGui*, EventSystem*, FontAtlas*, FrameStreams*, Input*, NavMesh*,
               PhysicsWorld*, PreferenceStore*, RoutineRunner*, Screen*, Time*, TweenManager*>
        _services{};
};

}  // namespace Engine
