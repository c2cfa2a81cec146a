#pragma once
// prefs: the key/value preference store. Integers, floats and strings under
// string keys, kept in memory and, when the store has a file, mirrored to it
// on every write.
//
// File format: one JSON object whose members are the keys, in the order they
// were first written: an integer key holds a JSON integer, a float a JSON
// number with a fraction or exponent, a string a JSON string, for example
// {"LEVELINDEX": 3, "MONEY": 0}. Members of any other JSON type are ignored.
//
// Durability: a write serialises the whole store into "<file>.tmp" in the same
// folder, flushes it to the device, renames it over the file and syncs the
// folder, so a crash at any point leaves either the old file or the new one.
// Missing parent folders are created on the first write. A write that fails
// keeps the value in memory and warns on standard error.
//
// Recovery: a regular file that is not valid JSON or not a JSON object is
// renamed to "<file>.corrupt-<n>" (the first n from 1 that names no file yet),
// a warning naming both goes to standard error, and the store starts empty;
// the next write creates a fresh file. A path that is not a regular file (a
// directory, a device, ...) or a file that cannot be read is refused: the
// constructor throws and nothing is moved or written.
//
// A key holds one type: reading it as another type gives the default, with a
// warning that names the key, and leaves the stored value and every other key
// as they are. An integer too large for an int is kept exactly; reading it as
// an int clamps it, with a warning. Floats that are not finite cannot be
// stored in JSON; they are written as null and so read back as missing.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/prefs/IFileWriter.h"

namespace Engine {

class PreferenceStore final {
public:
    // In memory only: nothing is read or written. For tests and tools.
    PreferenceStore();
    // Backed by `path`, which is read now. `writer` writes the temporary file;
    // null means the real, fsync-ing writer. Throws std::runtime_error
    // "PATH: is a directory" (or what else it is, or why it cannot be read).
    explicit PreferenceStore(std::filesystem::path path, std::unique_ptr<IFileWriter> writer = nullptr);
    ~PreferenceStore();

    int GetInt(std::string_view key, int defaultValue = 0) const;
    // A stored integer outside minimum..maximum is clamped into it, with a
    // warning naming the key; the stored value itself is left alone.
    int GetIntInRange(std::string_view key, int defaultValue, int minimum, int maximum) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Each of these is one durable write of the whole store.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);

    bool HasKey(std::string_view key) const;

    // Empty for an in-memory store.
    const std::filesystem::path& Path() const { return _path; }

    // "$XDG_DATA_HOME/<application>/prefs.json", or under "$HOME/.local/share"
    // when XDG_DATA_HOME is unset or empty, or relative to the working folder
    // when neither is set.
    static std::filesystem::path DefaultPath(std::string_view applicationName);

private:
    // An integer member of the file that does not fit an int.
    struct WideInteger {
        int64_t Number = 0;
    };
    using Value = std::variant<int, float, std::string, WideInteger>;
    struct Entry {
        std::string Key;
        Value Stored;
    };

    const Entry* Find(std::string_view key) const;
    void Set(std::string_view key, Value value);
    void Read();
    void SetAside(const std::string& reason);
    void WarnAbout(std::string_view key, const std::string& problem) const;
    static std::string StoredText(const Value& stored);
    std::string Serialise() const;
    void Write();

    std::filesystem::path _path;
    std::unique_ptr<IFileWriter> _writer;
    // Insertion order is the file's member order; stores hold a handful of
    // keys, so a linear search is the fastest look-up.
    std::vector<Entry> _entries;
};

}  // namespace Engine
