/*
 * A worker thread fills a map with one result per JSON file, and the loading side takes entries
 * out of it. No lock guards the map: Take and Waiting join the worker before they touch it. A
 * failed read is kept as an exception pointer, so it surfaces from Take on the caller's thread.
 */
#include "engine/content/ContentPrefetch.h"

#include <system_error>

#include "engine/content/detail/ContentFile.h"

namespace Engine {

struct ContentPrefetch::Result {
    detail::ContentFile Content;
    std::exception_ptr Failure;
};

// _worker is the last member, so _root and _files already exist when the thread that uses them
// starts.
ContentPrefetch::ContentPrefetch(std::filesystem::path root)
    : _root(std::move(root)), _worker([this] { ReadAll(); }) {}

ContentPrefetch::~ContentPrefetch() {
    Wait();
}

void ContentPrefetch::ReadAll() {
    // A folder that cannot be walked leaves the rest to the database, which
    // then reads each file itself and reports what is wrong.
    std::error_code error;
    std::filesystem::recursive_directory_iterator it(_root, error);
    for (const std::filesystem::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
        const std::filesystem::path& path = it->path();
        if (path.extension() != ".json" || !it->is_regular_file(error)) {
            continue;
        }
        const std::string file = path.lexically_relative(_root).generic_string();
        auto result = std::make_unique<Result>();
        try {
            result->Content = detail::ReadContentFile(_root, file);
        } catch (...) {
            result->Failure = std::current_exception();
        }
        _files.emplace(file, std::move(result));
    }
}

void ContentPrefetch::Wait() {
    if (_worker.joinable()) {
        _worker.join();
    }
}

bool ContentPrefetch::Take(const std::string& file, detail::ContentFile& into) {
    Wait();
    auto found = _files.find(file);
    if (found == _files.end()) {
        return false;
    }
    // The entry leaves the map before a failure is rethrown, so an error is handed over once too
    // and a second Take returns false.
    std::unique_ptr<Result> result = std::move(found->second);
    _files.erase(found);
    if (result->Failure) {
        std::rethrow_exception(result->Failure);
    }
    into = std::move(result->Content);
    return true;
}

std::size_t ContentPrefetch::Waiting() {
    Wait();
    return _files.size();
}

}  // namespace Engine
