/*
 * Turns progression and design calls into timestamped events and hands each to the sink's Send.
 * The file sink formats the event as JSON and appends it to a stream opened once, in its
 * constructor. A failure to open throws there, so Send has no error to report for it.
 */
#include "engine/analytics/Analytics.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/CheckDataFilePath.h"

#include "engine/analytics/FileAnalytics.h"

namespace Engine {

const char* ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Start";
}

void Analytics::ProgressionEvent(ProgressionStatus status, const std::string& name, int score) {
    AnalyticsEvent event;
    event.EventKind = AnalyticsEvent::Kind::Progression;
    // The clock must be callable: an empty std::function throws here.
    event.Time = _clock();
    event.Status = status;
    event.Name = name;
    event.Score = score;
    Send(event);
}

void Analytics::DesignEvent(const std::string& name, float value) {
    AnalyticsEvent event;
    event.EventKind = AnalyticsEvent::Kind::Design;
    event.Time = _clock();
    event.Name = name;
    event.Value = value;
    Send(event);
}

FileAnalytics::FileAnalytics(const std::filesystem::path& path, Clock clock) : Analytics(std::move(clock)) {
    // Comes before the folders are made, so a rejected path leaves none behind.
    CheckDataFilePath(path);
    std::error_code error;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            throw std::runtime_error(path.string() + ": cannot be created (" + error.message() + ")");
        }
    }
    // Cleared so that the message can't quote an older call's error; if it stays 0, the reason is
    // left out.
    errno = 0;
    _stream.open(path, std::ios::app);
    if (!_stream.is_open()) {
        const int reason = errno;
        throw std::runtime_error(
            path.string() + ": cannot be opened for writing" +
            (reason != 0 ? " (" + std::string(std::strerror(reason)) + ")" : std::string()));
    }
}

// The ordered type writes keys in the order they are assigned. A float is widened to double, so
// 0.1f is written as 0.10000000149011612.
std::string FileAnalytics::ToJsonLine(const AnalyticsEvent& event) {
    nlohmann::ordered_json line;
    line["time"] = event.Time;
    if (event.EventKind == AnalyticsEvent::Kind::Progression) {
        line["kind"] = "progression";
        line["status"] = ToString(event.Status);
        line["name"] = event.Name;
        line["score"] = event.Score;
    } else {
        line["kind"] = "design";
        line["name"] = event.Name;
        line["value"] = event.Value;
    }
    // Without an indent argument the result is one line, with line breaks in names escaped. Names
    // must be valid UTF-8, or dump throws.
    return line.dump();
}

void FileAnalytics::Send(const AnalyticsEvent& event) {
    if (_stream.is_open()) {
        _stream << ToJsonLine(event) << '\n';
        _stream.flush();
    }
}

}  // namespace Engine
