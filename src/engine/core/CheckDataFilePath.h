#pragma once
#include <filesystem>

namespace Engine {

// A file the game keeps for the player (preferences, analytics) must be a
// regular file, or be missing in a place where it can be created. Anything
// else (a directory, a device, a named pipe, a socket, a symbolic link to
// nothing) is refused before anything is read, moved or written, so a typo
// such as `--prefs ~` can never move or fill a folder. Throws
// std::runtime_error "PATH: is a directory" (or what else it is).
void CheckDataFilePath(const std::filesystem::path& path);

}  // namespace Engine
