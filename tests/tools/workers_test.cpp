// Jobs run in forked workers: their results come back in job order whatever the number of
// workers, and a failure to start them part way leaves no worker running and no pipe open.
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/workers.hpp"

namespace {

size_t OpenFiles() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

TEST(Workers, ResultsComeBackInJobOrderForAnyNumberOfWorkers) {
    for (int workers : {1, 3, 8}) {
        std::vector<std::string> results;
        std::string error;
        ASSERT_TRUE(lstools::RunInWorkers(
            20, workers, [](size_t i) { return std::string(i + 1, char('a' + i % 26)); }, results,
            error, {}))
            << error;
        ASSERT_EQ(results.size(), 20u);
        for (size_t i = 0; i < results.size(); ++i)
            EXPECT_EQ(results[i], std::string(i + 1, char('a' + i % 26))) << workers;
    }
}

// With room for only a few more open files, the pipe for a later worker cannot be made.
TEST(Workers, AStartThatFailsPartWayStopsTheWorkersItStarted) {
    const size_t before = OpenFiles();
    rlimit limit{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
    rlimit tight = limit;
    tight.rlim_cur = before + 6; // the directory listing above needs one too
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    std::vector<std::string> results;
    std::string error;
    const bool ran = lstools::RunInWorkers(40, 12, [](size_t i) { return std::to_string(i); },
                                           results, error, {});
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
    EXPECT_FALSE(ran);
    EXPECT_NE(error.find("cannot make a pipe"), std::string::npos) << error;
    EXPECT_EQ(OpenFiles(), before);
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a worker was left behind";
    EXPECT_EQ(errno, ECHILD);
}

} // namespace
