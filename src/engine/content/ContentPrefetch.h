#pragma once
// ContentPrefetch: reads and parses every JSON file under a content folder on
// a worker thread, while the program does other things (opens its window),
// so that loading content later finds the files parsed. An AssetDatabase
// given one (UsePrefetch) takes each file's result from it instead of
// reading the file: the same document, or the same error for a file that
// cannot be read or parsed, so loading goes exactly as it would without it.
// It only reads: which files load, in which order, and every check made on
// them stay the database's.
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unordered_map>

namespace Engine {

namespace detail {
struct ContentFile;
}

class ContentPrefetch {
public:
    // Starts reading every "*.json" under `root`.
    explicit ContentPrefetch(std::filesystem::path root);
    ~ContentPrefetch();
    ContentPrefetch(const ContentPrefetch&) = delete;
    ContentPrefetch& operator=(const ContentPrefetch&) = delete;

    const std::filesystem::path& Root() const { return _root; }
    // Waits for the worker, then hands over `file` (relative to the root,
    // '/' separators) once: true with `into` filled, false when it was not
    // read here or was taken already. Throws what reading it threw.
    bool Take(const std::string& file, detail::ContentFile& into);
    // Files read and not taken yet (after the worker finished).
    std::size_t Waiting();

private:
    struct Result;
    void ReadAll();
    void Wait();

    std::filesystem::path _root;
    std::unordered_map<std::string, std::unique_ptr<Result>> _files;
    std::thread _worker;
};

}  // namespace Engine
