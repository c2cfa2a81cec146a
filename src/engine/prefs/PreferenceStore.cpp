/*
 * Keeps preferences as an ordered list of typed entries in memory, mirrored to a JSON file. The
 * constructor taking a path reads the file once; getters then answer from memory, while each
 * change rewrites the whole file before returning. Writing goes to a temporary file that is
 * renamed over the real one, so an interrupted write leaves the old file whole. A file that cannot
 * be parsed is renamed out of the way and the store starts empty, whereas one that cannot be read
 * throws. Failed writes only warn, and the change stays in memory.
 */
#include "engine/prefs/PreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/core/CheckDataFilePath.h"
#include "engine/prefs/DurableFileWriter.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;

// Appends the file's bytes to `text`; on failure returns false with the reason.
bool ReadWholeFile(const fs::path& path, std::string& text, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    char buffer[4096];
    for (;;) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            // A signal interrupted the read before any data came; trying again loses nothing.
            if (errno == EINTR) {
                continue;
            }
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (count == 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return true;
}

// The folder entry of a rename is only durable once the folder is synced.
void SyncFolder(const fs::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder. Failure is
    // ignored, as the rename has already happened.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The float's shortest decimal form as a double, so the file says 0.1 and not
// 0.10000000149011612, and reading it back gives the same float.
double AsWrittenDouble(float value) {
    char digits[32];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    // The plainly widened float is the fallback if no digits can be made.
    double result = value;
    if (ec == std::errc{}) {
        std::from_chars(digits, end, result);
    }
    return result;
}

void Warn(const std::string& message) {
    std::cerr << "prefs: warning: " << message << '\n';
}

}  // namespace

PreferenceStore::PreferenceStore() = default;

PreferenceStore::PreferenceStore(std::filesystem::path path, std::unique_ptr<IFileWriter> writer)
    : _path(std::move(path)), _writer(std::move(writer)) {
    if (!_writer) {
        // Passing no writer selects the real one.
        _writer = std::make_unique<DurableFileWriter>();
    }
    Read();
}

PreferenceStore::~PreferenceStore() = default;

// The pointer refers into the entry list, so it holds only until the next Set or DeleteKey.
const PreferenceStore::Entry* PreferenceStore::Find(std::string_view key) const {
    for (const Entry& entry : _entries) {
        if (entry.Key == key) {
            return &entry;
        }
    }
    return nullptr;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    return GetIntInRange(key, defaultValue, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

// A missing key gives the default silently, a value that is no integer gives it with a warning,
// and a number out of range is clamped with a warning. A stored 150 asked for in 0 to 100 returns
// 100. The default itself is not checked against the range, and the stored value is left as it is.
int PreferenceStore::GetIntInRange(std::string_view key, int defaultValue, int minimum, int maximum) const {
    const Entry* entry = Find(key);
    if (entry == nullptr) {
        return defaultValue;
    }
    // Wide enough for both integer kinds, so a stored 3000000000 is compared before it is narrowed
    // to int.
    int64_t number = 0;
    if (const int* value = std::get_if<int>(&entry->Stored)) {
        number = *value;
    } else if (const WideInteger* wide = std::get_if<WideInteger>(&entry->Stored)) {
        number = wide->Number;
    } else {
        WarnAbout(key,
                  StoredText(entry->Stored) + " is not an integer; using " + std::to_string(defaultValue));
        return defaultValue;
    }
    if (number < minimum || number > maximum) {
        const int clamped = number < minimum ? minimum : maximum;
        WarnAbout(key, std::to_string(number) + " is out of range (" + std::to_string(minimum) + " to " +
                           std::to_string(maximum) + "); using " + std::to_string(clamped));
        return clamped;
    }
    return static_cast<int>(number);
}

// An integer too wide for int is rounded to the nearest float. Unlike the integer getters, this
// one gives the default for other types without a warning.
float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const Entry* entry = Find(key);
    if (entry != nullptr) {
        if (const WideInteger* wide = std::get_if<WideInteger>(&entry->Stored)) {
            return static_cast<float>(wide->Number);
        }
    }
    const float* value = entry != nullptr ? std::get_if<float>(&entry->Stored) : nullptr;
    return value != nullptr ? *value : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Entry* entry = Find(key);
    const std::string* value = entry != nullptr ? std::get_if<std::string>(&entry->Stored) : nullptr;
    return value != nullptr ? *value : std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

void PreferenceStore::Set(std::string_view key, Value value) {
    auto found = std::find_if(_entries.begin(), _entries.end(),
                              [key](const Entry& entry) { return entry.Key == key; });
    if (found != _entries.end()) {
        // Replacing in place keeps the key's position, so the file's order stays stable.
        found->Stored = std::move(value);
    } else {
        _entries.push_back(Entry{std::string(key), std::move(value)});
    }
    Write();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    std::erase_if(_entries, [key](const Entry& entry) { return entry.Key == key; });
    Write();
}

void PreferenceStore::Read() {
    CheckDataFilePath(_path);
    std::error_code error;
    if (!fs::exists(_path, error)) {
        return;
    }
    std::string text;
    std::string readError;
    if (!ReadWholeFile(_path, text, readError)) {
        // Not the same as a broken file: it may be fine once readable again.
        throw std::runtime_error(_path.string() + ": cannot be read (" + readError + ")");
    }
    // With exceptions turned off, a syntax error yields a discarded document, tested next.
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        SetAside("is not valid JSON");
        return;
    }
    if (!document.is_object()) {
        SetAside("is not a JSON object");
        return;
    }
    for (const auto& [key, member] : document.items()) {
        // An unsigned value above INT64_MAX would change its value as int64_t, so it takes the
        // float branch below: 18446744073709551615 becomes about 1.8e19.
        const bool beyondInt64 =
            member.is_number_unsigned() && member.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX);
        if (member.is_number_integer() && !beyondInt64) {
            const int64_t number = member.get<int64_t>();
            if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
                _entries.push_back(Entry{key, static_cast<int>(number)});
            } else {
                // Keeping the wide number, say 3000000000, lets a later Write put it back exactly
                // instead of a clamped one.
                _entries.push_back(Entry{key, WideInteger{number}});
            }
        } else if (member.is_number()) {
            _entries.push_back(Entry{key, static_cast<float>(member.get<double>())});
        } else if (member.is_string()) {
            _entries.push_back(Entry{key, member.get<std::string>()});
        }
    }
}

// The stored value as the file spells it, for warnings.
std::string PreferenceStore::StoredText(const Value& stored) {
    if (const float* number = std::get_if<float>(&stored)) {
        char digits[32];
        auto [end, ec] = std::to_chars(digits, digits + sizeof digits, *number);
        return ec == std::errc{} ? std::string(digits, end) : std::string("a number");
    }
    if (const std::string* text = std::get_if<std::string>(&stored)) {
        // Dumping as JSON adds the quotes and escapes, and replaces invalid UTF-8 rather than
        // throwing.
        return nlohmann::json(*text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return "an integer";
}

void PreferenceStore::WarnAbout(std::string_view key, const std::string& problem) const {
    Warn((_path.empty() ? std::string() : _path.string() + ": ") + std::string(key) + ": " + problem);
}

void PreferenceStore::SetAside(const std::string& reason) {
    fs::path aside;
    std::error_code error;
    // Takes the first free number, so earlier copies are kept: with .corrupt-1 present the file
    // becomes .corrupt-2.
    for (int n = 1;; ++n) {
        aside = _path;
        aside += ".corrupt-" + std::to_string(n);
        // The link itself is examined, so a dangling symlink also counts as taken; the rename
        // would otherwise replace it.
        if (!fs::exists(fs::symlink_status(aside, error))) {
            break;
        }
    }
    fs::rename(_path, aside, error);
    if (error) {
        Warn(_path.string() + " " + reason + " and could not be renamed to " + aside.string() + " (" +
             error.message() + "); using the defaults");
        return;
    }
    Warn(_path.string() + " " + reason + "; kept it as " + aside.string() + " and using the defaults");
}

std::string PreferenceStore::Serialise() const {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    for (const Entry& entry : _entries) {
        // Indexing creates the member as null, at the end of the document, until a value is
        // assigned.
        auto& member = document[entry.Key];
        if (const int* integer = std::get_if<int>(&entry.Stored)) {
            member = *integer;
        } else if (const float* number = std::get_if<float>(&entry.Stored)) {
            // JSON has no infinity or NaN. The member stays null, which Read skips, so after a
            // reload the getter returns its default.
            if (std::isfinite(*number)) {
                member = AsWrittenDouble(*number);
            }
        } else if (const WideInteger* wide = std::get_if<WideInteger>(&entry.Stored)) {
            member = wide->Number;
        } else {
            member = std::get<std::string>(entry.Stored);
        }
    }
    // Invalid UTF-8 in a string is replaced rather than failing the write.
    return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

void PreferenceStore::Write() {
    // A store without a path lives in memory only.
    if (_path.empty()) {
        return;
    }
    std::error_code error;
    fs::path folder = _path.parent_path();
    if (!folder.empty()) {
        fs::create_directories(folder, error);
        if (error) {
            Warn("cannot create " + folder.string() + " (" + error.message() +
                 "); the change is kept in memory only");
            return;
        }
    }
    // The temporary file sits beside the real one because a rename replaces its target in one step
    // only within a file system.
    fs::path temporary = _path;
    temporary += ".tmp";
    bool written = false;
    try {
        written = _writer->Write(temporary, Serialise());
    } catch (...) {
        fs::remove(temporary, error);
        throw;
    }
    if (!written) {
        fs::remove(temporary, error);
        Warn("cannot write " + temporary.string() + "; the change is kept in memory only");
        return;
    }
    fs::rename(temporary, _path, error);
    if (error) {
        // A separate code keeps the clean-up from overwriting the rename's error, which the
        // warning reports.
        std::error_code ignored;
        fs::remove(temporary, ignored);
        Warn("cannot replace " + _path.string() + " (" + error.message() +
             "); the change is kept in memory only");
        return;
    }
    SyncFolder(folder);
}

// XDG_DATA_HOME wins when set and not empty, then HOME. With only HOME=/home/user, the name demo
// gives /home/user/.local/share/demo/prefs.json. With neither, the path is relative to the current
// folder.
std::filesystem::path PreferenceStore::DefaultPath(std::string_view applicationName) {
    fs::path base;
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome != nullptr && *dataHome != '\0') {
        base = dataHome;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = fs::path(home) / ".local" / "share";
    }
    return base / applicationName / "prefs.json";
}

}  // namespace Engine
