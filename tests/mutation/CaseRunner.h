#pragma once
// Runs one mutation: writes the damaged file into a working copy of the
// content, checks it with `volley validate`, plays the level that uses it
// headless, puts the file back, and judges both runs.
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ChildProcess.h"
#include "ContentMutator.h"

namespace Mutation {

// How one run of the program ended, as the test sees it.
struct RunVerdict {
    enum class Kind { Clean, NamedError, UnnamedError, Crash, Hang };
    Kind What = Kind::Clean;
    std::string Summary;  // "exit 0", "signal 11 (Segmentation fault)", the first error line, ...
    std::string Output;   // what the program printed
    double Seconds = 0.0;
};

struct CaseResult {
    RunVerdict Validate;
    RunVerdict Game;
    bool Failed() const;
};

struct RunSettings {
    std::filesystem::path Program;  // the volley binary
    // 0 plays the level to its end: a level that is never decided, or whose
    // result is never left, then shows as a hang.
    int Frames = 0;
    uint64_t GameSeed = 1;
    ChildLimits Limits;
    std::vector<std::string> Environment;
};

class CaseRunner {
public:
    // `work` holds a copy of the content in `work/content`, made by the caller.
    // `spareLevels` are levels that no file but the level catalogues names
    // (ContentGraph::CatalogueOnlyLevels): a case sets aside those that its
    // narrowed catalogues leave out, unless the damaged file is one, uses one
    // or names one, so that neither program reads levels that it never plays
    // and that the damage cannot reach.
    CaseRunner(std::filesystem::path work, RunSettings settings, std::vector<std::string> spareLevels = {});

    const std::filesystem::path& ContentFolder() const { return _content; }

    // Plays level `level` (an index into the first catalogue) after the
    // check. `users` are the files that name the changed one, directly or not.
    CaseResult Run(const ContentMutation& mutation, const std::string& original,
                   const std::vector<std::string>& users, int level) const;

    // What a program that ended this way did. An error must name a file, and
    // one error the changed file or a file that uses it.
    static RunVerdict Judge(const ChildResult& result, const std::string& file,
                            const std::vector<std::string>& users, double timeout);

private:
    // Writes each level catalogue of the working copy, but the damaged one,
    // down to one level and returns the files with their texts to put back;
    // `level`, an index into the first catalogue, follows its level there.
    // `kept` receives the levels that the narrowed catalogues keep.
    std::vector<std::pair<std::filesystem::path, std::string>> NarrowCatalogues(
        const ContentMutation& mutation, const std::vector<std::string>& users, int& level,
        std::set<std::string>& kept) const;
    // Moves the spare levels that this case can do without out of the
    // working copy and returns them, to be put back.
    std::vector<std::string> SetAsideLevels(const ContentMutation& mutation,
                                            const std::vector<std::string>& users,
                                            const std::set<std::string>& kept) const;

    std::filesystem::path _work;
    std::filesystem::path _content;
    std::filesystem::path _aside;
    RunSettings _settings;
    std::vector<std::string> _spareLevels;
};

}  // namespace Mutation
