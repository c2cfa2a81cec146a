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
    FileAnalytics(const std::filesystem::path& path, Clock clock);
    bool IsOpen() const { return _stream.is_open(); }

    static std::string ToJsonLine(const AnalyticsEvent& event);

protected:
    void Send(const AnalyticsEvent& event) override;

private:
    std::ofstream _stream;
};

}  // namespace Engine
