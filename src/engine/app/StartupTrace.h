#pragma once
// StartupTrace: when the environment holds VOLLEY_STARTUP_TRACE=1, each mark
// of the program's start-up writes a line to standard error,
//   volley: startup: first present 142.6 ms (cpu 98.1 ms)
// the milliseconds since the process started (before the dynamic loader
// ran), so that the time to the first frame can be read off a real run, and
// the processor time all its threads used so far (the work, which a busy
// machine does not stretch).
// The kernel gives the process's start in clock ticks (10 ms), truncated:
// the times read at most one tick late, never early. Without the variable
// every mark does nothing.
#include <chrono>
#include <iosfwd>
#include <string_view>

namespace Engine {

class StartupTrace {
public:
    // Off: marks write nothing.
    StartupTrace() = default;
    // Writes every mark to `out` (which outlives the trace).
    explicit StartupTrace(std::ostream& out);
    // On, to standard error, when VOLLEY_STARTUP_TRACE is 1; otherwise off.
    static StartupTrace FromEnvironment();

    bool Enabled() const { return _out != nullptr; }
    // Writes "volley: startup: NAME MS ms (cpu MS ms)"; each name is the caller's to give once.
    void Mark(std::string_view name);
    // Milliseconds from the process's start to now.
    double Elapsed() const;

private:
    std::ostream* _out = nullptr;
    std::chrono::steady_clock::time_point _processStart;
};

}  // namespace Engine
