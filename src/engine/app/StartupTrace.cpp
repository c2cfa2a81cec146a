#include "engine/app/StartupTrace.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace Engine {
namespace {

// How long ago the process started, read from the kernel's record of it
// (clock ticks since boot, the clock that counts suspend too); zero when it
// cannot be read.
std::chrono::nanoseconds SinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return {};
    }
    // The command name in parentheses may hold spaces; the fields after it
    // start with the third, the state. The start time is the 22nd.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) {
        return {};
    }
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    for (int index = 3; index < 22 && fields >> field; ++index) {
    }
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) {
        return {};
    }
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    timespec now{};
    if (ticksPerSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return {};
    }
    const long double startSeconds = static_cast<long double>(startTicks) / ticksPerSecond;
    const long double nowSeconds = now.tv_sec + now.tv_nsec * 1e-9L;
    const long double since = nowSeconds - startSeconds;
    return since > 0 ? std::chrono::nanoseconds(static_cast<long long>(since * 1e9L))
                     : std::chrono::nanoseconds{};
}

// Processor time of every thread of the process so far: beside the wall
// time, it shows the work done, whatever else the machine runs.
double ProcessorMilliseconds() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) {
        return 0.0;
    }
    auto milliseconds = [](const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec * 1e-3; };
    return milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
}

}  // namespace

StartupTrace::StartupTrace(std::ostream& out)
    : _out(&out),
      _processStart(std::chrono::steady_clock::now() -
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(SinceProcessStart())) {}

StartupTrace StartupTrace::FromEnvironment() {
    const char* value = std::getenv("VOLLEY_STARTUP_TRACE");
    if (value != nullptr && std::strcmp(value, "1") == 0) {
        return StartupTrace(std::cerr);
    }
    return {};
}

double StartupTrace::Elapsed() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _processStart)
        .count();
}

void StartupTrace::Mark(std::string_view name) {
    if (_out == nullptr) {
        return;
    }
    char times[64];
    std::snprintf(times, sizeof times, "%.1f ms (cpu %.1f ms)", Elapsed(), ProcessorMilliseconds());
    *_out << "volley: startup: " << name << ' ' << times << '\n' << std::flush;
}

}  // namespace Engine
