#pragma once
// A fresh, empty folder of its own in the temporary directory, made with
// mkdtemp so two runs of the same test (two build trees, two clones, the dev
// and sanitizer suites side by side) never share one; removed when dropped.
#include <stdlib.h>

#include <cerrno>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Testing {

class ScratchFolder {
public:
    // `prefix` names the folder for whoever looks into the temporary
    // directory; characters other than letters, digits and '-' become '-'.
    explicit ScratchFolder(std::string prefix) {
        for (char& c : prefix) {
            const bool plain =
                (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
            c = plain ? c : '-';
        }
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
        }
        _path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

}  // namespace Testing
