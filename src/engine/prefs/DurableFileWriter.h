#pragma once
#include "engine/prefs/IFileWriter.h"

namespace Engine {

// The real writer: write(2) until done, then fsync(2) before close.
class DurableFileWriter final : public IFileWriter {
public:
    bool Write(const std::filesystem::path& path, std::string_view contents) override;
};

}  // namespace Engine
