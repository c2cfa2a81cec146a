// volley balance on a small content folder: two catalogues, three levels.
#include "VolleyRun.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using VolleyRun::RunResult;
using VolleyRun::RunVolley;
namespace fs = std::filesystem;

class BalanceRun : public VolleyRun::ScratchRun {
protected:
    fs::path SmallContent() {
        const fs::path content = _dir / "content";
        // The full content is copied and just the catalogue files are replaced, so the levels
        // still find their units and configs.
        fs::copy(VOLLEY_CONTENT_DIR, content, fs::copy_options::recursive);
        // The order of the catalogues, and of the levels in each, decides the row numbers:
        // open_field is 1, village 2 and hill_outpost 3, counted on across both catalogues.
        std::ofstream(content / "levels/catalogs.json")
            << R"({"type": "LevelsCatalogsCatalog", "_catalogs": ["levels/first.json", "levels/second.json"]})";
        std::ofstream(content / "levels/first.json")
            << R"({"type": "LevelsCatalog", "_levels": ["levels/open_field.json"]})";
        std::ofstream(content / "levels/second.json")
            << R"({"type": "LevelsCatalog", "_levels": ["levels/village.json", "levels/hill_outpost.json"]})";
        return content;
    }
};

// The run's output without its progress lines, which come in the order the
// plays finish.
std::string Table(const std::string& output) {
    std::istringstream lines(output);
    std::string line;
    std::string table;
    while (std::getline(lines, line)) {
        // rfind with position 0 can match only at the start of the line, so a row that merely
        // contains the word is kept.
        if (line.rfind("balance: ", 0) != 0) {
            table += line + "\n";
        }
    }
    return table;
}

// Splits at each comma and knows no quoting, so cells must not contain commas. An empty last cell
// is not returned, which would make the row one cell short.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::istringstream fields(line);
        std::string cell;
        while (std::getline(fields, cell, ',')) {
            cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    return rows;
}

TEST_F(BalanceRun, PrintsARowPerLevelOfEveryCatalogueWhateverOrderThePlaysFinishIn) {
    const fs::path content = SmallContent();
    // The two commands differ in the number of jobs alone, so any difference between the tables
    // comes from running plays side by side.
    auto command = [&](int jobs) {
        std::ostringstream text;
        text << "balance --seeds 1 --csv --content " << content.string() << " --jobs " << jobs;
        return text.str();
    };
    RunResult parallel = RunVolley(command(4));
    ASSERT_EQ(parallel.Status, 0) << parallel.Output;
    RunResult serial = RunVolley(command(1));
    ASSERT_EQ(serial.Status, 0) << serial.Output;
    const std::string table = Table(parallel.Output);
    // Progress lines are stripped from both first, because their order may differ between runs.
    EXPECT_EQ(table, Table(serial.Output));

    const auto rows = ParseCsv(table);
    // The header and three levels. This is an ASSERT because the code below indexes rows up to 3.
    ASSERT_EQ(rows.size(), 4u) << parallel.Output;
    EXPECT_EQ(table.substr(0, table.find('\n')),
              "level,name,player_share,fight_only,win_rate,mean_strikes,mean_seconds,mean_money");
    const std::vector<std::string> names = {"OpenField", "Village", "HillOutpost"};
    // Starts at 1 to pass over the header; row i therefore holds level i and the name at i - 1.
    for (size_t i = 1; i < rows.size(); ++i) {
        const auto& row = rows[i];
        ASSERT_EQ(row.size(), 8u) << i;
        EXPECT_EQ(row[0], std::to_string(i));
        EXPECT_EQ(row[1], names[i - 1]);
        const double share = std::stod(row[2]);
        EXPECT_GT(share, 0.0);
        EXPECT_LT(share, 1.0);
        // Tapping Fight at once wins exactly when the player starts with half the power.
        EXPECT_EQ(row[3], share >= 0.5 ? "won" : "lost") << row[1];
        const double winRate = std::stod(row[4]);
        // With --seeds 1 each level is played once, so the rate is either none or one whole win.
        EXPECT_TRUE(winRate == 0.0 || winRate == 1.0) << row[4];
        EXPECT_GE(std::stod(row[5]), 1.0) << "the built-in player strikes at least once";
        EXPECT_GT(std::stod(row[6]), 0.0);
        EXPECT_GE(std::stod(row[7]), 0.0);
    }
    // The hill outpost starts well below half.
    EXPECT_EQ(rows[3][3], "lost");
}

TEST_F(BalanceRun, ContentWithoutCataloguesIsAContentError) {
    const fs::path content = SmallContent();
    // catalogs.json still lists this file, so the error must name the file that the reference
    // leads to.
    fs::remove(content / "levels/second.json");
    RunResult run = RunVolley("balance --seeds 1 --content " + content.string());
    EXPECT_EQ(run.Status, 1) << run.Output;
    EXPECT_NE(run.Output.find("volley: error: "), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("levels/second.json"), std::string::npos) << run.Output;
}

}  // namespace
