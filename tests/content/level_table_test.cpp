// The shipped levels are written by scripts/make_levels from its table of streets: the files in
// content/levels must be exactly what the table writes, so a hand edit that drifts from the table
// (and would be lost the next time someone runs the writer) fails here.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kScript = fs::path(LASTSEAT_CONTENT_DIR) / ".." / "scripts" / "make_levels";

// Runs make_levels with `args`; its output goes to `log`.
int MakeLevels(const std::string& args, const fs::path& log) {
    const std::string line =
        "python3 '" + kScript.string() + "' " + args + " >'" + log.string() + "' 2>&1";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int CheckLevels(const fs::path& folder, const fs::path& log) {
    return MakeLevels("--check --out '" + folder.string() + "'", log);
}

TEST(LevelTable, TheShippedLevelsAreWhatTheTableWrites) {
    lstest::TempDir dir("lastseat_levels_");
    const fs::path log = dir.Path() / "check.log";
    EXPECT_EQ(CheckLevels(fs::path(LASTSEAT_CONTENT_DIR) / "levels", log), 0)
        << lstest::ReadFile(log);
}

// A copy of the shipped levels with one hand-edited, one missing and one the table does not
// write: the check fails and names exactly those three.
TEST(LevelTable, TheCheckNamesEachLevelThatDrifted) {
    lstest::TempDir dir("lastseat_levels_");
    const fs::path levels = dir.Path() / "levels";
    fs::copy(fs::path(LASTSEAT_CONTENT_DIR) / "levels", levels, fs::copy_options::recursive);
    {
        std::string text = lstest::ReadFile(levels / "level_03.json");
        const std::string seats = "\"totalNumberOfSeatsAvailable\": 3";
        const auto at = text.find(seats);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, seats.size(), "\"totalNumberOfSeatsAvailable\": 4");
        std::ofstream(levels / "level_03.json", std::ios::binary) << text;
    }
    fs::remove(levels / "level_05.json");
    fs::copy_file(levels / "level_01.json", levels / "level_99.json");

    const fs::path log = dir.Path() / "check.log";
    EXPECT_EQ(CheckLevels(levels, log), 1);
    const std::string out = lstest::ReadFile(log);
    EXPECT_NE(out.find("level_03.json: differs from the table in BusStation"), std::string::npos)
        << out;
    EXPECT_NE(out.find("level_05.json: missing"), std::string::npos) << out;
    EXPECT_NE(out.find("level_99.json: not in the table"), std::string::npos) << out;
    EXPECT_EQ(out.find("level_04.json"), std::string::npos) << out;
}

// A draft table whose second level is broken: the writer names the table, the level and the
// fault, and writes nothing, so the level already in the folder is kept.
TEST(LevelTable, ABrokenEntryIsNamedAndNothingIsWritten) {
    const std::string fine = "Level(1, 'fine', street='BBBJBBBB', style='low', bus=60, seats=1, "
                             "rivals=2, junctions=[Lit(4, east=Lane(speed=8, lead=-1))])";
    const struct {
        std::string second, fault;
    } cases[] = {
        {"Level(2, 'x', street='BBBJBBBB', style='low', bus=60, seats=1, rivals=2, junctions=[])",
         "level 2: street 'BBBJBBBB' has 1 'J' but junctions has 0 entries"},
        {"Level(2, 'x', street='BBBJB', style='brick', bus=40, seats=1, rivals=2, "
         "junctions=[Lit(4)])",
         "level 2: style 'brick' is not one of low, uptown, shops, park"},
        {"Level(2, 'x', street='BBBJB', style='low', bus=40, seats=1, rivals=2, "
         "junctions=[Lit(4)], pickups=[Pickup('shoe', z=20, rival=3)])",
         "level 2: a pick-up is on rival 3's path, but the level has 2"},
        {"Level(2, 'x', street='BBBRJBBB', style='low', bus=60, seats=1, rivals=2, "
         "junctions=[Lit(4)])",
         "level 2: street 'BBBRJBBB': a corner needs a block on each side of it"},
        {"Level(2, 'x', street='BBBJBBRBBBBB', style='low', bus=140, seats=1, rivals=2, "
         "junctions=[Lit(4)], pickups=[Pickup('shoe', z=80)])",
         "level 2: pick-up 1 (z = 80) is in the corner, where the street turns"},
        {"Level(2, 'x', street='BBBJB'", "draft.py: cannot read it: SyntaxError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        lstest::TempDir dir("lastseat_levels_");
        const fs::path table = dir.Path() / "draft.py";
        std::ofstream(table) << "from level_streets import *\nLEVELS = [" << fine << ", "
                             << c.second << "]\n";
        const fs::path levels = dir.Path() / "levels";
        fs::create_directories(levels);
        std::ofstream(levels / "level_01.json") << "kept";

        const fs::path log = dir.Path() / "make.log";
        const std::string args = "--table '" + table.string() + "' --out '" + levels.string() + "'";
        EXPECT_EQ(MakeLevels(args, log), 1);
        const std::string out = lstest::ReadFile(log);
        EXPECT_NE(out.find(c.fault), std::string::npos) << out;
        EXPECT_EQ(lstest::ReadFile(levels / "level_01.json"), "kept");
        EXPECT_FALSE(fs::exists(levels / "level_02.json"));
    }
}

} // namespace
