#pragma once
#include <filesystem>
#include <string_view>

namespace Engine {

// Writes one whole file. The preference store writes its temporary file through
// this seam, so a test can make a write fail half way.
class IFileWriter {
public:
    virtual ~IFileWriter() = default;

    // Creates or truncates `path`, writes all of `contents` and flushes it to
    // the storage device before returning true. Returns false on any failure;
    // the caller then removes whatever part of the file exists.
    virtual bool Write(const std::filesystem::path& path, std::string_view contents) = 0;
};

}  // namespace Engine
