// Runs the program itself, headless, as a player would play it from a script, and reads what it
// left behind: the trace and the stored preferences.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// What one run left behind. ExitCode stays -1 when the program did not exit normally, Trace has
// one JSON value per non-empty line, and Prefs stays null if no preferences were stored.
struct ProgramRun {
    int ExitCode = -1;
    std::vector<nlohmann::json> Trace;
    nlohmann::json Prefs;
    std::string Output;
};

fs::path FreshDirectory(const std::string& name) {
    // The process id keeps runs of other checkouts on this machine apart.
    fs::path dir = fs::temp_directory_path() /
                   ("lastseat_app_test_" + name + "_" + std::to_string(::getpid()));
    // Clears leftovers, so an old trace or prefs.json cannot pass for this run's. Two runs in one
    // test need different names, or the second would wipe the first's files.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the program to its end in a directory of its own, then collects the files. The paths are
// quoted for the shell; extra is not, so that it can carry several options.
ProgramRun RunHeadless(const std::string& name, const std::string& script,
                       const std::string& extra) {
    const fs::path dir = FreshDirectory(name);
    std::ofstream(dir / "input.txt") << script;
    const std::string command = std::string("\"") + LASTSEAT_BINARY +
                                "\" --headless --data-dir \"" + (dir / "data").string() +
                                "\" --input \"" + (dir / "input.txt").string() + "\" --trace \"" +
                                (dir / "trace.jsonl").string() + "\" " + extra + " > \"" +
                                (dir / "out.txt").string() + "\" 2>&1";
    ProgramRun run;
    const int status = std::system(command.c_str());
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.Output = ReadAll(dir / "out.txt");
    std::ifstream trace(dir / "trace.jsonl");
    // A program that stops before writing a trace leaves this loop without a line and Trace empty.
    // A malformed line makes parse throw, which fails the test.
    for (std::string line; std::getline(trace, line);)
        if (!line.empty()) run.Trace.push_back(nlohmann::json::parse(line));
    if (fs::exists(dir / "data" / "prefs.json"))
        run.Prefs = nlohmann::json::parse(ReadAll(dir / "data" / "prefs.json"));
    return run;
}

std::vector<std::string> EventNames(const ProgramRun& run) {
    std::vector<std::string> names;
    for (const auto& line : run.Trace)
        if (line["type"] == "event") names.push_back(line["name"]);
    return names;
}

TEST(HeadlessProgram, PlaysLevelOneToAWinAndGoesOnToLevelTwo) {
    // Tap start, hold the finger down until well after the bus has left, then take the
    // next-level button on the level-complete panel.
    const ProgramRun run = RunHeadless("win",
                                       "0.5 tap startbutton\n"
                                       "1.0 hold touchfield\n"
                                       "40 release\n"
                                       "42 tap nextlevelbutton\n",
                                       "--seconds 44");
    // These two checks stop the test at once, since back() below needs a trace with at least one
    // line.
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    ASSERT_FALSE(run.Trace.empty());

    // Every line has its frame, time and type; frames and times never go back.
    long lastFrame = -1;
    // Starting at -1 lets frame 0 and time 0 pass. Equal values are accepted as well, so several
    // lines may share a frame.
    double lastTime = -1;
    for (const auto& line : run.Trace) {
        // Has to be an ASSERT: reading a missing key of a const JSON object with [] is not
        // allowed.
        ASSERT_TRUE(line.contains("frame") && line.contains("t") && line.contains("type")) << line;
        EXPECT_GE(line["frame"].get<long>(), lastFrame);
        EXPECT_GE(line["t"].get<double>(), lastTime);
        lastFrame = line["frame"];
        lastTime = line["t"];
    }

    const std::vector<std::string> expected = {"OnLevelLoaded", "OnLevelStarted",
                                               "OnLevelCompleted", "OnLevelLoaded"};
    const std::vector<std::string> events = EventNames(run);
    std::vector<std::string> flow;
    // Currency changes are left out, so their number and place among the level events do not
    // matter.
    for (const auto& e : events)
        if (e != "OnCurrencyChanged") flow.push_back(e);
    EXPECT_EQ(flow, expected);
    for (const auto& line : run.Trace)
        if (line["type"] == "log") {
            EXPECT_NE(line["level"], "error") << line;
        }

    // The summary must be the trace's last line. Its outcome is "none" because level two has been
    // loaded but not played to an end, while the stored CurrentLevel has already moved to 2.
    const nlohmann::json& summary = run.Trace.back();
    ASSERT_EQ(summary["type"], "summary") << summary;
    EXPECT_EQ(summary["level"], 2);
    EXPECT_EQ(summary["outcome"], "none");
    EXPECT_EQ(summary["labels"]["leveltxt"], "Level 2");
    EXPECT_EQ(run.Prefs["int"]["CurrentLevel"], 2) << run.Prefs;
}

// The script holds no other command, so OnLevelStarted can be put down to the tap at exactly 0.
TEST(HeadlessProgram, ACommandAtTimeZeroIsNotLost) {
    const ProgramRun run = RunHeadless("timezero", "0 tap startbutton\n", "--seconds 1");
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    const std::vector<std::string> events = EventNames(run);
    EXPECT_NE(std::find(events.begin(), events.end(), "OnLevelStarted"), events.end())
        << "the tap at 0 s started the level";
}

// The first line is valid and the second is not, so the empty trace shows that the whole script is
// read before a frame is played. Code 2 sets this refusal apart from the 1 that failed content
// gives.
TEST(HeadlessProgram, ABadScriptLineIsRefusedBeforeTheRun) {
    const ProgramRun run = RunHeadless("badscript", "0.5 tap startbutton\n1 jump\n", "--seconds 1");
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_NE(run.Output.find("line 2"), std::string::npos) << run.Output;
    EXPECT_TRUE(run.Trace.empty());
}

// The traces are compared whole, line by line as parsed JSON, so anything that differs between
// runs, such as a path or the clock time, would break this if it were written to the trace.
TEST(HeadlessProgram, SameSeedAndScriptGiveTheSameTrace) {
    const std::string script = "0.5 tap startbutton\n1.0 hold touchfield\n4 release\n";
    const ProgramRun a = RunHeadless("same_a", script, "--seconds 6 --seed 7");
    const ProgramRun b = RunHeadless("same_b", script, "--seconds 6 --seed 7");
    ASSERT_EQ(a.ExitCode, 0) << a.Output;
    EXPECT_EQ(a.Trace, b.Trace);
}

} // namespace
