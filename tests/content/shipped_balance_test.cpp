// The shipped levels as a race, measured the way the balance report measures them: the program's
// own `balance` command plays every level with each player policy over a few fixed seeds, and
// what it reports must read like a game worth playing:
//   - a player who never runs loses every level;
//   - the strongest policy wins nine seeds in ten everywhere, and its winning input, replayed by
//     the headless program, wins the level: a person's touches can win it;
//   - from level 5 on, holding the screen through everything loses most levels, and a player
//     who lets go when a car is coming does better than one who holds.
// The seeds are fixed, so the figures are the same on every run of the same content.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/temp_dir.hpp"

namespace {

using Json = nlohmann::json;

constexpr int kSeeds = 10;
constexpr int kFirstHardLevel = 5;

// Runs a command and returns its exit status; its output goes to `log`.
int RunCommand(const std::string& command, const std::filesystem::path& log) {
    const std::string line = command + " >" + log.string() + " 2>&1";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ShippedBalance : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new lstest::TempDir("lastseat_balance_");
        const auto dir = s_dir->Path();
        const std::string command =
            std::string(LASTSEAT_BINARY) + " balance --content " + LASTSEAT_CONTENT_DIR +
            " --seeds " + std::to_string(kSeeds) + " --policies idle,hold,careful,best" +
            " --json " + (dir / "report.json").string() + " --proofs " + (dir / "proofs").string();
        s_status = RunCommand(command, dir / "balance.log");
        if (s_status == 0) s_report = Json::parse(lstest::ReadFile(dir / "report.json"));
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(s_status, 0) << lstest::ReadFile(s_dir->Path() / "balance.log");
        ASSERT_TRUE(s_report.contains("levels"));
        ASSERT_GE(s_report["levels"].size(), 20u);
    }
    static const Json& Policy(const Json& level, const char* name) {
        return level["policies"][name];
    }

    static lstest::TempDir* s_dir;
    static int s_status;
    static Json s_report;
};

lstest::TempDir* ShippedBalance::s_dir = nullptr;
int ShippedBalance::s_status = -1;
Json ShippedBalance::s_report;

// One test reads the whole report, so the report is made once per run of the tests.
TEST_F(ShippedBalance, TheShippedLevelsAreARace) {
    {
        SCOPED_TRACE("a player who never runs loses every level");
        for (const Json& level : s_report["levels"]) {
            const Json& idle = Policy(level, "idle");
            EXPECT_EQ(idle["runs"].get<int>(), kSeeds);
            EXPECT_EQ(idle["wins"].get<int>(), 0) << "level " << level["level"];
        }
    }
    {
        SCOPED_TRACE("holding through everything loses most later levels");
        int later = 0, holdLoses = 0, carefulBetter = 0;
        for (const Json& level : s_report["levels"]) {
            if (level["level"].get<int>() < kFirstHardLevel) continue;
            ++later;
            const double hold = Policy(level, "hold")["win_rate"];
            const double careful = Policy(level, "careful")["win_rate"];
            holdLoses += hold <= 0.3;
            carefulBetter += careful > hold;
            RecordProperty("level_" + level["level"].dump() + "_hold", std::to_string(hold));
        }
        EXPECT_GE(3 * holdLoses, 2 * later)
            << holdLoses << " of " << later << " later levels are lost by holding";
        EXPECT_GT(2 * carefulBetter, later) << "letting go for cars helps on " << carefulBetter
                                            << " of " << later << " later levels";
    }
}

// Both checks rest on the strongest policy winning every level.
TEST_F(ShippedBalance, TheBestPlayerWinsNineSeedsInTenAndItsInputWinsAgain) {
    for (const Json& level : s_report["levels"])
        EXPECT_GE(Policy(level, "best")["win_rate"].get<double>(), 0.9)
            << "level " << level["level"];
    {
        SCOPED_TRACE("every level's winning input wins when replayed");
        for (const Json& level : s_report["levels"]) {
            const int number = level["level"];
            const Json& proof = s_report["proofs"][std::to_string(number)];
            ASSERT_TRUE(proof.is_object()) << "level " << number << " has no winning run";
            const auto file = s_dir->Path() / "proofs" / proof["file"].get<std::string>();
            ASSERT_TRUE(std::filesystem::exists(file)) << file;
            lstest::TempDir data("lastseat_proof_");
            const int seconds = int(proof["time"].get<double>()) + 8;
            const std::string command =
                std::string(LASTSEAT_BINARY) + " --headless --content " + LASTSEAT_CONTENT_DIR +
                " --data-dir " + data.Path().string() + " --level " + std::to_string(number) +
                " --seed " + std::to_string(proof["seed"].get<long long>()) + " --seconds " +
                std::to_string(seconds) + " --input " + file.string() + " --print-summary";
            ASSERT_EQ(RunCommand(command, data.Path() / "out.txt"), 0) << command;
            const std::string out = lstest::ReadFile(data.Path() / "out.txt");
            EXPECT_NE(out.find("level " + std::to_string(number) + ": won"), std::string::npos)
                << command << "\n"
                << out;
        }
    }
}

} // namespace
