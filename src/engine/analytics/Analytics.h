#pragma once
// Analytics: the SDK's interface (progression and design events) with two
// sinks: JSON lines appended to a file, and memory for tests.
//   {"time": 1.5, "kind": "progression", "status": "Start", "name": "Level 0", "score": 0}
//   {"time": 9.0, "kind": "design", "name": "Levels:Duration:0", "value": 7.5}
#include <functional>
#include <string>

#include "engine/analytics/AnalyticsEvent.h"

namespace Engine {

class Analytics {
public:
    using Clock = std::function<double()>;

    explicit Analytics(Clock clock) : _clock(std::move(clock)) {}
    virtual ~Analytics() = default;

    void ProgressionEvent(ProgressionStatus status, const std::string& name, int score);
    void DesignEvent(const std::string& name, float value);

protected:
    virtual void Send(const AnalyticsEvent& event) = 0;

private:
    Clock _clock;
};

}  // namespace Engine
