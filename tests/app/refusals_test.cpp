// The program refuses what it cannot do with a message and a non-zero exit, instead of reporting
// success with its output lost or waiting for ever.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/wait.h>

#include "support/temp_dir.hpp"

namespace {

// ExitCode stays -1 unless the command ended by a normal exit, so a run without an exit code never
// looks like a success.
struct Result {
    int ExitCode = -1;
    std::string Output;
};

// Runs the program with `arguments` under `env` (prefixes like "env -u DISPLAY").
Result RunProgram(const lstest::TempDir& dir, const std::string& env,
                  const std::string& arguments) {
    // Each run in the same directory overwrites this file, so the output is read back before the
    // next run starts.
    const std::string out = (dir.Path() / "out.txt").string();
    // `env` comes first so that its changes reach both timeout and the program. Standard output is
    // redirected before 2>&1, which sends errors to the same file, and input is empty so nothing
    // can wait for a keyboard. A run that exceeds 60 seconds is ended by timeout with status 124,
    // which matches no expected code.
    const std::string command = env + " timeout 60 \"" + LASTSEAT_BINARY + "\" " + arguments +
                                " > \"" + out + "\" 2>&1 < /dev/null";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, lstest::ReadFile(out)};
}

TEST(ProgramRefuses, WhatItCannotDoWithAMessage) {
    lstest::TempDir dir("lastseat_refusals_");
    const std::string data = (dir.Path() / "data").string();
    const std::string file = (dir.Path() / "plain_file").string();
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // the program looks at it.
    std::ofstream(file) << "not a directory";
    struct Case {
        const char* Name;
        std::string Env;
        std::string Arguments;
        int ExitCode;
        const char* Message;
    };
    // /dev/zero never reaches an end, so only a size limit can stop the read; /dev/full fails
    // writes with "No space left on device". The endless input expects code 2, the other cases 1.
    // The screenshot case asks for second 5 of a run that is over after 6 frames.
    const Case cases[] = {
        {"an endless input", "", "--headless --frames 1 --data-dir " + data + " --input /dev/zero",
         2, "larger than 16 MiB"},
        {"a trace on a full disk", "",
         "--headless --frames 30 --data-dir " + data + " --trace /dev/full", 1,
         "cannot write the trace to /dev/full: No space left on device"},
        {"a dump on a full disk", "",
         "--headless --frames 1 --data-dir " + data + " --dump /dev/full", 1,
         "cannot write the dump to /dev/full"},
        {"a screenshot after the run's end", "",
         "--headless --frames 6 --data-dir " + data + " --screenshot " +
             (dir.Path() / "late.png").string() + "@5",
         1, "before the screenshot"},
        {"notifications of a file", "", "notifications --data-dir " + file, 1,
         "is not a directory"},
        {"a window without a display", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
         "--data-dir " + data, 1, "no display"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Result r = RunProgram(dir, c.Env, c.Arguments);
        EXPECT_EQ(r.ExitCode, c.ExitCode) << r.Output;
        EXPECT_NE(r.Output.find(c.Message), std::string::npos) << r.Output;
    }
}

} // namespace
