/*
 * Overwrites a file through POSIX calls and reports success only once the bytes are written,
 * synced and the descriptor closed.
 */
#include "engine/prefs/DurableFileWriter.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace Engine {

bool DurableFileWriter::Write(const std::filesystem::path& path, std::string_view contents) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const char* data = contents.data();
    std::size_t left = contents.size();
    bool ok = true;
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            ok = false;
            break;
        }
        // A write may take fewer bytes than asked, so the next one continues after those taken.
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    ok = ok && ::fsync(fd) == 0;
    // Closing comes first so that it happens even after a failure.
    ok = ::close(fd) == 0 && ok;
    return ok;
}

}  // namespace Engine
