// Where the program finds its content: --content above all, the source tree for a program in its
// build directory, <prefix>/share/lastseat/content for <prefix>/bin/lastseat, and never another
// place when the chosen one is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/session.hpp"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> g_made; // removed after each test

fs::path FreshDirectory(const std::string& name) {
    // The process id keeps runs of this test from other checkouts on the same machine apart.
    fs::path dir = fs::temp_directory_path() /
                   ("lastseat_lookup_test_" + std::to_string(getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    g_made.push_back(dir);
    return dir;
}

// An installed tree: <root>/bin/lastseat (a stand-in file) and, if asked, its content folder.
fs::path MakePrefix(const std::string& name, bool withContent) {
    const fs::path root = FreshDirectory(name);
    fs::create_directories(root / "bin");
    std::ofstream(root / "bin" / "lastseat") << "";
    if (withContent) fs::create_directories(root / "share" / "lastseat" / "content");
    return root;
}

class ContentLookupTest : public ::testing::Test {
protected:
    void SetUp() override { unsetenv("LASTSEAT_CONTENT"); }
    void TearDown() override {
        unsetenv("LASTSEAT_CONTENT");
        for (const fs::path& dir : g_made)
            fs::remove_all(dir);
        g_made.clear();
    }
};

TEST_F(ContentLookupTest, EachKindOfProgramFindsItsOwnContent) {
    const fs::path prefix = MakePrefix("installed", true);
    struct Case {
        const char* What;
        std::string ContentOption;
        fs::path Program;
        fs::path Expected;
    };
    const Case cases[] = {
        {"an installed program", "", prefix / "bin" / "lastseat",
         prefix / "share" / "lastseat" / "content"},
        {"the program in its build directory", "", LASTSEAT_BINARY, LASTSEAT_CONTENT_DIR},
        {"--content above the installed content", LASTSEAT_CONTENT_DIR, prefix / "bin/lastseat",
         LASTSEAT_CONTENT_DIR},
        {"--content above the source tree", (prefix / "share/lastseat/content").string(),
         LASTSEAT_BINARY, prefix / "share/lastseat/content"},
    };
    for (const Case& c : cases) {
        lsapp::Options options;
        options.ContentDir = c.ContentOption;
        const lsapp::ContentLookup found = lsapp::FindContent(options, c.Program);
        EXPECT_EQ(found.Directory, c.Expected) << c.What << ": " << found.Error();
    }
}

TEST_F(ContentLookupTest, TheEnvironmentVariableStandsBelowTheOption) {
    const fs::path prefix = MakePrefix("env", true);
    setenv("LASTSEAT_CONTENT", LASTSEAT_CONTENT_DIR, 1);
    lsapp::Options options;
    EXPECT_EQ(lsapp::FindContent(options, prefix / "bin/lastseat").Directory, LASTSEAT_CONTENT_DIR);
    options.ContentDir = (prefix / "share/lastseat/content").string();
    EXPECT_EQ(lsapp::FindContent(options, prefix / "bin/lastseat").Directory,
              prefix / "share/lastseat/content");
}

TEST_F(ContentLookupTest, MissingContentIsNamedAndNothingElseIsTaken) {
    const fs::path prefix = MakePrefix("missing", false);
    const fs::path expected = prefix / "share" / "lastseat" / "content";
    lsapp::Options options;
    lsapp::ContentLookup found = lsapp::FindContent(options, prefix / "bin" / "lastseat");
    EXPECT_TRUE(found.Directory.empty());
    ASSERT_EQ(found.Looked.size(), 1u);
    EXPECT_NE(found.Error().find(expected.string()), std::string::npos) << found.Error();
    EXPECT_NE(found.Error().find("does not exist"), std::string::npos) << found.Error();
    EXPECT_EQ(found.Error().find(LASTSEAT_CONTENT_DIR), std::string::npos) << found.Error();

    // A file where the folder should be, and a --content that names nothing.
    std::ofstream(prefix / "file") << "x";
    options.ContentDir = (prefix / "file").string();
    found = lsapp::FindContent(options, LASTSEAT_BINARY);
    EXPECT_TRUE(found.Directory.empty());
    EXPECT_NE(found.Error().find("--content"), std::string::npos) << found.Error();
    EXPECT_NE(found.Error().find("is not a directory"), std::string::npos) << found.Error();

    // Without its own place the program cannot guess: it asks for --content.
    options.ContentDir.clear();
    found = lsapp::FindContent(options, fs::path());
    EXPECT_TRUE(found.Directory.empty());
    EXPECT_NE(found.Error().find("--content"), std::string::npos) << found.Error();
}

// The real program, copied out of its build directory with no content beside it, refuses to
// start and names the place it looked at.
TEST_F(ContentLookupTest, ACopiedProgramWithoutContentSaysWhereItLookedAndFails) {
    const fs::path root = FreshDirectory("copied");
    fs::create_directories(root / "bin");
    fs::copy_file(LASTSEAT_BINARY, root / "bin" / "lastseat");
    for (const char* mode : {"check", "--headless --seconds 1"}) {
        const std::string command = "cd \"" + root.string() + "\" && \"" +
                                    (root / "bin/lastseat").string() + "\" " + mode + " > \"" +
                                    (root / "out.txt").string() + "\" 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(root / "out.txt");
        std::stringstream out;
        out << in.rdbuf();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << mode << ": " << out.str();
        EXPECT_NE(out.str().find((root / "share/lastseat/content").string()), std::string::npos)
            << mode << ": " << out.str();
    }
}

} // namespace
