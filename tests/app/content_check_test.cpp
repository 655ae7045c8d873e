// `lastseat check` refuses every content the game could not play, naming the place, and passes a
// small content that can be played.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include <sys/wait.h>

#include "app/content_check.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

// The smallest content the check accepts: a starting scene and one level in the level list.
const std::map<std::string, std::string> Playable = {
    {"scenes/main.json", R"({"name": "Main"})"},
    {"levels/level_01.json",
     R"({"name": "Level", "children": [{"name": "spot", "components": [{"type": "SphereCollider", "Radius": 0.5, "IsTrigger": true}]}]})"},
    {"config/game_config.json",
     R"({"type": "GameConfig", "name": "GameConfig", "fields": {"Levels": {"LevelsPrefabs": [{"template": "level_01"}]}}})"},
};

// Builds a mono 16-bit PCM WAV whose header may claim a different data size from the one it holds.
// Wav(1000, 10) declares 1000 bytes of samples after a 44-byte header but carries 10, so the file
// ends at byte 54 and reads as cut short.
std::string Wav(uint32_t declaredData, size_t actualData) {
    // RIFF numbers are little-endian, so the bytes are laid out by hand, whatever the host's
    // order: 1000 is 0x3e8 and becomes e8 03 00 00. The braces build the string from a list of
    // characters, which keeps the zero bytes.
    auto u32 = [](uint32_t v) {
        return std::string{char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff),
                           char(v >> 24)};
    };
    auto u16 = [](uint16_t v) { return std::string{char(v & 0xff), char(v >> 8)}; };
    // Format 1 (PCM), one channel, 22050 samples a second, 44100 bytes a second (22050 * 2), 2
    // bytes a sample frame, 16 bits a sample. These have to agree with one another, so that the
    // data size stays the one thing wrong with the file.
    std::string fmt = u16(1) + u16(1) + u32(22050) + u32(44100) + u16(2) + u16(16);
    // 36 is what follows the RIFF size field before the samples: 4 for "WAVE", 24 for the fmt
    // chunk and 8 for the data chunk's header.
    std::string out = "RIFF" + u32(36 + declaredData) + "WAVE" + "fmt " + u32(16) + fmt + "data" +
                      u32(declaredData) + std::string(actualData, '\0');
    return out;
}

// One way to spoil the Playable content: Changes is laid over it, and the check's first problem
// must contain Problem.
struct Case {
    const char* Name;
    std::map<std::string, std::string> Changes; // file -> new text ("" removes the file)
    const char* Problem;                        // part of the first problem
};

// A row replaces whole files, so the configuration rows repeat the valid level list; without it
// the empty list could be reported instead of the intended fault. The numbers are picked for where
// they fail: 1e400 is too large for a double and stops the JSON parser, while 1e39 fits a double
// but exceeds a float's limit of about 3.4e38. The layer 4294967298 is 2^32 + 2, which would pass
// as layer 2 if cut to 32 bits.
const Case Cases[] = {
    {"no starting scene", {{"scenes/main.json", ""}}, "scenes/main.json: missing"},
    {"an empty level list",
     {{"config/game_config.json",
       R"({"type": "GameConfig", "name": "GameConfig", "fields": {"Levels": {"LevelsPrefabs": []}}})"}},
     "config/game_config.json: /fields/Levels/LevelsPrefabs: the level list is empty"},
    {"no game configuration", {{"config/game_config.json", ""}}, "no GameConfig asset"},
    {"a sound that is not a WAV", {{"sounds/pop.wav", "ID3 not a wave"}}, "not a RIFF/WAVE file"},
    {"a truncated sound", {{"sounds/pop.wav", Wav(1000, 10)}}, "truncated"},
    {"a number beyond double range",
     {{"levels/level_01.json", R"({"name": "Level", "transform": {"position": [1e400, 0, 0]}})"}},
     "levels/level_01.json: not valid content JSON: number overflow"},
    {"an enum value out of range",
     {{"config/game_config.json",
       R"({"type": "GameConfig", "name": "GameConfig", "fields": {"Levels": {"LevelsPrefabs": [{"template": "level_01"}]}, "HUD": {"PunchEase": 99}}})"}},
     "/fields/HUD/PunchEase: no value 99"},
    {"a float that overflows",
     {{"config/game_config.json",
       R"({"type": "GameConfig", "name": "GameConfig", "fields": {"Levels": {"LevelsPrefabs": [{"template": "level_01"}]}, "Gameplay": {"HealingTime": 1e39}}})"}},
     "/fields/Gameplay/HealingTime: expected a number from"},
    {"a negative collider size",
     {{"levels/level_01.json",
       R"({"name": "Level", "components": [{"type": "BoxCollider", "Size": [1, -2, 1]}]})"}},
     "levels/level_01.json: /components/0/Size: expected Size from 0.0"},
    {"a capsule along no axis",
     {{"levels/level_01.json",
       R"({"name": "Level", "components": [{"type": "CapsuleCollider", "Direction": 3}]})"}},
     "/components/0/Direction: expected Direction from 0.0 to 2.0, got 3"},
    {"a car without its path follower",
     {{"levels/level_01.json",
       R"({"name": "Level", "children": [{"name": "van", "tag": "car", "components": [{"type": "BoxCollider"}]}]})"}},
     "levels/level_01.json: object 'Level/van' is tagged \"car\" but has no PathFollower"},
    {"a layer that would wrap",
     {{"levels/level_01.json", R"({"name": "Level", "layer": 4294967298})"}},
     "/layer: expected a whole number from 0 to 31"},
};

void Write(const fs::path& dir, const std::map<std::string, std::string>& files) {
    for (const auto& [name, text] : files) {
        // Removing a file that is not there is no error, so the same call serves new, replaced and
        // deleted files.
        fs::remove(dir / name);
        if (text.empty()) continue;
        // An ofstream does not create folders, and its failure to open would go unnoticed here.
        // The sound cases need this, as Playable has no sounds folder.
        fs::create_directories((dir / name).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the check reads it.
        std::ofstream(dir / name, std::ios::binary) << text;
    }
}

TEST(ContentCheck, PassesPlayableContentAndTheShippedContent) {
    lstest::TempDir dir("lastseat_check_");
    Write(dir.Path(), Playable);
    const auto small = lsapp::CheckContent(dir.Path());
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(small.Problems.empty()) << small.Problems.front();
    const auto shipped = lsapp::CheckContent(LASTSEAT_CONTENT_DIR);
    EXPECT_TRUE(shipped.Problems.empty()) << shipped.Problems.front();
    // Guards against a pass that comes from having read next to nothing.
    EXPECT_GT(shipped.Templates, 10u);
}

TEST(ContentCheck, RefusesWhatTheGameCannotPlay) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.Name);
        lstest::TempDir dir("lastseat_check_");
        Write(dir.Path(), Playable);
        // Goes second, over the playable files, so the row's text wins. The folder is new for each
        // case, so no fault carries over to the next.
        Write(dir.Path(), c.Changes);
        const auto check = lsapp::CheckContent(dir.Path());
        // Must stop the test here, because front() below needs at least one problem.
        ASSERT_FALSE(check.Problems.empty());
        EXPECT_NE(check.Problems.front().find(c.Problem), std::string::npos)
            << check.Problems.front();
    }
}

TEST(ContentCheck, AnEmptyFolderIsRefusedByTheProgram) {
    lstest::TempDir dir("lastseat_check_");
    fs::create_directories(dir.Path() / "content");
    const std::string out = (dir.Path() / "out.txt").string();
    const std::string command = std::string("\"") + LASTSEAT_BINARY + "\" check --content \"" +
                                (dir.Path() / "content").string() + "\" > \"" + out + "\" 2>&1";
    // The result is a wait status, not the exit code; WEXITSTATUS has a meaning only once
    // WIFEXITED holds, hence the ASSERT between them.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string text = lstest::ReadFile(out);
    EXPECT_NE(text.find("holds no content files"), std::string::npos) << text;
    EXPECT_NE(text.find("lastseat check: the content in"), std::string::npos) << text;
}

// `check --ship DIR` (the build's step) leaves the check's stamp and the font's atlas there for
// content that passes, and no stamp for content that does not.
TEST(ContentCheck, ShipsAStampOnlyForContentThatPasses) {
    lstest::TempDir dir("lastseat_check_");
    const fs::path content = dir.Path() / "content", ship = dir.Path() / "ship";
    Write(content, Playable);
    fs::create_directories(content / "fonts");
    // Playable has no font, and the atlas expected below needs one. The folder is made first
    // because copy_file does not create it.
    fs::copy_file(fs::path(LASTSEAT_CONTENT_DIR) / "fonts/DejaVuSans-Bold.ttf",
                  content / "fonts/DejaVuSans-Bold.ttf");
    const std::string out = (dir.Path() / "out.txt").string();
    // Runs the check on the folder as it stands at the call and overwrites out.txt, so the file
    // holds the latest run's output. An abnormal end gives -1, which matches neither expected
    // code.
    auto check = [&] {
        const std::string command = std::string("\"") + LASTSEAT_BINARY + "\" check --content \"" +
                                    content.string() + "\" --ship \"" + ship.string() + "\" > \"" +
                                    out + "\" 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    ASSERT_EQ(check(), 0) << lstest::ReadFile(out);
    EXPECT_NE(lstest::ReadFile(ship / "content_check").find("lastseat content check"),
              std::string::npos);
    EXPECT_GT(fs::file_size(ship / "font_atlas.bin"), 1000000u);

    // The ship folder still holds the stamp of the first run. The last expectation therefore asks
    // more than that a failing check writes no stamp: the earlier one has to be gone too.
    Write(content, {{"scenes/main.json", ""}});
    EXPECT_EQ(check(), 1);
    EXPECT_NE(lstest::ReadFile(out).find("scenes/main.json: missing"), std::string::npos)
        << lstest::ReadFile(out);
    EXPECT_FALSE(fs::exists(ship / "content_check"));
}

} // namespace
