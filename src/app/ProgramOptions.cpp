/*
 * Works out where preferences, analytics and content live by default, trying environment variables
 * first and fixed fallbacks second.
 */
#include "app/ProgramOptions.h"

#include <cstdlib>

#include "engine/prefs/PreferenceStore.h"

namespace Volley {
namespace {

// Only an absolute value counts: "state" or an empty string is passed over for the fallback under
// HOME. Without HOME the result is relative to the working directory.
std::filesystem::path XdgDir(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value == '/') {
        return value;
    }
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : ".") / fallback;
}

}  // namespace

std::filesystem::path DefaultPrefsPath() {
    return Engine::PreferenceStore::DefaultPath("volley");
}

std::filesystem::path DefaultAnalyticsPath() {
    return XdgDir("XDG_STATE_HOME", ".local/state") / "volley" / "analytics.jsonl";
}

std::filesystem::path DefaultContentPath() {
    if (const char* content = std::getenv("VOLLEY_CONTENT"); content != nullptr && *content != '\0') {
        return content;
    }
    return VOLLEY_CONTENT_DIR;
}

}  // namespace Volley
