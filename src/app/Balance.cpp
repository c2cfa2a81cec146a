/*
 * Measures how each level plays by running it in child processes and averaging what they report.
 * RunBalance lists the levels, queues one Fight-only play and one play per seed for each, and
 * forks children up to the job limit. A child plays in its own temporary folder and sends one line
 * back over a pipe: "ok" with five numbers, or "error" with a message. The parent reaps children
 * in whatever order they end, adds their numbers to the level's row and prints the table after the
 * last one. The first failure stops new plays, and then no table is printed.
 */
#include "app/Balance.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "app/AutoplayPlayer.h"
#include "app/GameSession.h"
#include "engine/app/HeadlessPlatform.h"
#include "engine/content/AssetDatabase.h"
#include "flow/GameContent.h"
#include "flow/GameScene.h"
#include "framework/ConfigAssetsInstaller.h"
#include "levels/LevelsCatalogsCatalog.h"

namespace Volley {
namespace {

// Catalog and Level count from zero, as the preferences file wants them. Done counts plays of both
// kinds. Wins, Strikes, Seconds and Money are sums over the seeded plays, divided by the number of
// seeds when printed, while FightOnlyWon and StartShare come from the Fight-only play.
struct LevelRow {
    int Catalog = 0;
    int Level = 0;
    std::string Name;
    int Done = 0;
    bool FightOnlyWon = false;
    double StartShare = 0.0;
    int Wins = 0;
    double Strikes = 0.0;
    double Seconds = 0.0;
    double Money = 0.0;
};

// Row is an index into the list from ListLevels, so that list must keep its order while plays are
// queued.
struct Play {
    int Row = 0;
    uint64_t Seed = 1;
    // Taps Fight at once instead of striking.
    bool FightOnly = false;
};

// The database lives only as long as this call, so a row keeps indices and a copy of the name, not
// pointers to loaded assets.
std::vector<LevelRow> ListLevels(const std::filesystem::path& content) {
    Engine::ComponentRegistry components;
    Engine::AssetRegistry assets;
    RegisterGameContent(components, assets);
    Engine::AssetDatabase database(content, components, assets);
    const auto& installer = database.Load<Gantry::ConfigAssetsInstaller>(GameScene::ConfigAssetsFile);
    std::vector<LevelRow> rows;
    for (const Gantry::IConfigAsset* asset : installer.Scriptables()) {
        const auto* catalogs = dynamic_cast<const LevelsCatalogsCatalog*>(asset);
        // The installer may list config assets of other types; the cast yields null for those.
        if (catalogs == nullptr) {
            continue;
        }
        for (int c = 0; c < catalogs->Count(); ++c) {
            const LevelsCatalog& catalog = catalogs->GetCatalog(c);
            for (int l = 0; l < catalog.Count(); ++l) {
                rows.push_back({c, l, catalog.GetLevel(l).Name()});
            }
        }
    }
    // Without this check, content with no levels would print a bare header and count as a success.
    if (rows.empty()) {
        throw std::runtime_error(std::string(GameScene::ConfigAssetsFile) +
                                 ": no level catalogue lists a level");
    }
    return rows;
}

// A fresh progress that starts at the row's level.
void WritePrefs(const std::filesystem::path& file, const LevelRow& row) {
    std::ofstream out(file);
    // The third level of the first catalogue gives LEVELINDEX 2 and LEVELSCATALOGINDEX 0.
    out << "{\"LEVELINDEX\": " << row.Level << ", \"MONEY\": 0, \"LEVELSCATALOGINDEX\": " << row.Catalog
        << "}\n";
    if (!out) {
        throw std::runtime_error(file.string() + ": cannot write the preferences of a play");
    }
}

// Plays one level in a headless session and returns its "ok" line, which Record parses. Problems
// leave as exceptions, and PlayInChild turns them into an "error" line.
std::string PlayLevel(const BalanceOptions& options, const LevelRow& row, const Play& play) {
    std::string pattern = (std::filesystem::temp_directory_path() / "volley-balance-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so the pattern is the real path
    // afterwards. Plays running at once thus never share a preferences or analytics file.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error(pattern + ": " + std::strerror(errno));
    }
    const std::filesystem::path folder = pattern;
    // Declared before the session, so the folder goes after the session has been destroyed, also
    // when the play throws. The error_code overload keeps the destructor from throwing.
    struct RemoveFolder {
        std::filesystem::path Folder;
        ~RemoveFolder() {
            std::error_code ignored;
            std::filesystem::remove_all(Folder, ignored);
        }
    } removeFolder{folder};
    ProgramOptions game;
    game.Headless = true;
    game.Autoplay = true;
    game.Levels = 1;
    game.Seed = play.Seed;
    game.Prefs = folder / "prefs.json";
    game.Analytics = folder / "analytics.jsonl";
    game.Content = options.Content;
    // No strikes allowed makes it a Fight-only play; an unset value leaves the session to use
    // AutoplayPlayer::MaxStrikes.
    game.AutoplayStrikes = play.FightOnly ? std::optional<int>(0) : std::nullopt;
    WritePrefs(game.Prefs, row);
    std::ostringstream lines;
    std::string result;
    {
        // The session ends with this block, and the report lives inside it, so the text is built
        // here and copied out to the result.
        GameSession session(game, std::make_unique<Engine::HeadlessPlatform>(), lines);
        while (session.Step()) {
        }
        // Stepping also ends when the application asks to quit, which can happen before any report
        // exists.
        if (session.Player() == nullptr || session.Player()->Reports().empty()) {
            throw std::runtime_error("the level was not decided");
        }
        const AutoplayPlayer::LevelReport& report = session.Player()->Reports().front();
        char text[200];
        // 17 significant digits bring a double back exactly when the parent reads it. The order of
        // the fields must match the sscanf in Record.
        std::snprintf(text, sizeof text, "ok %d %d %.17g %.17g %lld\n", report.Won ? 1 : 0, report.Strikes,
                      report.RealSeconds, report.StartShare, static_cast<long long>(report.StrikeMoney));
        result = text;
    }
    return result;
}

// Runs in the child: one line on `fd`, then the process ends without
// running the parent's destructors.
[[noreturn]] void PlayInChild(const BalanceOptions& options, const LevelRow& row, const Play& play, int fd) {
    std::string line;
    try {
        line = PlayLevel(options, row, play);
    } catch (const std::exception& error) {
        line = std::string("error ") + error.what() + "\n";
    }
    const char* data = line.data();
    size_t left = line.size();
    // write may take just part of the line, so the loop goes on from the first byte not yet sent.
    while (left > 0) {
        const ssize_t written = write(fd, data, left);
        if (written <= 0) {
            break;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    close(fd);
    // The parent judges a play by its line and looks at the status just for a signal, so this exit
    // code merely mirrors the line.
    _exit(line.rfind("ok ", 0) == 0 ? 0 : 1);
}

// Reads until end of file, which comes once no process holds the write end. A read interrupted by
// a signal is tried again.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[512];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
        if (got > 0) {
            text.append(buffer, static_cast<size_t>(got));
        }
    }
    return text;
}

// Names a play for messages, counting from one within its catalogue: Level 2 of Catalog 0 reads
// "level 3 of catalogue 1".
std::string Describe(const LevelRow& row, const Play& play) {
    return "level " + std::to_string(row.Level + 1) + " of catalogue " + std::to_string(row.Catalog + 1) +
           " (" + row.Name + "), " + (play.FightOnly ? "Fight only" : "seed " + std::to_string(play.Seed));
}

// Adds one result to its row. For a seeded play, "ok 1 3 42.5 0.4 120" adds one win, 3 strikes,
// 42.5 seconds and 120 money, and the share 0.4 is ignored. A Fight-only play sets the outcome and
// share and leaves the sums alone.
void Record(LevelRow& row, const Play& play, const std::string& line) {
    int won = 0;
    int strikes = 0;
    double seconds = 0.0;
    double share = 0.0;
    long long money = 0;
    if (std::sscanf(line.c_str(), "ok %d %d %lg %lg %lld", &won, &strikes, &seconds, &share, &money) != 5) {
        throw std::runtime_error("unreadable result: " + line);
    }
    if (play.FightOnly) {
        row.FightOnlyWon = won != 0;
        row.StartShare = share;
    } else {
        row.Wins += won;
        row.Strikes += strikes;
        row.Seconds += seconds;
        row.Money += static_cast<double>(money);
    }
}

// Quotes a field just when it holds a comma, a quote or a line break, and doubles the quotes
// inside: Hill "9" becomes "Hill ""9""".
std::string Csv(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

// The level column is the position in the whole list, running on across catalogues, unlike the
// number Describe gives. `seeds` divides the sums, so it must be at least 1.
void PrintTable(const std::vector<LevelRow>& rows, int seeds, bool csv, std::ostream& out) {
    char line[400];
    if (csv) {
        out << "level,name,player_share,fight_only,win_rate,mean_strikes,mean_seconds,mean_money\n";
    } else {
        std::snprintf(line, sizeof line, "%5s  %-24s %12s %10s %8s %12s %12s %10s\n", "level", "name",
                      "player_share", "fight_only", "win_rate", "mean_strikes", "mean_seconds", "mean_money");
        out << line;
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const LevelRow& row = rows[i];
        // As a double, it keeps the win rate out of integer division: 3 wins in 5 plays give 0.60,
        // not 0.
        const double n = seeds;
        const char* fight = row.FightOnlyWon ? "won" : "lost";
        if (csv) {
            std::snprintf(line, sizeof line, "%zu,%s,%.3f,%s,%.2f,%.2f,%.1f,%.0f\n", i + 1,
                          Csv(row.Name).c_str(), row.StartShare, fight, row.Wins / n, row.Strikes / n,
                          row.Seconds / n, row.Money / n);
        } else {
            std::snprintf(line, sizeof line, "%5zu  %-24s %12.3f %10s %8.2f %12.2f %12.1f %10.0f\n", i + 1,
                          row.Name.c_str(), row.StartShare, fight, row.Wins / n, row.Strikes / n,
                          row.Seconds / n, row.Money / n);
        }
        out << line;
    }
}

}  // namespace

int RunBalance(const BalanceOptions& options, std::ostream& out, std::ostream& progress) {
    std::vector<LevelRow> rows;
    try {
        rows = ListLevels(options.Content);
    } catch (const std::exception& error) {
        progress << "volley: error: " << error.what() << "\n";
        return 1;
    }
    std::vector<Play> plays;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        plays.push_back({r, 1, true});
        for (int seed = 1; seed <= options.Seeds; ++seed) {
            plays.push_back({r, static_cast<uint64_t>(seed), false});
        }
    }
    // The Fight-only play is the extra one: with 5 seeds a row is complete after 6 plays.
    const int perRow = options.Seeds + 1;
    // hardware_concurrency returns 0 when the number of cores is unknown, and at least one job is
    // needed to get anywhere.
    const int jobs = options.Jobs > 0 ? options.Jobs : std::max(1u, std::thread::hardware_concurrency());
    struct Running {
        size_t PlayIndex;
        int Fd;
    };
    std::unordered_map<pid_t, Running> running;
    size_t next = 0;
    int finishedRows = 0;
    std::string failure;
    out.flush();
    progress.flush();
    // After a failure nothing new starts, but the loop goes on until the children already running
    // have been reaped.
    while ((next < plays.size() && failure.empty()) || !running.empty()) {
        while (next < plays.size() && failure.empty() && static_cast<int>(running.size()) < jobs) {
            int fds[2];
            if (pipe(fds) != 0) {
                failure = std::string("cannot start a play: ") + std::strerror(errno);
                break;
            }
            const pid_t pid = fork();
            if (pid == 0) {
                close(fds[0]);
                PlayInChild(options, rows[static_cast<size_t>(plays[next].Row)], plays[next], fds[1]);
            }
            // The parent must drop its write end before the next fork. Held here or inherited by a
            // later child, it would keep ReadAll from seeing end of file.
            close(fds[1]);
            if (pid < 0) {
                close(fds[0]);
                failure = std::string("cannot start a play: ") + std::strerror(errno);
                break;
            }
            // The play counts as started only now that fork has succeeded, so `next` still names
            // the same play if pipe or fork fails.
            running[pid] = {next++, fds[0]};
        }
        // Reached when a start failed with no other play under way: there is no child to wait for.
        if (running.empty()) {
            break;
        }
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) {
            if (errno == EINTR) {
                continue;
            }
            failure = std::string("waiting for a play: ") + std::strerror(errno);
            break;
        }
        auto found = running.find(pid);
        if (found == running.end()) {
            continue;
        }
        // These refer to the vectors, not to the map entry, so they stay valid after the erase
        // below.
        const Play& play = plays[found->second.PlayIndex];
        LevelRow& row = rows[static_cast<size_t>(play.Row)];
        const std::string line = ReadAll(found->second.Fd);
        close(found->second.Fd);
        running.erase(found);
        // Checked before the line, since a killed play may have left none or only part of one.
        if (WIFSIGNALED(status)) {
            failure =
                Describe(row, play) + ": the play was killed by signal " + std::to_string(WTERMSIG(status));
            continue;
        }
        try {
            if (line.rfind("ok ", 0) != 0) {
                throw std::runtime_error(line.empty() ? std::string("the play ended without a result")
                                                      : line.substr(line.rfind("error ", 0) == 0 ? 6 : 0));
            }
            Record(row, play, line);
        } catch (const std::exception& error) {
            std::string message = error.what();
            // The child ends its line with a newline, and the final error message adds its own.
            while (!message.empty() && message.back() == '\n') {
                message.pop_back();
            }
            failure = Describe(row, play) + ": " + message;
            continue;
        }
        // Rows can complete out of order, so the progress line shows how many are finished, not
        // which number this one has.
        if (++row.Done == perRow) {
            ++finishedRows;
            char line[200];
            std::snprintf(line, sizeof line, "balance: %d/%zu %s: win rate %.2f, %.2f strikes\n",
                          finishedRows, rows.size(), row.Name.c_str(),
                          row.Wins / static_cast<double>(options.Seeds), row.Strikes / options.Seeds);
            progress << line << std::flush;
        }
    }
    if (!failure.empty()) {
        progress << "volley: error: " << failure << "\n";
        return 1;
    }
    PrintTable(rows, options.Seeds, options.Csv, out);
    return 0;
}

}  // namespace Volley
