// The balance report and its player policies, on the shipped content and on small fixtures:
// runs played in this process through the program's own session, and the program itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "app/modes.hpp"
#include "app/session.hpp"
#include "platform/scene/log.hpp"
#include "platform/scene/time.hpp"
#include "platform/scene/world.hpp"
#include "platform/ui/ui.hpp"
#include "runner/player_runner.hpp"
#include "support/temp_dir.hpp"
#include "tools/balance.hpp"
#include "tools/rehearsal.hpp"

namespace fs = std::filesystem;

namespace {

struct Program {
    int ExitCode = -1;
    std::string Output; // stdout and stderr
};

Program RunProgram(const std::string& args, const fs::path& dir) {
    const fs::path out = dir / "out.txt";
    const std::string command =
        std::string("\"") + LASTSEAT_BINARY + "\" " + args + " > \"" + out.string() + "\" 2>&1";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, lstest::ReadFile(out)};
}

// A level opened in this process, as a balance worker opens it.
struct OpenedHere {
    ls::World* ClockWorld = nullptr; // outlives the session, whose clock reads it
    lsapp::Session Session;
    explicit OpenedHere(const lsapp::Options& options) {
        ls::PlatformSetup setup;
        setup.GatherRender = false;
        setup.Clock = lsapp::HeadlessClock(&ClockWorld);
        std::string error;
        EXPECT_TRUE(Session.Open(options, std::move(setup), error)) << error;
        if (!Session.World) return;
        ClockWorld = Session.World.get();
        Session.World->GetSystem<ls::UiInput>()->SetWindowSize(options.Width, options.Height);
    }
};

// One run of a policy in this process, as a balance worker plays it.
lstools::RunResult PlayHere(const std::string& policy, int level, uint64_t seed,
                            const fs::path& dataDir,
                            const fs::path& content = LASTSEAT_CONTENT_DIR) {
    lsapp::Options options;
    options.ContentDir = content.string();
    options.DataDir = dataDir.string();
    options.Seed = seed;
    options.Level = level;
    OpenedHere here(options);
    if (!here.Session.World) return {};
    lsapp::Session& session = here.Session;
    auto player = lstools::MakePolicy(policy, seed);
    return lstools::PlayLevel(*session.World, *player);
}

// What the headless program reports of the level: "level 1: won, 16.2 s after the start".
struct Reported {
    std::string Outcome;
    double Seconds = -1;
};
Reported ReportedLevel(const std::string& output, int level) {
    std::smatch m;
    const std::regex line("level " + std::to_string(level) + ": (won|lost), ([0-9.]+) s");
    if (!std::regex_search(output, m, line)) return {};
    return {m[1], std::stod(m[2])};
}

} // namespace

TEST(BalanceCommand, BadArgumentsStopWithTwoAndSayWhy) {
    lstest::TempDir dir;
    const struct {
        const char* Args;
        const char* Said;
    } cases[] = {
        {"balance --levels 9-3", "--levels 9-3: the first level comes after the last"},
        {"balance --levels 1-99", "--levels 1-99: the content has levels 1 to"},
        {"balance --levels x", "--levels x: expected N or FIRST-LAST"},
        {"balance --seeds 0", "--seeds"},
        {"balance --jobs 0", "--jobs"},
        {"balance --policies hold,sprint", "unknown policy \"sprint\""},
        {"balance --policies hold --proofs somewhere", "--proofs needs the best policy"},
    };
    for (const auto& c : cases) {
        const Program run = RunProgram(c.Args, dir.Path());
        EXPECT_EQ(run.ExitCode, 2) << c.Args << "\n" << run.Output;
        EXPECT_NE(run.Output.find(c.Said), std::string::npos) << c.Args << "\n" << run.Output;
    }
}

TEST(BalanceCommand, TheTableAndJsonDoNotDependOnTheNumberOfWorkers) {
    lstest::TempDir dir;
    const std::string common = "balance --levels 1 --seeds 3 --policies idle,hold,random ";
    const Program one = RunProgram(
        common + "--jobs 1 --json \"" + (dir.Path() / "one.json").string() + "\"", dir.Path());
    const Program four = RunProgram(
        common + "--jobs 4 --json \"" + (dir.Path() / "four.json").string() + "\"", dir.Path());
    ASSERT_EQ(one.ExitCode, 0) << one.Output;
    ASSERT_EQ(four.ExitCode, 0) << four.Output;
    EXPECT_EQ(one.Output, four.Output);
    const std::string json = lstest::ReadFile(dir.Path() / "one.json");
    EXPECT_EQ(json, lstest::ReadFile(dir.Path() / "four.json"));

    const auto report = nlohmann::json::parse(json);
    ASSERT_EQ(report["levels"].size(), 1u);
    const auto& policies = report["levels"][0]["policies"];
    // Standing still never reaches the bus.
    EXPECT_EQ(policies["idle"]["wins"], 0);
    EXPECT_EQ(policies["idle"]["bus_full"], 3);
    for (const auto& [name, f] : policies.items()) {
        EXPECT_EQ(f["runs"], 3) << name;
        EXPECT_EQ(f["wins"].get<int>() + f["bus_full"].get<int>() + f["stuck"].get<int>(), 3)
            << name;
        EXPECT_EQ(f["median_time"].is_null(), f["wins"] == 0) << name;
    }
}

TEST(BalanceRuns, TheSameSeedPlaysTheSameRun) {
    lstest::TempDir dir;
    const lstools::RunResult a = PlayHere("random", 1, 5, dir.Path() / "a");
    const lstools::RunResult b = PlayHere("random", 1, 5, dir.Path() / "b");
    const lstools::RunResult other = PlayHere("random", 1, 6, dir.Path() / "c");
    EXPECT_EQ(lstools::EncodeResult(a), lstools::EncodeResult(b));
    EXPECT_NE(lstools::EncodeResult(a), lstools::EncodeResult(other));
    EXPECT_GT(a.Touches.size(), 4u);
}

// Replaying a run's touches as an input script must play the same level to the same end: so
// the policy changed the game through the pointer alone, and a proof is a person's input.
TEST(BalanceRuns, PoliciesActOnlyThroughThePointer) {
    lstest::TempDir dir;
    for (const char* policy : {"random", "hold"}) {
        const uint64_t seed = 3;
        const lstools::RunResult run = PlayHere(policy, 2, seed, dir.Path() / policy);
        ASSERT_NE(run.End, lstools::Outcome::Stuck) << policy;
        const fs::path script = dir.Path() / (std::string(policy) + ".txt");
        std::ofstream(script) << lstools::FormatProof({2, seed, run}, "");
        const Program replay = RunProgram(
            "--headless --data-dir \"" + (dir.Path() / policy / "replay").string() +
                "\" --level 2 --seed 3 --seconds " + std::to_string(int(run.EndedAt + 3)) +
                " --print-summary --input \"" + script.string() + "\"",
            dir.Path());
        ASSERT_EQ(replay.ExitCode, 0) << replay.Output;
        const Reported seen = ReportedLevel(replay.Output, 2);
        EXPECT_EQ(seen.Outcome, run.End == lstools::Outcome::Won ? "won" : "lost") << policy << "\n"
                                                                                   << replay.Output;
        if (run.End == lstools::Outcome::Won) {
            // The level completes 1.8 s after the boarding.
            EXPECT_NEAR(seen.Seconds, run.Time + 1.8, 0.06) << policy << "\n" << replay.Output;
        }
    }
}

TEST(LevelOption, StartsTheGameAtThatLevel) {
    lstest::TempDir dir;
    const Program run = RunProgram("--headless --data-dir \"" + (dir.Path() / "data").string() +
                                       "\" --level 2 --seconds 1 --print-summary",
                                   dir.Path());
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_NE(run.Output.find("level 2 is none"), std::string::npos) << run.Output;
    EXPECT_EQ(RunProgram("--headless --level 0", dir.Path()).ExitCode, 2);
}

namespace {

// The shipped content with its level list replaced by one fixture level from tests/data/balance.
fs::path FixtureContent(const fs::path& dir, const std::string& level) {
    const fs::path content = dir / "content";
    fs::copy(LASTSEAT_CONTENT_DIR, content, fs::copy_options::recursive);
    fs::copy_file(fs::path(LASTSEAT_TEST_DATA) / "balance" / (level + ".json"),
                  content / "levels" / (level + ".json"));
    const fs::path config = content / "config" / "game_config.json";
    auto json = nlohmann::json::parse(lstest::ReadFile(config));
    json["fields"]["Levels"]["LevelsPrefabs"] = {{{"template", level}}};
    std::ofstream(config) << json.dump(2);
    return content;
}

} // namespace

// Two lanes of cars that never stop: holding through meets one of them, the best policy lets
// it pass; and its winning run, replayed as the proof says, wins again.
TEST(BalancePolicies, BestBeatsHoldThroughDenseTrafficAndItsProofReplays) {
    lstest::TempDir dir;
    const fs::path content = FixtureContent(dir.Path(), "dense_crossing");
    const fs::path proofs = dir.Path() / "proofs";
    const Program run =
        RunProgram("balance --content \"" + content.string() +
                       "\" --seeds 3 --policies hold,best --proofs \"" + proofs.string() +
                       "\" --json \"" + (dir.Path() / "report.json").string() + "\"",
                   dir.Path());
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    const auto report = nlohmann::json::parse(lstest::ReadFile(dir.Path() / "report.json"));
    const auto& hold = report["levels"][0]["policies"]["hold"];
    const auto& best = report["levels"][0]["policies"]["best"];
    EXPECT_EQ(best["wins"], 3) << run.Output;
    ASSERT_TRUE(best["median_time"].is_number()) << run.Output;
    // A hit on foot costs more than a second and a half; waiting for a gap costs less.
    if (hold["wins"] == 3) {
        EXPECT_LT(best["median_time"].get<double>() + 1.0, hold["median_time"].get<double>())
            << run.Output;
    }
    EXPECT_EQ(report["proofs"]["1"]["seed"], 1);
    EXPECT_EQ(report["proofs"]["1"]["file"], "level_01.txt");

    // The proof says how to replay it; the command there, in a fresh data directory, wins.
    const std::string proof = lstest::ReadFile(proofs / "level_01.txt");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(proof, m, std::regex("#   lastseat (.*)\n"))) << proof;
    std::string command = m[1];
    command = std::regex_replace(command, std::regex("\"\\$\\(mktemp -d\\)\""),
                                 "\"" + (dir.Path() / "replay").string() + "\"");
    command = std::regex_replace(command, std::regex("--input level_01.txt"),
                                 "--input \"" + (proofs / "level_01.txt").string() + "\"");
    const Program replay = RunProgram(command, dir.Path());
    ASSERT_EQ(replay.ExitCode, 0) << command << "\n" << replay.Output;
    const Reported seen = ReportedLevel(replay.Output, 1);
    EXPECT_EQ(seen.Outcome, "won") << replay.Output;
    EXPECT_NEAR(seen.Seconds, report["proofs"]["1"]["time"].get<double>() + 1.8, 0.06);
}

// A copy that fails reports nothing: the play counts as not run, and the log says so once, since
// the player then decides without rehearsals and plays weaker than the report would suggest.
TEST(BalancePolicies, ACopyThatFailsIsNotRunAndIsLoggedOnce) {
    ls::World world;
    lstools::Hand hand;
    const lstools::Rehearsal rehearsal(1.0 / 60, 1e9);
    ls::LogCapture log;
    const auto fails = [](ls::World&, const lstools::Hand&) -> bool {
        throw std::runtime_error("broken");
    };
    const lstools::Rehearsed first = rehearsal.Play(world, hand, fails, 1.0, false);
    const lstools::Rehearsed second = rehearsal.Play(world, hand, fails, 1.0, false);
    EXPECT_FALSE(first.Ran || second.Ran);
    EXPECT_EQ(rehearsal.Failures(), 2);
    EXPECT_EQ(log.Count(ls::LogLevel::Warning, "rehearsal: a copy failed (exit status 1)"), 1);
    // The same copy, holding, plays to the end it was given.
    const lstools::Rehearsed held = rehearsal.Play(
        world, hand, [](ls::World&, const lstools::Hand&) { return true; }, 0.5, false);
    EXPECT_TRUE(held.Ran);
    EXPECT_NEAR(held.EndedAt, 0.5, 1.0 / 60);
    EXPECT_EQ(world.Time().UnscaledNow, 0.0);
}

// A rehearsal plays the game on in a copy: what it reports is what the game then does, and the
// game here is left as it was. Through dense traffic, holding meets a car: the rehearsal names
// the frame, and holding in the game itself is hit in that frame; letting go for a while, as
// rehearsed, gets exactly as far as the rehearsal said.
TEST(BalancePolicies, ARehearsalForetellsTheGameExactlyAndLeavesItAlone) {
    lstest::TempDir dir;
    const fs::path content = FixtureContent(dir.Path(), "dense_crossing");
    lsapp::Options options;
    options.ContentDir = content.string();
    options.DataDir = (dir.Path() / "data").string();
    options.Seed = 2;
    OpenedHere here(options);
    ASSERT_TRUE(here.Session.World);
    ls::World& world = *here.Session.World;
    const float dt = float(options.Dt);
    // Started and running: the hold policy taps start and holds.
    auto hold = lstools::MakePolicy("hold", 2);
    lstools::Hand hand;
    for (int i = 0; i < 90; ++i) {
        hold->Act(world, hand);
        world.Step(dt);
    }
    ASSERT_TRUE(hand.IsDown());
    auto progress = [] { return PlayerV2::Instance->PathFollower->GetDistance(); };
    auto playHere = [&](const std::vector<lstools::Release>& releases, double until) {
        while (world.Time().UnscaledNow < until - 1e-9) {
            if (lstools::HeldAt(releases, world.Time().UnscaledNow))
                lstools::PressTouchField(world, hand);
            else
                hand.Release(world);
            world.Step(dt);
        }
    };

    const lstools::Rehearsal rehearsal(options.Dt, 1e9);
    const double now = world.Time().UnscaledNow;
    const std::vector<lstools::Release> wait{{now + 0.2, now + 1.4}};
    const lstools::Rehearsed waited = rehearsal.Play(world, hand, wait, now + 2.5, false);
    const lstools::Rehearsed held =
        rehearsal.Play(world, hand, std::vector<lstools::Release>{}, now + 8, true);
    const lstools::Rehearsed again = rehearsal.Play(world, hand, wait, now + 2.5, false);
    ASSERT_TRUE(waited.Ran && held.Ran && again.Ran);
    EXPECT_EQ(world.Time().UnscaledNow, now);
    EXPECT_EQ(again.Progress, waited.Progress);
    EXPECT_EQ(again.HitAt, waited.HitAt);
    ASSERT_GE(held.HitAt, 0) << "holding through two lanes of cars that never stop meets one";
    EXPECT_TRUE(held.Injured);
    EXPECT_LT(held.EndedAt, now + 8) << "a rehearsal stopped at the hit";

    // The game itself, first waiting as rehearsed: as far, to the last bit.
    playHere(wait, now + 2.5);
    EXPECT_EQ(world.Time().UnscaledNow, waited.EndedAt);
    EXPECT_EQ(progress(), waited.Progress);
    EXPECT_EQ(PlayerV2::Instance->Injured, waited.Injured);
    // Then holding on: hit in the very frame the rehearsal named.
    const double later = world.Time().UnscaledNow;
    const lstools::Rehearsed next =
        rehearsal.Play(world, hand, std::vector<lstools::Release>{}, later + 8, true);
    ASSERT_GE(next.HitAt, 0);
    while (!PlayerV2::Instance->Injured && world.Time().UnscaledNow < later + 8)
        playHere({}, world.Time().UnscaledNow + dt * 0.5);
    EXPECT_EQ(world.Time().UnscaledNow, next.HitAt);
}
