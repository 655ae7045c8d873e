/*
 * Checks how command-line words become an Options value and a return code. Each test goes through
 * Parse, which builds an argv the way a program's main would receive it and hands it to
 * ParseOptions. A result of -1 means the options were accepted and the program should go on; 0 and
 * 2 are exit codes to stop with.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.hpp"

namespace {

using lsapp::Options;

// Takes args by value because it adds the program name and hands out writable pointers into the
// strings. Those pointers last only for this call.
int Parse(std::vector<std::string> args, Options& options) {
    // The name goes in before the pointers are collected: inserting later could move the strings
    // and leave argv pointing at old storage.
    args.insert(args.begin(), "lastseat");
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    return lsapp::ParseOptions(int(argv.size()), argv.data(), options);
}

TEST(CommandLine, HeadlessOptionsAreRead) {
    Options o;
    ASSERT_EQ(Parse({"--headless", "--seconds", "12.5", "--dt", "0.02", "--seed", "9", "--data-dir",
                     "/tmp/x", "--trace", "t.jsonl", "--screenshot", "a.png@1.5", "--screenshot",
                     "b.png", "--at", "3", "--log-level", "debug"},
                    o),
              -1);
    EXPECT_EQ(o.RunMode, Options::Mode::Headless);
    EXPECT_DOUBLE_EQ(*o.Seconds, 12.5);
    EXPECT_DOUBLE_EQ(o.Dt, 0.02);
    EXPECT_EQ(o.Seed, 9u);
    // The first seed is 2^64 - 1, the largest that fits in uint64_t, and must arrive without loss.
    // "010" must give 10, not the octal value 8.
    for (const auto& [text, seed] :
         {std::pair<std::string, uint64_t>{"18446744073709551615", 18446744073709551615u},
          {"010", 10u}}) {
        Options s;
        ASSERT_EQ(Parse({"--headless", "--seed", text}, s), -1) << text;
        EXPECT_EQ(s.Seed, seed) << text;
    }
    EXPECT_EQ(o.DataDir, "/tmp/x");
    ASSERT_EQ(o.Screenshots.size(), 2u);
    EXPECT_EQ(o.Screenshots[0].File, "a.png");
    EXPECT_DOUBLE_EQ(o.Screenshots[0].At, 1.5);
    // b.png has no "@time" of its own, so it takes the 3 from --at, although --at comes later on
    // the line. a.png keeps its own 1.5.
    EXPECT_DOUBLE_EQ(o.Screenshots[1].At, 3);
    EXPECT_EQ(o.LogLevel, "debug");
}

TEST(CommandLine, SubcommandsChooseTheirMode) {
    struct Case {
        std::vector<std::string> Args;
        Options::Mode Mode;
    };
    const Case cases[] = {
        {{}, Options::Mode::Window},
        {{"check"}, Options::Mode::Check},
        {{"pool", "prebake"}, Options::Mode::Pool},
        {{"pool", "test", "ChangePuff"}, Options::Mode::Pool},
        {{"notifications"}, Options::Mode::Notifications},
        {{"notifications", "--data-dir", "/tmp/d"}, Options::Mode::Notifications},
        {{"check", "--content", "/tmp/c"}, Options::Mode::Check},
    };
    for (const auto& c : cases) {
        // A new Options for each case, so a mode set by the case before cannot make this one pass.
        Options o;
        EXPECT_EQ(Parse(c.Args, o), -1);
        EXPECT_EQ(o.RunMode, c.Mode);
    }
}

TEST(CommandLine, HelpAndVersionStopWithSuccessAndBadLinesWithTwo) {
    struct Case {
        std::vector<std::string> Args;
        int Code;
    };
    // The seed 18446744073709551616 is 2^64, one more than the largest accepted value. "1e3" is
    // refused because a frame count must be written in plain digits. A screenshot request without
    // --headless is refused, and pool needs a known action, with a further argument when that
    // action is test.
    const Case cases[] = {
        {{"--help"}, 0},
        {{"--version"}, 0},
        {{"--no-such-flag"}, 2},
        {{"--headless", "--seconds", "-1"}, 2},
        {{"--headless", "--seconds", "1", "--frames", "3"}, 2},
        {{"--headless", "--dt", "0"}, 2},
        // NaN passes every comparison, infinities and huge values overflow the frame count.
        {{"--headless", "--seconds", "nan"}, 2},
        {{"--headless", "--seconds", "inf"}, 2},
        {{"--headless", "--seconds", "1e308"}, 2},
        {{"--headless", "--dt", "nan"}, 2},
        {{"--headless", "--dt", "-nan"}, 2},
        {{"--headless", "--frames", "99999999999999999999"}, 2},
        {{"--headless", "--frames", "1e3"}, 2},
        // A seed is not wrapped ("-1"), cut to the largest, or read as octal or hexadecimal.
        {{"--headless", "--seed", "-1"}, 2},
        {{"--headless", "--seed", "18446744073709551616"}, 2},
        {{"--headless", "--seed", "0x10"}, 2},
        {{"--headless", "--at", "nan", "--screenshot", "a.png"}, 2},
        {{"--headless", "--screenshot", "a.png@nan"}, 2},
        {{"--headless", "--screenshot", "a.png@inf"}, 2},
        {{"--headless", "--log-level", "loud"}, 2},
        {{"--headless", "--screenshot", "a.png@soon"}, 2},
        {{"--screenshot", "a.png@1"}, 2},
        {{"pool"}, 2},
        {{"pool", "bake"}, 2},
        {{"pool", "test"}, 2},
    };
    for (const auto& c : cases) {
        Options o;
        // Help and error texts are caught and dropped, since only the code matters here. Both
        // captures must end before the next round, because googletest allows one capture per
        // stream at a time.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const int code = Parse(c.Args, o);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        std::string line;
        for (const auto& a : c.Args)
            line += " " + a;
        EXPECT_EQ(code, c.Code) << "lastseat" << line;
    }
}

} // namespace
