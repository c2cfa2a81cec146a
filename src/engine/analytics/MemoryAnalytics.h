/*
 * Stores a copy of each sent event in a vector for reading back.
 */
#pragma once
#include <vector>

#include "engine/analytics/Analytics.h"

namespace Engine {

// Keeps every event in order; for tests.
class MemoryAnalytics final : public Analytics {
public:
    // The default clock stamps 0, so whole events compare equal without regard to time.
    explicit MemoryAnalytics(Clock clock = [] { return 0.0; }) : Analytics(std::move(clock)) {}
    const std::vector<AnalyticsEvent>& Events() const { return _events; }
    void Clear() { _events.clear(); }

protected:
    void Send(const AnalyticsEvent& event) override { _events.push_back(event); }

private:
    std::vector<AnalyticsEvent> _events;
};

}  // namespace Engine
