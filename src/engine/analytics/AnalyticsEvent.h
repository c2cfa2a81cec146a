#pragma once
#include <string>

namespace Engine {

enum class ProgressionStatus { Start, Complete, Fail };

const char* ToString(ProgressionStatus status);

// One event as sent: a progression event (status, name, score) or a design
// event (name, value). Time is the application's unscaled time in seconds.
struct AnalyticsEvent {
    enum class Kind { Progression, Design };
    Kind EventKind = Kind::Progression;
    double Time = 0.0;
    ProgressionStatus Status = ProgressionStatus::Start;
    std::string Name;
    int Score = 0;
    float Value = 0.0f;

    bool operator==(const AnalyticsEvent&) const = default;
};

}  // namespace Engine
