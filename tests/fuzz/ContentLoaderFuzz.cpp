// content_fuzz: libFuzzer's inputs as the text of one content file, loaded
// and built the way `volley validate` does it. A content error is the loader
// doing its job; anything else (a crash, a sanitizer report, an escaped
// exception, a hang) is a finding. VOLLEY_FUZZ_FILE names the file that the
// inputs replace (default levels/open_field.json); the other files stay the
// shipped ones, so references resolve. README.md says how to run it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/content/detail/ContentFile.h"
#include "engine/scene/Scene.h"
#include "flow/GameContent.h"

namespace {

namespace fs = std::filesystem;

struct FuzzContent {
    fs::path Folder;
    std::string File;
    Engine::ComponentRegistry Components;
    Engine::AssetRegistry Assets;
};

FuzzContent* Content = nullptr;

void RemoveFolder() {
    if (Content != nullptr) {
        std::error_code ignored;
        fs::remove_all(Content->Folder, ignored);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Content = new FuzzContent;
    const char* file = std::getenv("VOLLEY_FUZZ_FILE");
    Content->File = file != nullptr && *file != '\0' ? file : "levels/open_field.json";
    std::string pattern = (fs::temp_directory_path() / "volley-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("content_fuzz: mkdtemp");
        std::exit(2);
    }
    Content->Folder = pattern;
    fs::copy(VOLLEY_CONTENT_DIR, Content->Folder, fs::copy_options::recursive);
    std::atexit(RemoveFolder);
    if (!fs::is_regular_file(Content->Folder / Content->File)) {
        std::fprintf(stderr, "content_fuzz: no content file %s\n", Content->File.c_str());
        std::exit(2);
    }
    Volley::RegisterGameContent(Content->Components, Content->Assets);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const fs::path target = Content->Folder / Content->File;
    std::ofstream(target, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // A fresh database per input: it keeps what it loaded, errors included.
    Engine::AssetDatabase database(Content->Folder, Content->Components, Content->Assets);
    try {
        const Engine::detail::ContentFile file =
            Engine::detail::ReadContentFile(Content->Folder, Content->File);
        if (file.FileKind == Engine::detail::ContentFile::Kind::Template) {
            // Built asleep, as validate builds it: every field set, every
            // reference resolved, no game code run.
            Engine::Scene scene;
            Engine::GameObject& holder = scene.CreateGameObject("Fuzz");
            holder.SetActive(false);
            scene.Instantiate(database.LoadTemplate(Content->File), &holder.GetTransform());
        } else {
            database.LoadAsset(Content->File);
        }
    } catch (const Engine::ContentError&) {
    }
    return 0;
}
