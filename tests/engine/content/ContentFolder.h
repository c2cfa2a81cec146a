/*
 * Writes content files into a scratch folder named after the running test, so tests with different
 * names do not share files. The path is taken from the scratch folder at construction, which is
 * why that member is declared first.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ScratchFolder.h"

namespace ContentTesting {

// A fresh folder of content files for one test, removed afterwards.
class ContentFolder {
public:
    ContentFolder() : _scratch(ScratchName()), _path(_scratch.Path()) {}
    ContentFolder(const ContentFolder&) = delete;
    ContentFolder& operator=(const ContentFolder&) = delete;

    void Write(const std::string& file, const std::string& text) const {
        std::filesystem::path full = _path / file;
        // Lets a name such as "units/rifleman.json" create its subfolder.
        std::filesystem::create_directories(full.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk when
        // Write returns.
        std::ofstream(full, std::ios::binary) << text;
    }

    const std::filesystem::path& Path() const { return _path; }

private:
    static std::string ScratchName() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        if (info == nullptr) {
            return "volley-content";
        }
        return "volley-content-" + std::string(info->test_suite_name()) + "-" + info->name();
    }

    Testing::ScratchFolder _scratch;
    std::filesystem::path _path;
};

}  // namespace ContentTesting
