#pragma once
// Resumes routines once per frame, after the every-update streams.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/rx/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {

// Lets the starter stop a routine early. Dropping it leaves the routine running.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<bool> stopped) : _stopped(std::move(stopped)) {}
    void Stop() const {
        if (_stopped) {
            *_stopped = true;
        }
    }
    // A subscription that stops the routine when disposed, for composites.
    Subscription ToSubscription() const;

private:
    std::shared_ptr<bool> _stopped;
};

class RoutineRunner {
public:
    explicit RoutineRunner(const Time& time) : _time(time) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine up to its first wait.
    RoutineHandle Start(Component& owner, Routine routine);
    void Update();
    std::size_t RunningCount() const { return _entries.size(); }

    const Time& GetTime() const { return _time; }

private:
    struct Entry {
        Routine::Handle Handle;
        Ref<Component> Owner;
        unsigned Deactivations;
        std::shared_ptr<bool> Stopped;
    };

    // Resumes once; false when the entry is finished or must stop.
    bool Step(Entry& entry);
    static void Finish(Entry& entry);

    const Time& _time;
    std::vector<Entry> _entries;
    std::vector<Entry> _started;  // started during Update: first resumed next frame
    bool _updating = false;
};

// Starts a routine on the current runner.
RoutineHandle StartRoutine(Component& owner, Routine routine);

}  // namespace Engine
