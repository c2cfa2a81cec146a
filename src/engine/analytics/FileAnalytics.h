#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/analytics/Analytics.h"

namespace Engine {

// Appends one JSON object per line; each line is flushed as it is written so
// nothing is lost when the game is killed.
class FileAnalytics final : public Analytics {
public:
    // Creates missing folders. Throws std::runtime_error "PATH: is a
    // directory" (or what else it is), or when the file cannot be opened for
    // appending: a run whose events would be lost does not start.
    FileAnalytics(const std::filesystem::path& path, Clock clock);
    bool IsOpen() const { return _stream.is_open(); }

    static std::string ToJsonLine(const AnalyticsEvent& event);

protected:
    void Send(const AnalyticsEvent& event) override;

private:
    std::ofstream _stream;
};

}  // namespace Engine
