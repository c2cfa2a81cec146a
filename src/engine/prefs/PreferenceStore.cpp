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
#include <system_error>
#include <utility>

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
        _writer = std::make_unique<DurableFileWriter>();
    }
    Read();
}

PreferenceStore::~PreferenceStore() = default;

const PreferenceStore::Entry* PreferenceStore::Find(std::string_view key) const {
    for (const Entry& entry : _entries) {
        if (entry.Key == key) {
            return &entry;
        }
    }
    return nullptr;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const Entry* entry = Find(key);
    const int* value = entry != nullptr ? std::get_if<int>(&entry->Stored) : nullptr;
    return value != nullptr ? *value : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const Entry* entry = Find(key);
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
    std::error_code error;
    fs::file_status status = fs::status(_path, error);
    if (status.type() == fs::file_type::not_found) {
        return;
    }
    std::string text;
    std::string readError;
    if (error) {
        SetAside("cannot be read (" + error.message() + ")");
        return;
    }
    if (!ReadWholeFile(_path, text, readError)) {
        SetAside("cannot be read (" + readError + ")");
        return;
    }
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
        if (member.is_number_integer()) {
            double number = member.get<double>();
            if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
                _entries.push_back(Entry{key, static_cast<int>(member.get<int64_t>())});
            } else {
                _entries.push_back(Entry{key, static_cast<float>(number)});
            }
        } else if (member.is_number_float()) {
            _entries.push_back(Entry{key, static_cast<float>(member.get<double>())});
        } else if (member.is_string()) {
            _entries.push_back(Entry{key, member.get<std::string>()});
        }
    }
}

void PreferenceStore::SetAside(const std::string& reason) {
    fs::path aside;
    std::error_code error;
    for (int n = 1;; ++n) {
        aside = _path;
        aside += ".corrupt-" + std::to_string(n);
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
        auto& member = document[entry.Key];
        if (const int* integer = std::get_if<int>(&entry.Stored)) {
            member = *integer;
        } else if (const float* number = std::get_if<float>(&entry.Stored)) {
            if (std::isfinite(*number)) {
                member = AsWrittenDouble(*number);
            }
        } else {
            member = std::get<std::string>(entry.Stored);
        }
    }
    // Invalid UTF-8 in a string is replaced rather than failing the write.
    return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

void PreferenceStore::Write() {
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
        std::error_code ignored;
        fs::remove(temporary, ignored);
        Warn("cannot replace " + _path.string() + " (" + error.message() +
             "); the change is kept in memory only");
        return;
    }
    SyncFolder(folder);
}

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
