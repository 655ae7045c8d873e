// Preferences: typed values, the prefs.json file and its atomic replacement, bad files kept aside,
// the end-of-frame and exit writes, and where the data directory is.
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/prefs/prefs.hpp"
#include "platform/scene/scene.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

using lstest::TempDir;

using lstest::ReadFile;
void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}
std::vector<fs::path> KeptAside(const fs::path& dir) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0)
            out.push_back(e.path());
    return out;
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// ---- values
// --------------------------------------------------------------------------------------

TEST(PreferenceStore, ValuesAreTypedAndAnotherTypeReadsTheDefault) {
    ls::PreferenceStore store;
    store.SetInt("Music", 1);
    store.SetFloat("welcome", 1.0f);
    store.SetString("name", "Ana");

    EXPECT_EQ(store.GetInt("Music", -1), 1);
    EXPECT_FLOAT_EQ(store.GetFloat("Music", -1), -1); // stored as int
    EXPECT_EQ(store.GetString("Music", "none"), "none");
    EXPECT_EQ(store.GetInt("welcome", 7), 7); // stored as float
    EXPECT_FLOAT_EQ(store.GetFloat("welcome"), 1.0f);
    EXPECT_EQ(store.GetInt("name"), 0);
    EXPECT_EQ(store.GetString("name"), "Ana");
    EXPECT_EQ(store.GetInt("absent", 42), 42);
    EXPECT_TRUE(store.HasKey("welcome"));
    EXPECT_FALSE(store.HasKey("absent"));

    // One key, one value: the int 0 the notifications write replaces the sound manager's 1.0.
    store.SetInt("welcome", 0);
    EXPECT_EQ(store.TypeOf("welcome"), ls::PrefType::Int);
    EXPECT_FLOAT_EQ(store.GetFloat("welcome", 5), 5);
    EXPECT_TRUE(store.HasKey("welcome"));

    store.DeleteKey("Music");
    EXPECT_FALSE(store.HasKey("Music"));
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"name", "welcome"}));
    store.DeleteAll();
    EXPECT_TRUE(store.Keys().empty());
}

TEST(PreferenceStore, RefusesWhatTheFileCannotHold) {
    ls::PreferenceStore store;
    ls::LogCapture log;
    store.SetFloat("f", std::nanf(""));
    store.SetFloat("g", INFINITY);
    store.SetString("s", "\xff\xfe bad");
    EXPECT_FALSE(store.HasKey("f"));
    EXPECT_FALSE(store.HasKey("g"));
    EXPECT_FALSE(store.HasKey("s"));
    EXPECT_EQ(log.Count(ls::LogLevel::Error, "not stored"), 3);
    EXPECT_FALSE(store.IsDirty());
}

// ---- the file
// ---------------------------------------------------------------------------------------

TEST(PreferenceStore, ValuesSurviveAReloadWithTheirTypesInTheDocumentedFormat) {
    TempDir dir;
    const fs::path file = dir.Path() / "sub" / "prefs.json"; // the directory is made on save
    {
        ls::PreferenceStore store;
        EXPECT_TRUE(store.Load(file)); // none yet: a first run
        store.SetInt("CurrentLevel", 3);
        store.SetInt("Min", INT32_MIN);
        store.SetFloat("welcome", 1.0f);
        store.SetFloat("tenth", 0.1f);
        store.SetString("quote", "say \"hi\" \u00e9\n");
        store.SetString("empty", "");
        ASSERT_TRUE(store.Save());
        EXPECT_FALSE(store.IsDirty());
    }
    const Json onDisk = Json::parse(ReadFile(file));
    EXPECT_EQ(onDisk, Json::parse(R"({"int": {"CurrentLevel": 3, "Min": -2147483648},
        "float": {"welcome": 1.0, "tenth": 0.1}, "string": {"quote": "say \"hi\" é\n", "empty": ""}})"));
    EXPECT_NE(ReadFile(file).find("\"tenth\": 0.1"), std::string::npos); // not 0.100000001...

    ls::PreferenceStore again;
    EXPECT_TRUE(again.Load(file));
    EXPECT_EQ(again.GetInt("CurrentLevel"), 3);
    EXPECT_EQ(again.GetInt("Min"), INT32_MIN);
    EXPECT_EQ(again.TypeOf("welcome"), ls::PrefType::Float);
    EXPECT_EQ(again.GetFloat("tenth"), 0.1f);
    EXPECT_EQ(again.GetString("quote"), "say \"hi\" \u00e9\n");
    EXPECT_EQ(again.TypeOf("empty"), ls::PrefType::String);
    EXPECT_FALSE(again.IsDirty());
    EXPECT_FALSE(fs::exists(dir.Path() / "sub" / "prefs.json.tmp"));
}

TEST(PreferenceStore, AWriteThatFailsBeforeTheRenameLeavesTheOldFile) {
    TempDir dir;
    const fs::path file = dir.Path() / "prefs.json";
    ls::PreferenceStore store;
    store.Load(file);
    store.SetInt("CurrentLevel", 2);
    ASSERT_TRUE(store.Save());
    const std::string before = ReadFile(file);

    // Something in the way of the temporary file: the write fails before anything is renamed.
    fs::create_directory(dir.Path() / "prefs.json.tmp");
    ls::LogCapture log;
    store.SetInt("CurrentLevel", 3);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(log.Count(ls::LogLevel::Error, (dir.Path() / "prefs.json.tmp").string()), 1);

    // End-of-frame saves report a failure once, not every frame; the next change tries again.
    EXPECT_FALSE(store.SaveIfChanged());
    EXPECT_EQ(log.Count(ls::LogLevel::Error), 1);
    fs::remove(dir.Path() / "prefs.json.tmp");
    store.SetInt("Currency", 5);
    EXPECT_TRUE(store.SaveIfChanged());
    ls::PreferenceStore reloaded;
    reloaded.Load(file);
    EXPECT_EQ(reloaded.GetInt("CurrentLevel"), 3);
    EXPECT_EQ(reloaded.GetInt("Currency"), 5);
}

TEST(PreferenceStore, ABadFileIsKeptAsideAndPlayStartsEmpty) {
    std::string randomBytes;
    std::mt19937 rng(7);
    for (int i = 0; i < 256; ++i)
        randomBytes.push_back(char(rng() & 0xff));
    const std::string good =
        R"({"int": {"CurrentLevel": 4, "Music": 1}, "float": {}, "string": {}})";

    struct Case {
        const char* what;
        std::string contents;
        const char* reason;
    } cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "not valid JSON"},
        {"random bytes", randomBytes, "not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"not an object", "[1, 2]", "expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path file = dir.Path() / "prefs.json";
        WriteFile(file, c.contents);
        ls::LogCapture log;
        ls::PreferenceStore store;
        EXPECT_FALSE(store.Load(file));
        EXPECT_TRUE(store.Keys().empty());

        // The bad file is kept, byte for byte, under a new name; the error names both.
        const auto aside = KeptAside(dir.Path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(store.KeptAsideFile(), aside[0]);
        EXPECT_EQ(ReadFile(aside[0]), c.contents);
        ASSERT_EQ(log.Count(ls::LogLevel::Error), 1);
        const std::string& line = log.Lines()[0].text;
        EXPECT_NE(line.find(file.string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_NE(line.find(aside[0].filename().string()), std::string::npos) << line;

        EXPECT_NE(line.find("starting from empty preferences"), std::string::npos) << line;

        // Nothing is written until something changes; then a fresh file replaces the bad one.
        EXPECT_FALSE(store.IsDirty());
        store.SetInt("after", 1);
        ASSERT_TRUE(store.Save());
        ls::PreferenceStore reloaded;
        EXPECT_TRUE(reloaded.Load(file));
        EXPECT_EQ(reloaded.Keys(), std::vector<std::string>{"after"});
    }
}

// A file of the store's shape with a few bad entries keeps its good ones: one bad value must
// not cost the player the level and the settings.
TEST(PreferenceStore, BadEntriesAreDroppedAndTheGoodOnesKept) {
    struct Case {
        const char* what;
        std::string contents;
        std::vector<std::string> kept;
        const char* reason;
    } cases[] = {
        {"wrong value types",
         R"({"int": {"CurrentLevel": 4, "Music": "yes", "Big": 3000000000, "Half": 2.5},
             "float": {"welcome": true, "speed": 2}, "string": {"name": 5, "ok": "x"}})",
         {"CurrentLevel", "ok", "speed"},
         "/int/Music: expected an integer, got a string \"yes\""},
        {"a volume out of its type",
         R"({"int": {"CurrentLevel": 3, "Music": 1.5}})",
         {"CurrentLevel"},
         "/int/Music: expected an integer, got the number 1.5"},
        {"section of the wrong kind",
         R"({"int": [1], "string": {"ok": "x"}})",
         {"ok"},
         "/int: expected an object, got a list"},
        {"unknown section",
         R"({"bool": {"a": true}, "int": {"n": 1}})",
         {"n"},
         "/bool: unknown section"},
        {"one key twice",
         R"({"int": {"welcome": 0}, "float": {"welcome": 1.0}})",
         {"welcome"},
         "/float/welcome: the key is already stored under another type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path file = dir.Path() / "prefs.json";
        WriteFile(file, c.contents);
        ls::LogCapture log;
        ls::PreferenceStore store;
        EXPECT_FALSE(store.Load(file));
        EXPECT_EQ(store.Keys(), c.kept);

        // The file as it was is kept aside byte for byte; one error names the bad entries.
        const auto aside = KeptAside(dir.Path());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), c.contents);
        ASSERT_EQ(log.Count(ls::LogLevel::Error), 1);
        const std::string& line = log.Lines()[0].text;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_NE(line.find(aside[0].filename().string()), std::string::npos) << line;
        EXPECT_NE(line.find("bad entries are dropped"), std::string::npos) << line;

        // The good entries are written back at once, and load cleanly.
        EXPECT_TRUE(store.IsDirty());
        ASSERT_TRUE(store.SaveIfChanged());
        ls::PreferenceStore reloaded;
        EXPECT_TRUE(reloaded.Load(file));
        EXPECT_EQ(reloaded.Keys(), c.kept);
    }
    TempDir dir;
    const fs::path file = dir.Path() / "prefs.json";
    WriteFile(file, R"({"int": {"CurrentLevel": 7, "Music": 1.5}, "float": {"x": 0.25}})");
    ls::PreferenceStore store;
    ls::LogCapture log;
    store.Load(file);
    EXPECT_EQ(store.GetInt("CurrentLevel"), 7);
    EXPECT_EQ(store.GetFloat("x"), 0.25f);
    EXPECT_FALSE(store.HasKey("Music"));
}

TEST(PreferenceStore, TwoBadFilesInARowAreBothKept) {
    TempDir dir;
    const fs::path file = dir.Path() / "prefs.json";
    ls::LogCapture log;
    for (const char* text : {"{", "}"}) {
        WriteFile(file, text);
        ls::PreferenceStore store;
        EXPECT_FALSE(store.Load(file));
    }
    auto aside = KeptAside(dir.Path());
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadFile(aside[0]), ReadFile(aside[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"{", "}"}));
}

// Power loss: a writer killed with SIGKILL at any moment, 300 times, never leaves a file
// that does not load, nor one older than the last write it finished.
TEST(PreferenceStore, KilledWhileWritingLeavesTheLastCompletedWrite) {
    TempDir dir;
    const fs::path file = dir.Path() / "prefs.json";
    std::mt19937 rng(11);
    int lastSeen = 0; // no file yet: no count
    for (int run = 0; run < 300; ++run) {
        SCOPED_TRACE(run);
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            ls::Log::SetConsoleEnabled(false);
            ls::PreferenceStore store;
            store.Load(file);
            const std::string filler(4000, 'x'); // writes big enough to be caught halfway
            for (int i = store.GetInt("count", 0) + 1;; ++i) {
                store.SetInt("count", i);
                store.SetString("filler", filler + std::to_string(i));
                if (!store.Save()) ::_exit(3);
                // Told only once the write is complete (renamed and synced).
                if (::write(report[1], &i, sizeof i) != sizeof i) ::_exit(4);
            }
        }
        ::close(report[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 4000));
        ::kill(child, SIGKILL);
        int completed = lastSeen;
        for (int n; ::read(report[0], &n, sizeof n) == sizeof n;)
            completed = n;
        ::close(report[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

        ls::LogCapture log;
        ls::PreferenceStore store;
        ASSERT_TRUE(fs::exists(file) || completed == 0);
        ASSERT_TRUE(store.Load(file)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
        const int count = store.GetInt("count", 0);
        // The kill may come between a finished rename and its report: one ahead is fine.
        EXPECT_TRUE(count == completed || count == completed + 1)
            << count << " after " << completed;
        EXPECT_EQ(store.GetString("filler"),
                  count == 0 ? "" : std::string(4000, 'x') + std::to_string(count));
        lastSeen = count;
    }
    EXPECT_GT(lastSeen, 0);
    EXPECT_TRUE(KeptAside(dir.Path()).empty()) << "no load ever found a damaged file";
}

// ---- the system: end of frame and exit ----------------------------------------------------------

TEST(PrefsSystem, WritesAtTheEndOfAFrameWithChangesAndAtExit) {
    TempDir dir;
    const fs::path file = dir.Path() / "prefs.json";
    {
        ls::World world;
        auto& prefs = world.AddSystem<ls::PrefsSystem>(dir.Path());
        EXPECT_EQ(&ls::PreferenceStore::Current(), &prefs.Store());

        world.Step(0.1f);
        EXPECT_FALSE(fs::exists(file)); // nothing changed, nothing written

        ls::PreferenceStore::Current().SetInt("CurrentLevel", 2);
        EXPECT_FALSE(fs::exists(file)); // not at once...
        world.Step(0.1f);
        EXPECT_TRUE(fs::exists(file)); // ...but at the end of the frame
        EXPECT_EQ(Json::parse(ReadFile(file))["int"]["CurrentLevel"], 2);

        fs::remove(file);
        ls::PreferenceStore::Current().SetInt("CurrentLevel", 2); // the same value: no change
        world.Step(0.1f);
        EXPECT_FALSE(fs::exists(file));

        ls::PreferenceStore::Current().SetString("last", "exit");
    } // the World ends without another frame
    ls::PreferenceStore reloaded;
    reloaded.Load(file);
    EXPECT_EQ(reloaded.GetString("last"), "exit");
    EXPECT_EQ(reloaded.GetInt("CurrentLevel"), 2);
}

// ---- the data directory ------------------------------------------------------------------------

TEST(DataDirectory, CommandLineThenXdgThenHome) {
    ScopedEnv home("HOME", "/home/ana");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(ls::DefaultDataDirectory(), fs::path("/data/xdg/lastseat"));
        EXPECT_EQ(ls::ResolveDataDirectory("/tmp/run1"), fs::path("/tmp/run1"));
        EXPECT_EQ(ls::ResolveDataDirectory(""), fs::path("/data/xdg/lastseat"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/dir"); // not absolute: ignored
        EXPECT_EQ(ls::DefaultDataDirectory(), fs::path("/home/ana/.local/share/lastseat"));
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(ls::DefaultDataDirectory(), fs::path("/home/ana/.local/share/lastseat"));
}

} // namespace
