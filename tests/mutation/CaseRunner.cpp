/*
 * Runs the program twice on a content folder with one damaged file, once to validate and once to
 * play, and judges how each run ended. Run first cuts intact catalogues down to one level and
 * moves spare levels aside, then damages the file, starts both children and puts everything back.
 * Judge turns a child's end and output into a verdict; damaged content may be rejected, but the
 * error has to name the file or one that uses it. The folder on disk is shared state, so cases in
 * one work folder must run one after another.
 */
#include "CaseRunner.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

namespace Mutation {
namespace {

const char* const ErrorPrefix = "volley: error: ";

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) {
        throw std::runtime_error(path.string() + ": cannot write");
    }
}

std::string FirstLineWith(const std::string& output, const char* marker) {
    const std::size_t at = output.find(marker);
    if (at == std::string::npos) {
        return "";
    }
    const std::size_t start = output.rfind('\n', at);
    // With the text ab, newline, cd ef, newline and the marker ef, at is 6, the newline before it
    // 2 and begin 3, so the result is cd ef. On the first line no newline comes before, and begin
    // is 0.
    const std::size_t begin = start == std::string::npos ? 0 : start + 1;
    return output.substr(begin, output.find('\n', at) - begin);
}

std::string LastLine(const std::string& output) {
    std::string text = output;
    // Trailing newlines go first, or the last line of a normal output would be empty.
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    const std::size_t start = text.rfind('\n');
    return start == std::string::npos ? text : text.substr(start + 1);
}

std::string Clipped(const std::string& line) {
    return line.size() <= 200 ? line : line.substr(0, 200) + "...";
}

// The first frame of a sanitizer's stack that is our own code: the function,
// without its parameters.
std::string OwnFrame(const std::string& output) {
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t in = line.find(" in ");
        // The path after the function must hold /src/; lines that mention libsanitizer belong to
        // the sanitizer's runtime and are passed over.
        if (line.find("    #") != 0 || in == std::string::npos ||
            line.find("/src/", in) == std::string::npos || line.find("libsanitizer") != std::string::npos) {
            continue;
        }
        std::string function = line.substr(in + 4);
        // Cut at the parameter list that follows the name, not at one inside a template argument.
        int depth = 0;
        // In Pool<void (int)>::Get(int) the first opening parenthesis is at depth 1 and is
        // skipped; the one after Get is at depth 0, so the result is Pool<void (int)>::Get.
        for (std::size_t i = 0; i < function.size(); ++i) {
            depth += function[i] == '<' ? 1 : (function[i] == '>' ? -1 : 0);
            if (function[i] == '(' && depth == 0) {
                return function.substr(0, i);
            }
        }
        return function.substr(0, function.find(' '));
    }
    return "";
}

// The sanitizers' own reports: the first line says what went wrong, the
// stack where.
std::string SanitizerReport(const std::string& output) {
    // The markers are tried in this order, so when an output holds several, the earlier marker
    // wins and not the earlier line.
    for (const char* marker : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                               "AddressSanitizer:DEADLYSIGNAL", "UndefinedBehaviorSanitizer"}) {
        std::string line = FirstLineWith(output, marker);
        if (line.empty()) {
            continue;
        }
        const std::size_t error = line.find("ERROR: ");
        if (error != std::string::npos) {
            // Skips the seven characters of ERROR: with its space, and the process number in
            // front. The next cut drops the register values. Both differ from run to run and would
            // make the same crash look different.
            line = line.substr(error + 7);
            line = line.substr(0, line.find(" (pc "));
        }
        const std::string frame = OwnFrame(output);
        return frame.empty() ? line : line + " in " + frame;
    }
    return "";
}

// "FILE: FIELD: what is wrong" names a file when FILE is a content path.
std::string NamedFile(const std::string& message) {
    // The message levels/one.json: speed: too low gives levels/one.json. A message without a colon
    // and space is taken whole, and a text with a space in it, such as cannot open a.json, is no
    // path.
    std::string file = message.substr(0, message.find(": "));
    return file.size() > 5 && file.ends_with(".json") && file.find(' ') == std::string::npos ? file : "";
}

}  // namespace

bool CaseResult::Failed() const {
    // A clean end and an error that names its file both pass: rejecting damaged content is a right
    // answer.
    for (const RunVerdict* run : {&Validate, &Game}) {
        if (run->What == RunVerdict::Kind::UnnamedError || run->What == RunVerdict::Kind::Crash ||
            run->What == RunVerdict::Kind::Hang) {
            return true;
        }
    }
    return false;
}

// Members are initialised in the order the class declares them, so _work has to be declared before
// _content and _aside, which are built from it. The content folder under work must already be
// filled when Run is called.
CaseRunner::CaseRunner(std::filesystem::path work, RunSettings settings, std::vector<std::string> spareLevels)
    : _work(std::move(work)),
      _content(_work / "content"),
      _aside(_work / "aside"),
      _settings(std::move(settings)),
      _spareLevels(std::move(spareLevels)) {}

// The order of the branches is the rule here. A timeout outranks whatever was printed, and a
// sanitizer report is looked at before signal and exit code, because a sanitizer may end the
// program with a plain exit code or, for undefined behaviour, let it run on to exit 0.
RunVerdict CaseRunner::Judge(const ChildResult& result, const std::string& file,
                             const std::vector<std::string>& users, double timeout) {
    RunVerdict verdict;
    verdict.Output = result.Output;
    verdict.Seconds = result.Seconds;
    const std::string report = SanitizerReport(result.Output);
    if (result.How == ChildResult::End::TimedOut) {
        verdict.What = RunVerdict::Kind::Hang;
        char text[64];
        std::snprintf(text, sizeof text, "no end within %.0f s", timeout);
        verdict.Summary = text;
    } else if (result.How == ChildResult::End::NotStarted) {
        verdict.What = RunVerdict::Kind::Crash;
        verdict.Summary = "did not start: " + Clipped(LastLine(result.Output));
    } else if (!report.empty()) {
        verdict.What = RunVerdict::Kind::Crash;
        verdict.Summary = report.size() <= 400 ? report : report.substr(0, 400) + "...";
    } else if (result.How == ChildResult::End::Signalled) {
        verdict.What = RunVerdict::Kind::Crash;
        verdict.Summary = "signal " + std::to_string(result.Signal) + " (" + strsignal(result.Signal) + ")";
        const std::string last = LastLine(result.Output);
        if (!last.empty()) {
            verdict.Summary += " after: " + Clipped(last);
        }
    } else if (result.ExitCode == 0) {
        verdict.What = RunVerdict::Kind::Clean;
        verdict.Summary = "exit 0";
    } else if (result.ExitCode != 1) {
        verdict.What = RunVerdict::Kind::Crash;
        verdict.Summary = "exit " + std::to_string(result.ExitCode) + ": " + Clipped(LastLine(result.Output));
    } else {
        // Exit 1: every error names a file, and one of them the changed file.
        std::istringstream lines(result.Output);
        std::string line;
        std::string unnamed;
        std::string first;
        bool namesChanged = false;
        while (std::getline(lines, line)) {
            if (!line.starts_with(ErrorPrefix)) {
                continue;
            }
            const std::string message = line.substr(std::strlen(ErrorPrefix));
            if (first.empty()) {
                first = line;
            }
            const std::string named = NamedFile(message);
            // One error without a file is enough to fail the run, even when others name theirs;
            // the first is kept for the summary.
            if (named.empty() && unnamed.empty()) {
                unnamed = line;
            }
            // A file that uses the changed one is where its damage shows
            // (a level whose squad lists a unit that lost its unit component).
            namesChanged = namesChanged || message.find(file) != std::string::npos ||
                           std::find(users.begin(), users.end(), named) != users.end();
        }
        // Say units/a.json is damaged and levels/b.json uses it. An error that starts with
        // levels/b.json passes as NamedError; if the only error starts with levels/c.json and does
        // not mention units/a.json, the last UnnamedError branch is taken.
        if (first.empty()) {
            verdict.What = RunVerdict::Kind::UnnamedError;
            verdict.Summary = "exit 1 without an error line: " + Clipped(LastLine(result.Output));
        } else if (!unnamed.empty()) {
            verdict.What = RunVerdict::Kind::UnnamedError;
            verdict.Summary = Clipped(unnamed);
        } else if (!namesChanged) {
            verdict.What = RunVerdict::Kind::UnnamedError;
            verdict.Summary = "names neither the file nor one that uses it: " + Clipped(first);
        } else {
            verdict.What = RunVerdict::Kind::NamedError;
            verdict.Summary = Clipped(first);
        }
    }
    return verdict;
}

namespace {

// The level catalogues of a content folder, the catalogue of catalogues'
// order first: relative path -> text.
std::vector<std::pair<std::string, std::string>> Catalogues(const std::filesystem::path& content) {
    std::vector<std::pair<std::string, std::string>> catalogues;
    std::vector<std::string> order;
    std::map<std::string, std::string> texts;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty walk instead of an
    // exception.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content, error)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") {
            continue;
        }
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string body = text.str();
        // A cheap test before parsing. LevelsCatalog is also the beginning of
        // LevelsCatalogsCatalog, so one search finds both types.
        if (body.find("LevelsCatalog") == std::string::npos) {
            continue;
        }
        const nlohmann::json document = nlohmann::json::parse(body, nullptr, false);
        if (!document.is_object() || !document.contains("type")) {
            continue;
        }
        const std::string name = std::filesystem::relative(entry.path(), content).generic_string();
        if (document["type"] == "LevelsCatalogsCatalog" && document.contains("_catalogs") &&
            document["_catalogs"].is_array()) {
            for (const auto& item : document["_catalogs"]) {
                if (item.is_string()) {
                    order.push_back(item.get<std::string>());
                }
            }
        } else if (document["type"] == "LevelsCatalog") {
            texts[name] = body;
        }
    }
    for (const std::string& name : order) {
        // A listed name without a catalogue is passed over. Erasing makes a name listed twice
        // count once, and catalogues that no list names are left out, so they are never narrowed.
        auto text = texts.find(name);
        if (text != texts.end()) {
            catalogues.emplace_back(name, text->second);
            texts.erase(text);
        }
    }
    return catalogues;
}

}  // namespace

// Returns the replaced catalogues with their old texts, which Run writes back at the end. level
// goes in as an index into the first catalogue's levels and comes out as 0 once that catalogue is
// narrowed; kept collects the level paths that must stay in place.
std::vector<std::pair<std::filesystem::path, std::string>> CaseRunner::NarrowCatalogues(
    const ContentMutation& mutation, const std::vector<std::string>& users, int& level,
    std::set<std::string>& kept) const {
    std::vector<std::pair<std::filesystem::path, std::string>> saved;
    const auto catalogues = Catalogues(_content);
    // The first catalogue's kept level: another catalogue with no level that
    // uses the changed file keeps it too, and validate plays it only once.
    nlohmann::json firstKept;
    for (size_t c = 0; c < catalogues.size(); ++c) {
        // A damaged catalogue is checked whole, as damaged.
        if (catalogues[c].first == mutation.File) {
            continue;
        }
        const nlohmann::json document = nlohmann::json::parse(catalogues[c].second, nullptr, false);
        if (!document.contains("_levels") || !document["_levels"].is_array() || document["_levels"].empty()) {
            continue;
        }
        const nlohmann::json& levels = document["_levels"];
        nlohmann::json keep = levels.front();
        // With five levels and level 7 the clamp gives 4, the last one. If the first catalogue is
        // itself the damaged one, this step is skipped: level stays as it is and later catalogues
        // fall back to their own first level.
        if (c == 0) {
            // The level that the game plays, first in its catalogue now.
            keep =
                levels[static_cast<size_t>(std::clamp<int>(level, 0, static_cast<int>(levels.size()) - 1))];
            level = 0;
            firstKept = keep;
        } else {
            if (firstKept.is_string()) {
                keep = firstKept;
            }
            // An entry that is or uses the changed file beats the level shared with the first
            // catalogue; the first such entry is taken.
            for (const auto& entry : levels) {
                if (entry.is_string() &&
                    (entry == mutation.File ||
                     std::find(users.begin(), users.end(), entry.get<std::string>()) != users.end())) {
                    keep = entry;
                    break;
                }
            }
        }
        if (keep.is_string()) {
            kept.insert(keep.get<std::string>());
        }
        nlohmann::json narrowed = document;
        narrowed["_levels"] = nlohmann::json::array({keep});
        saved.emplace_back(_content / catalogues[c].first, catalogues[c].second);
        WriteFile(_content / catalogues[c].first, narrowed.dump(2) + "\n");
    }
    return saved;
}

// Returns just the files it moved, so Run can move exactly those back. It needs the finished set
// from NarrowCatalogues, or levels still listed could vanish.
std::vector<std::string> CaseRunner::SetAsideLevels(const ContentMutation& mutation,
                                                    const std::vector<std::string>& users,
                                                    const std::set<std::string>& kept) const {
    std::vector<std::string> aside;
    for (const std::string& spare : _spareLevels) {
        // A damaged catalogue, or a file whose damage names a level, keeps
        // what it names: its path shows in the damaged text.
        if (kept.count(spare) != 0 || spare == mutation.File ||
            mutation.Text.find(spare) != std::string::npos ||
            std::find(users.begin(), users.end(), spare) != users.end() ||
            !std::filesystem::is_regular_file(_content / spare)) {
            continue;
        }
        // A rename does not create folders, so the place in aside needs its parents first.
        std::filesystem::create_directories((_aside / spare).parent_path());
        std::filesystem::rename(_content / spare, _aside / spare);
        aside.push_back(spare);
    }
    return aside;
}

CaseResult CaseRunner::Run(const ContentMutation& mutation, const std::string& original,
                           const std::vector<std::string>& users, int level) const {
    // Each catalogue keeps one level, one that is or uses the changed file
    // where there is one: the check and the play stay as sharp, and a case
    // no longer costs more with every level shipped. The levels left out
    // are moved aside: checking or reading them again in every case would
    // find the same undamaged files, and cost more than the case itself.
    std::set<std::string> kept;
    // Both steps read or move intact files, so they come before the damage. level is a copy here
    // and changes to the index that fits the narrowed catalogue.
    const auto narrowed = NarrowCatalogues(mutation, users, level, kept);
    const std::vector<std::string> aside = SetAsideLevels(mutation, users, kept);
    const std::filesystem::path target = _content / mutation.File;
    if (mutation.Removed) {
        std::filesystem::remove(target);
    } else {
        WriteFile(target, mutation.Text);
    }
    CaseResult result;
    const double timeout = _settings.Limits.TimeoutSeconds;
    const std::string program = _settings.Program.string();
    result.Validate =
        Judge(RunChild({program, "validate", _content.string()}, _settings.Environment, _settings.Limits),
              mutation.File, users, timeout);

    // A fresh player on the level that uses the file.
    const std::filesystem::path prefs = _work / "prefs.json";
    const std::filesystem::path analytics = _work / "analytics.jsonl";
    // Written anew for each case, so progress saved by an earlier game does not shift the level.
    WriteFile(prefs, "{\"LEVELINDEX\": " + std::to_string(level) + "}\n");
    std::filesystem::remove(analytics);
    std::vector<std::string> game = {program,
                                     "--headless",
                                     "--autoplay",
                                     "--levels",
                                     "1",
                                     "--seed",
                                     std::to_string(_settings.GameSeed),
                                     "--content",
                                     _content.string(),
                                     "--prefs",
                                     prefs.string(),
                                     "--analytics",
                                     analytics.string()};
    if (_settings.Frames > 0) {
        game.insert(game.end(), {"--frames", std::to_string(_settings.Frames)});
    }
    result.Game =
        Judge(RunChild(game, _settings.Environment, _settings.Limits), mutation.File, users, timeout);
    // The damaged file is never among the narrowed or moved ones, so the three restoring steps do
    // not undo each other.
    WriteFile(target, original);
    for (const auto& [file, text] : narrowed) {
        WriteFile(file, text);
    }
    for (const std::string& file : aside) {
        std::filesystem::rename(_aside / file, _content / file);
    }
    return result;
}

}  // namespace Mutation
