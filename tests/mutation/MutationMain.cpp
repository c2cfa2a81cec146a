// content_mutation: damages the shipped content one file at a time, in
// thousands of deterministic ways, and checks that `volley validate` and the
// game itself meet every case with an error naming the file or by playing on:
// never a signal, a sanitizer report, a hang, or an error that names no file.
//
//   content_mutation                         the whole run (--cases cases, seed 1)
//   content_mutation --shard 2/4             the second quarter of it
//   content_mutation --first 1234 --count 1 --verbose --keep
//                                            one case again, its output, its files
// VOLLEY_MUTATION_SEED and VOLLEY_MUTATION_CASES override the seed and the
// number of cases. Exit status 0 when every case passed, 1 otherwise.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "CaseRunner.h"
#include "ContentGraph.h"
#include "ContentMutator.h"

namespace fs = std::filesystem;

namespace {

// Keys are paths relative to the folder with forward slashes, such as "levels/a.json", the form in
// which content files refer to each other. The sorted map makes the file order independent of the
// order in which the directory is walked, so a seed and case number mean the same damage on
// another machine. Files without the .json extension are left out here, though main still copies
// them into the working folder.
std::map<std::string, std::string> ReadContent(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        if (item.is_regular_file() && item.path().extension() == ".json") {
            std::ifstream in(item.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            files[item.path().lexically_relative(folder).generic_string()] = text.str();
        }
    }
    return files;
}

uint64_t FromEnvironment(const char* name, uint64_t fallback) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset; std::stoull would throw on an empty string.
    if (value == nullptr || *value == '\0') {
        return fallback;
    }
    return std::stoull(value);
}

// Lower-case words mark the outcomes that pass, capitals the ones that fail a case, so failures
// stand out in the printed lines. The switch has no default, which lets a compiler warn when a new
// kind has no word here.
const char* KindName(Mutation::RunVerdict::Kind kind) {
    switch (kind) {
        case Mutation::RunVerdict::Kind::Clean:
            return "ran";
        case Mutation::RunVerdict::Kind::NamedError:
            return "refused";
        case Mutation::RunVerdict::Kind::UnnamedError:
            return "UNNAMED ERROR";
        case Mutation::RunVerdict::Kind::Crash:
            return "CRASH";
        case Mutation::RunVerdict::Kind::Hang:
            return "HANG";
    }
    return "?";
}

// Addresses, sizes and positions differ from case to case of one fault.
std::string ClassOf(const Mutation::RunVerdict& verdict) {
    // A passing verdict is reduced to its word alone, so a case where only one program fails is
    // grouped by that failure and not by what the other one printed.
    if (verdict.What == Mutation::RunVerdict::Kind::Clean ||
        verdict.What == Mutation::RunVerdict::Kind::NamedError) {
        return KindName(verdict.What);
    }
    std::string summary = verdict.Summary;
    // Hexadecimal addresses go before the plain digits below: once 0x7ffe had become NxNffe, this
    // pattern would no longer find it.
    summary = std::regex_replace(summary, std::regex("0x[0-9a-f]+"), "ADDR");
    // A mangled type name becomes the bare one: N6Volley4TankE turns into Tank. This too has to
    // see the length digits before they are replaced.
    summary = std::regex_replace(summary, std::regex("N[0-9]+Volley[0-9]+([A-Za-z]+)E"), "$1");
    summary = std::regex_replace(summary, std::regex("error: [A-Za-z]+: the level template"),
                                 "error: NAME: the level template");
    // The working folder's random suffix would make the same fault read differently in two runs.
    // The match runs on to the next space or colon, so it also swallows the file's path below that
    // folder.
    summary = std::regex_replace(summary, std::regex("/[^ :]*/volley-mutation-[^ :]*"), "DIR");
    // From here on each run of digits is a single N, so line numbers, sizes and process ids no
    // longer split a class.
    summary = std::regex_replace(summary, std::regex("[0-9]+"), "N");
    summary = std::regex_replace(summary, std::regex("x{20,}|(a/){10,}a?"), "LONG");
    // Relies on the digits being gone already: ==7==ERROR has become ==N==ERROR by now and ends as
    // ERROR.
    summary = std::regex_replace(summary, std::regex("==N=="), "");
    return std::string(KindName(verdict.What)) + ": " + summary.substr(0, 240);
}

// Walks back from the end, counting newlines, until it has met one more than the lines wanted,
// because the newline that closes the output counts as well. With "a\nb\nc\n" and 2 lines it stops
// at the third newline from the end and returns b and c. Shorter output is returned whole. Each
// line is indented and cut to 300 characters.
std::string Tail(const std::string& output, std::size_t lines) {
    std::size_t at = output.size();
    for (std::size_t seen = 0; at > 0 && seen <= lines; --at) {
        seen += output[at - 1] == '\n' ? 1 : 0;
        // Leaving before the loop's own decrement keeps the position just after the newline, so
        // the tail starts with a full line.
        if (seen > lines) {
            break;
        }
    }
    std::string tail = output.substr(at);
    std::string indented;
    std::istringstream in(tail);
    std::string line;
    while (std::getline(in, line)) {
        indented += "      | " + line.substr(0, 300) + "\n";
    }
    return indented;
}

// What main gathers for failures whose verdicts read alike after ClassOf. The first case's number
// is kept because it is enough, with the seed, to run one example again; the two maps count the
// damage kinds and the files that led here.
struct FailureClass {
    int Count = 0;
    uint64_t FirstCase = 0;
    std::string FirstMutation;
    std::map<std::string, int> Kinds;
    std::map<std::string, int> Files;
};

// Joins the counts in the map's alphabetical order: 3 of "bad number" and 1 of "truncation" give
// "bad number 3, truncation 1".
std::string Counted(const std::map<std::string, int>& counts) {
    std::string text;
    for (const auto& [name, count] : counts) {
        text += (text.empty() ? "" : ", ") + name + " " + std::to_string(count);
    }
    return text;
}

}  // namespace

// Settles the range of cases, prepares a private copy of the content, runs the cases one after
// another and sums them up. Status 2 is returned when the shard, the content folder or the working
// folder is unusable, which keeps such a run apart from status 1, a case that failed.
int main(int argc, char** argv) {
    // The environment is read before the options are parsed, so these values serve as defaults
    // that an option on the command line overwrites.
    uint64_t seed = FromEnvironment("VOLLEY_MUTATION_SEED", 1);
    uint64_t cases = FromEnvironment("VOLLEY_MUTATION_CASES", VOLLEY_MUTATION_CASES);
    uint64_t first = 0;
    // Optional, so that leaving out --count differs from asking for 0 cases.
    std::optional<uint64_t> count;
    std::string shard;
    Mutation::RunSettings settings;
    settings.Program = VOLLEY_BINARY;
    settings.Frames = VOLLEY_MUTATION_FRAMES;
    settings.Limits.TimeoutSeconds = VOLLEY_MUTATION_TIMEOUT;
    fs::path content = VOLLEY_CONTENT_DIR;
    bool verbose = false;
    bool keep = false;
    bool list = false;

    CLI::App cli{
        "Damages the shipped content in many deterministic ways and checks how validate and the game meet it",
        "content_mutation"};
    cli.add_option("--seed", seed, "Seed of the mutations (default $VOLLEY_MUTATION_SEED or 1)");
    cli.add_option("--cases", cases,
                   "Cases in the whole run (default $VOLLEY_MUTATION_CASES or the build's own)");
    cli.add_option("--first", first, "First case to run");
    cli.add_option("--count", count, "Cases to run from the first (default: to the end of the run)");
    cli.add_option("--shard", shard, "K/N: run the K-th of N equal parts of the cases");
    cli.add_option("--frames", settings.Frames, "Frames of the game per case; 0 plays the level to its end")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--timeout", settings.Limits.TimeoutSeconds, "Seconds each run of the program may take")
        ->check(CLI::PositiveNumber);
    cli.add_option("--volley", settings.Program, "The program under test");
    cli.add_option("--content", content, "The content to damage");
    cli.add_flag("--verbose", verbose, "Print every case and the output of failing runs in full");
    cli.add_flag("--keep", keep, "Keep the working folder, the last case's file damaged");
    cli.add_flag("--list", list, "Only print what each case would change");
    CLI11_PARSE(cli, argc, argv);

    uint64_t begin = first;
    // The range is half open: --first 1234 --count 1 gives 1234 up to but not including 1235. With
    // a count, --cases plays no part. Without one, the maximum turns a first case beyond the last
    // into an empty range and not one that ends before it begins.
    uint64_t end = count ? first + *count : std::max(first, cases);
    if (!shard.empty()) {
        unsigned part = 0;
        unsigned parts = 0;
        // K must be at least 1 and at most N, which also rules out N = 0 and so the division by
        // zero below.
        if (std::sscanf(shard.c_str(), "%u/%u", &part, &parts) != 2 || part == 0 || part > parts) {
            std::cerr << "content_mutation: --shard wants K/N with 1 <= K <= N, not " << shard << "\n";
            return 2;
        }
        // Multiplying before dividing makes each part end where the next begins, so no case is
        // lost or run twice. Ten cases in 4 parts split at 0, 2, 5, 7 and 10. Both lines count
        // from first, because begin has already changed when end is worked out.
        begin = first + (end - first) * (part - 1) / parts;
        end = first + (end - first) * part / parts;
    }

    const std::map<std::string, std::string> files = ReadContent(content);
    if (files.empty()) {
        std::cerr << "content_mutation: " << content.string() << ": no content files\n";
        return 2;
    }
    const Mutation::ContentGraph graph(files);
    const Mutation::ContentMutator mutator(files, graph);
    // Listing stops here, before a working folder is made or the program is started.
    if (list) {
        for (uint64_t index = begin; index < end; ++index) {
            const Mutation::ContentMutation mutation = mutator.Make(seed, index);
            std::cout << "#" << index << " " << mutation.Describe() << " (level "
                      << graph.LevelUsing(mutation.File) << ")\n";
        }
        return 0;
    }

    // mkdtemp writes the unique name over the X's in place, so it needs a string it may change. A
    // folder per process lets several shards run side by side.
    std::string pattern = (fs::temp_directory_path() / "volley-mutation-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("content_mutation: mkdtemp");
        return 2;
    }
    const fs::path work = pattern;
    // The runner is handed this copy and not the shipped folder.
    fs::copy(content, work / "content", fs::copy_options::recursive);

#ifdef VOLLEY_MUTATION_SANITIZED
    // The sanitizers' own exit code would pass for a content error; their
    // address space cannot be bounded, so their memory is.
    settings.Environment = {
        "ASAN_OPTIONS=exitcode=86:detect_leaks=1:hard_rss_limit_mb=2000:detect_stack_use_after_return=0",
        "UBSAN_OPTIONS=print_stacktrace=1:exitcode=87", "LSAN_OPTIONS=exitcode=88"};
#else
    // The braces make the 3 a size_t before the shift; as a plain int, 3 GiB would overflow.
    settings.Limits.AddressSpace = std::size_t{3} << 30;
#endif
    // Data and state directories are pointed into the working folder, away from the user's own.
    // They are appended after the sanitizer options, whose assignment replaces the whole list, and
    // before the runner receives the settings.
    settings.Environment.push_back("XDG_DATA_HOME=" + (work / "data").string());
    settings.Environment.push_back("XDG_STATE_HOME=" + (work / "state").string());
    const Mutation::CaseRunner runner(work, settings, graph.CatalogueOnlyLevels());

    // Every case tried adds to exactly one of rejected, accepted, crashes, hangs and unnamed. The
    // two counters about the game are subsets: one of accepted, the other of rejected.
    int tried = 0;
    int rejected = 0;
    int accepted = 0;
    int crashes = 0;
    int hangs = 0;
    int unnamed = 0;
    int acceptedRefusedByGame = 0;
    int rejectedPlayedByGame = 0;
    int printedOutputs = 0;
    std::map<std::string, FailureClass> classes;
    const auto started = std::chrono::steady_clock::now();
    for (uint64_t index = begin; index < end; ++index) {
        const Mutation::ContentMutation mutation = mutator.Make(seed, index);
        const int level = graph.LevelUsing(mutation.File);
        // The undamaged text goes along so that the runner can put the file back afterwards; the
        // next case expects intact content.
        const Mutation::CaseResult result =
            runner.Run(mutation, files.at(mutation.File), graph.Referrers(mutation.File), level);
        ++tried;
        const bool failed = result.Failed();
        const auto has = [&](Mutation::RunVerdict::Kind kind) {
            return result.Validate.What == kind || result.Game.What == kind;
        };
        // The worst outcome of the two programs decides, hang before crash before unnamed error.
        // If validate crashes and the game hangs, the case counts as one hang.
        if (has(Mutation::RunVerdict::Kind::Hang)) {
            ++hangs;
        } else if (has(Mutation::RunVerdict::Kind::Crash)) {
            ++crashes;
        } else if (has(Mutation::RunVerdict::Kind::UnnamedError)) {
            ++unnamed;
        } else if (result.Validate.What == Mutation::RunVerdict::Kind::NamedError) {
            // Both verdicts are either a clean run or a named error by this point, and validate's
            // decides which. Validate refusing what the game plays adds to both rejected and
            // rejectedPlayedByGame, and is no failure.
            ++rejected;
            rejectedPlayedByGame += result.Game.What == Mutation::RunVerdict::Kind::Clean ? 1 : 0;
        } else {
            ++accepted;
            acceptedRefusedByGame += result.Game.What == Mutation::RunVerdict::Kind::NamedError ? 1 : 0;
        }
        if (failed || verbose) {
            std::cout << (failed ? "FAIL" : "ok  ") << " #" << index << " " << mutation.Describe()
                      << " (level " << level << ")\n"
                      << "     validate: " << KindName(result.Validate.What) << ": "
                      << result.Validate.Summary << "\n     game:     " << KindName(result.Game.What) << ": "
                      << result.Game.Summary << "\n";
        }
        if (failed) {
            // The number printed is the case's place in the whole run, so the command works
            // without the shard.
            std::cout << "     rerun: content_mutation --seed " << seed << " --first " << index
                      << " --count 1 --verbose\n";
            // The first failures show how the program ended; the rest only what it said.
            if (verbose || printedOutputs < 5) {
                ++printedOutputs;
                // Output is shown only for the program that crashed or gave an unnamed error; a
                // hang has just its summary above.
                for (const Mutation::RunVerdict* run : {&result.Validate, &result.Game}) {
                    if (run->What == Mutation::RunVerdict::Kind::Crash ||
                        run->What == Mutation::RunVerdict::Kind::UnnamedError) {
                        std::cout << Tail(run->Output, verbose ? 60 : 14);
                    }
                }
            }
            const std::string key =
                "validate " + ClassOf(result.Validate) + " / game " + ClassOf(result.Game);
            FailureClass& failure = classes[key];
            // The map creates a missing entry with a count of 0, so only the first failure of a
            // class records its number and description.
            if (failure.Count++ == 0) {
                failure.FirstCase = index;
                failure.FirstMutation = mutation.Describe();
            }
            ++failure.Kinds[mutation.Kind];
            ++failure.Files[mutation.File];
        } else if (verbose) {
            std::cout << "     (" << result.Validate.Seconds << " s + " << result.Game.Seconds << " s)\n";
        }
        // Flushed after each case, so that a run stopped from outside still shows how far it got,
        // even through a pipe.
        std::cout.flush();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    if (!classes.empty()) {
        std::cout << "\nfailure classes (" << classes.size() << "):\n";
        for (const auto& [key, failure] : classes) {
            std::cout << "  " << failure.Count << " x " << key << "\n"
                      << "      first: #" << failure.FirstCase << " " << failure.FirstMutation << "\n"
                      << "      kinds: " << Counted(failure.Kinds) << "\n"
                      << "      files: " << Counted(failure.Files) << "\n";
        }
    }
    char summary[512];
    // The range is printed with its last case included, so 0 up to 100 reads 0-99. An empty range
    // prints its end as it is, since subtracting 1 from 0 would wrap around.
    std::snprintf(
        summary, sizeof summary,
        "content mutation, seed %llu, cases %llu-%llu: %d tried, %d rejected cleanly, %d accepted (and "
        "played), %d crashes, %d hangs, %d unnamed errors; the game refused %d of the accepted naming the "
        "file and played %d of the rejected; %.1f s",
        static_cast<unsigned long long>(seed), static_cast<unsigned long long>(begin),
        static_cast<unsigned long long>(end == begin ? end : end - 1), tried, rejected, accepted, crashes,
        hangs, unnamed, acceptedRefusedByGame, rejectedPlayedByGame, seconds);
    std::cout << "\n" << summary << "\n";
    if (keep) {
        if (tried > 0) {
            // The runner has restored the file by now, so the last damage is made again from the
            // same seed and number. The check on tried ensures that case end - 1 was really part
            // of the run.
            const Mutation::ContentMutation last = mutator.Make(seed, end - 1);
            if (last.Removed) {
                fs::remove(runner.ContentFolder() / last.File);
            } else {
                std::ofstream(runner.ContentFolder() / last.File, std::ios::binary) << last.Text;
            }
        }
        std::cout << "working folder kept, with the last case's file: " << work.string() << "\n";
    } else {
        std::error_code ignored;
        // The error code overload does not throw, so a folder that cannot be removed leaves the
        // result of the run as it is.
        fs::remove_all(work, ignored);
    }
    // Differences between validate and the game in accepting a file do not affect the status, and
    // an empty range passes.
    return crashes + hangs + unnamed == 0 ? 0 : 1;
}
