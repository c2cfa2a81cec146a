// volley: plays the game. Exit status 0 on success, 2 on a usage error (the
// message names the flag), 1 on a content or runtime error.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <limits>
#include <string>

#include <CLI/CLI.hpp>

#include "app/Balance.h"
#include "app/Program.h"
#include "app/Validate.h"

namespace {

// A whole number from `minimum` to `maximum`, written in plain digits; CLI11's
// own conversion wraps "-1" round to the largest unsigned value and states
// ranges of doubles in full, so numbers are read here.
template <class T>
T WholeNumber(const std::string& flag, const std::string& text, T minimum, T maximum) {
    // from_chars stops at the first character it cannot use, so "12x" gives 12 with `end` short of
    // the text's end, and the check below turns it down. A number too large for T comes back as an
    // error.
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts a minus sign for signed types, so "-0" would otherwise pass as 0 where
    // the minimum is 0.
    const bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    if (!digitsOnly || error != std::errc{} || end != text.data() + text.size() || value < minimum ||
        value > maximum) {
        // A ValidationError is a ParseError, so main reports it as a usage error with status 2.
        throw CLI::ValidationError(flag, text + " is not a whole number from " + std::to_string(minimum) +
                                             " to " + std::to_string(maximum));
    }
    return value;
}

}  // namespace

// Parses the command line, fills in defaults, then runs one of three things: the balance table,
// the content check or the game. What that returns becomes the exit status.
int main(int argc, char** argv) {
    Volley::ProgramOptions options;
    CLI::App cli{"Volley: steer a missile into the enemy army, then let the armies fight.", "volley"};
    cli.add_flag("--headless", options.Headless, "Run without a window, at fixed 1/60 s frames");
    // The callback runs inside cli.parse, so a bad number is thrown into the catch blocks there.
    // If the flag is absent, options.Frames keeps its initial value.
    cli.add_option_function<std::string>(
           "--frames",
           [&](const std::string& text) {
               options.Frames =
                   WholeNumber<int64_t>("--frames", text, 0, std::numeric_limits<int64_t>::max());
           },
           "Stop after N frames")
        ->type_name("N");
    cli.add_option_function<std::string>(
           "--seed",
           [&](const std::string& text) {
               // Read as a 64-bit unsigned whole number, so the largest seeds keep every digit.
               options.Seed = WholeNumber<uint64_t>("--seed", text, 0, std::numeric_limits<uint64_t>::max());
           },
           "Seed of the game's random source (0 to 18446744073709551615, default 1)")
        ->type_name("S");
    cli.add_option("--prefs", options.Prefs, "Preference file (default $XDG_DATA_HOME/volley/prefs.json)");
    cli.add_option("--analytics", options.Analytics,
                   "Analytics file, JSON lines (default $XDG_STATE_HOME/volley/analytics.jsonl)");
    cli.add_option("--content", options.Content, "Content folder (default: the game's content)");
    cli.add_flag("--autoplay", options.Autoplay, "Let the built-in player play (with --headless)");
    cli.add_option_function<std::string>(
           "--levels",
           [&](const std::string& text) {
               // At least 1 is asked for. The session takes an unset value, not a zero, to mean
               // that there is no limit.
               options.Levels = WholeNumber<int>("--levels", text, 1, std::numeric_limits<int>::max());
           },
           "Stop after N levels have been decided")
        ->type_name("N");
    cli.add_flag("--state-hash", options.StateHash,
                 "End each autoplayed level's line with a hash of where its bodies and agents stand");
    // Stays empty when DIR is left out, and the main content folder is checked instead.
    std::filesystem::path validateFolder;
    CLI::App* validate = cli.add_subcommand("validate", "Check all content without running the game");
    validate->add_option("DIR", validateFolder, "Content folder to check (default: the game's content)");
    bool filesOnly = false;
    validate->add_flag("--files-only", filesOnly,
                       "Check the files alone, without building and playing each level");
    cli.add_option("--audio-out", options.AudioOut,
                   "Write what the player would hear into FILE.wav, 1/60 s a frame (with --headless)");
    Volley::BalanceOptions balanceOptions;
    CLI::App* balance =
        cli.add_subcommand("balance", "Autoplay every level of every catalogue and print a row per level");
    // The lower bound matters to the table, which divides each level's sums by the number of
    // seeds.
    balance
        ->add_option("--seeds", balanceOptions.Seeds, "Plays of the built-in player per level (seeds 1 to N)")
        ->check(CLI::Range(1, 1000));
    balance->add_flag("--csv", balanceOptions.Csv, "Print comma-separated values with a header line");
    // A folder given after the subcommand goes here and wins; one given before it goes to the main
    // option, which serves as the fallback.
    balance->add_option("--content", balanceOptions.Content, "Content folder (default: the game's content)");
    // Left out, Jobs stays 0, and RunBalance then picks one per core.
    balance->add_option("--jobs", balanceOptions.Jobs, "Plays at once (default: one per core)")
        ->check(CLI::Range(1, 256));
    cli.add_option("--screenshot", options.Screenshot,
                   "Render the last frame offscreen into FILE.png (no display needed)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        // CallForHelp is itself a ParseError, so it must be caught first, or --help would end as a
        // usage error. cli.exit prints the help text and returns 0.
        return cli.exit(help);
    } catch (const CLI::ParseError& error) {
        std::cerr << "volley: usage error: " << error.what() << "\n"
                  << "Run with --help for the options.\n";
        return 2;
    }

    // This rule ties two options together, so it is checked once both have been parsed.
    if (!options.AudioOut.empty() && !options.Headless) {
        std::cerr << "volley: usage error: --audio-out needs --headless\n";
        return 2;
    }
    // Filled in before the subcommands are looked at, since both of them fall back on this folder.
    if (options.Content.empty()) {
        options.Content = Volley::DefaultContentPath();
    }
    if (balance->parsed()) {
        if (balanceOptions.Content.empty()) {
            balanceOptions.Content = options.Content;
        }
        return Volley::RunBalance(balanceOptions, std::cout, std::cerr);
    }
    if (validate->parsed()) {
        return Volley::ValidateContent(validateFolder.empty() ? options.Content : validateFolder, std::cout,
                                       std::cerr, filesOnly);
    }
    // The default preference and analytics paths are worked out just for a real game: the
    // subcommands have returned by now, and balance plays write to temporary folders.
    if (options.Prefs.empty()) {
        options.Prefs = Volley::DefaultPrefsPath();
    }
    if (options.Analytics.empty()) {
        options.Analytics = Volley::DefaultAnalyticsPath();
    }
    // Whatever the game throws, such as a ContentError for a missing folder or a level that is
    // never decided, becomes one line on the error stream and status 1.
    try {
        return Volley::RunGame(options);
    } catch (const std::exception& error) {
        std::cerr << "volley: error: " << error.what() << "\n";
        return 1;
    }
}
