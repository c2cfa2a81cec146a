/*
 * Decides from file status and access rights whether a path may hold a data file, without opening
 * or changing anything. CheckDataFilePath looks at the path itself first and then through a
 * symbolic link; a missing path goes to CheckCreatable, which walks up to the nearest existing
 * folder. Refusals leave through Refuse, with the path in front.
 */
#include "engine/core/CheckDataFilePath.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Engine {

namespace {

namespace fs = std::filesystem;

const char* WhatItIs(fs::file_type type) {
    switch (type) {
        case fs::file_type::directory:
            return "is a directory";
        case fs::file_type::block:
            return "is a block device";
        case fs::file_type::character:
            return "is a character device";
        case fs::file_type::fifo:
            return "is a named pipe";
        case fs::file_type::socket:
            return "is a socket";
        default:
            return "is not a regular file";
    }
}

[[noreturn]] void Refuse(const fs::path& path, const std::string& what) {
    throw std::runtime_error(path.string() + ": " + what);
}

// The nearest folder that exists must be a folder we may create entries in.
void CheckCreatable(const fs::path& path) {
    // Made absolute so that a bare file name gets the current folder as its parent.
    fs::path ancestor = fs::absolute(path).parent_path();
    std::error_code error;
    for (;;) {
        fs::file_status status = fs::status(ancestor, error);
        // Tested before the error code, which may be set for a missing path too.
        if (status.type() != fs::file_type::not_found) {
            if (error) {
                Refuse(path, "cannot be created (" + error.message() + ")");
            }
            if (status.type() != fs::file_type::directory) {
                Refuse(path, "cannot be created: " + ancestor.string() + " is not a directory");
            }
            // Creating an entry takes both write and search permission on the folder.
            if (::access(ancestor.c_str(), W_OK | X_OK) != 0) {
                Refuse(path, "cannot be created in " + ancestor.string() + " (" + std::strerror(errno) + ")");
            }
            return;
        }
        // The parent of the root is the root itself, so without this the walk would not end.
        if (!ancestor.has_relative_path()) {
            return;
        }
        ancestor = ancestor.parent_path();
    }
}

}  // namespace

void CheckDataFilePath(const fs::path& path) {
    std::error_code error;
    // Does not follow a link, so a link to nothing is told apart from a missing file.
    fs::file_status link = fs::symlink_status(path, error);
    if (link.type() == fs::file_type::not_found) {
        CheckCreatable(path);
        return;
    }
    if (error) {
        Refuse(path, "cannot be read (" + error.message() + ")");
    }
    fs::file_status target = fs::status(path, error);
    if (target.type() == fs::file_type::not_found) {
        // Writing would replace the link itself with a file.
        Refuse(path, "is a symbolic link to nothing");
    }
    if (error) {
        Refuse(path, "cannot be read (" + error.message() + ")");
    }
    if (target.type() != fs::file_type::regular) {
        Refuse(path, WhatItIs(target.type()));
    }
}

}  // namespace Engine
