// The window skips the template check only for content that passed it before with the same
// program: a file changed since is checked again and its fault named, and a damaged or foreign
// stamp counts as none.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "app/content_stamp.hpp"
#include "app/session.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

// A scene and a level nesting a block whose Radius a case breaks.
const std::map<std::string, std::string> Content = {
    {"scenes/main.json", R"({"name": "Main"})"},
    {"templates/spot.json",
     R"({"name": "spot", "components": [{"type": "SphereCollider", "Radius": 1.5}]})"},
    {"levels/level_01.json", R"({"name": "Level", "children": [{"template": "spot"}]})"},
};

void Write(const fs::path& dir, const std::map<std::string, std::string>& files) {
    for (const auto& [name, text] : files) {
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name, std::ios::binary) << text;
    }
}

struct Loaded {
    bool Ok;
    bool Checked;
    std::string Errors;
};

Loaded Load(const fs::path& content, const fs::path& stamp, const fs::path& shipped = {},
            fs::path* skippedBy = nullptr) {
    ls::ContentLibrary library;
    std::string errors;
    const bool ok = lsapp::LoadStampedContent(content, stamp, library, errors, shipped, skippedBy);
    return {ok, library.TemplatesChecked(), errors};
}

TEST(ContentStamp, OnlyContentThatPassedAsItIsNowSkipsTheCheck) {
    lstest::TempDir dir("lastseat_stamp_");
    const fs::path content = dir.Path() / "content", stamp = dir.Path() / "data/cache/check";
    Write(content, Content);

    const Loaded first = Load(content, stamp);
    ASSERT_TRUE(first.Ok) << first.Errors;
    EXPECT_TRUE(first.Checked);
    ASSERT_TRUE(fs::exists(stamp));
    const Loaded again = Load(content, stamp);
    ASSERT_TRUE(again.Ok) << again.Errors;
    EXPECT_FALSE(again.Checked);

    // Broken since: the same size, so only the bytes tell.
    Write(content,
          {{"templates/spot.json",
            R"({"name": "spot", "components": [{"type": "SphereCollider", "Radius": -15}]})"}});
    const Loaded broken = Load(content, stamp);
    EXPECT_FALSE(broken.Ok);
    EXPECT_TRUE(broken.Checked);
    EXPECT_NE(broken.Errors.find("templates/spot.json: /components/0/Radius"), std::string::npos)
        << broken.Errors;
    // A failed check leaves the stamp of the good content; the good content skips again.
    Write(content, Content);
    EXPECT_FALSE(Load(content, stamp).Checked);

    // A new file, even one no check reads, is another content.
    Write(content, {{"sounds/notes.txt", "x"}});
    EXPECT_TRUE(Load(content, stamp).Checked);
}

TEST(ContentStamp, ADamagedOrForeignStampIsNone) {
    lstest::TempDir dir("lastseat_stamp_");
    const fs::path stamp = dir.Path() / "check";
    EXPECT_EQ(lsapp::ReadContentStamp(stamp, 7), std::nullopt); // missing
    lsapp::WriteContentStamp(stamp, 0x1234, 7);
    EXPECT_EQ(lsapp::ReadContentStamp(stamp, 7), 0x1234u);
    EXPECT_EQ(lsapp::ReadContentStamp(stamp, 8), std::nullopt); // another program's
    const std::string good = lstest::ReadFile(stamp);
    for (const std::string& damaged :
         {std::string(), good.substr(0, good.size() / 2), "x" + good, good.substr(0, 10)}) {
        std::ofstream(stamp, std::ios::binary | std::ios::trunc) << damaged;
        EXPECT_EQ(lsapp::ReadContentStamp(stamp, 7), std::nullopt) << damaged;
    }
}

// The stamp the build ships names the content it checked: only that content skips the check, and
// only for the program that checked it; other content is checked and stamped in the data
// directory, whose stamp then serves.
TEST(ContentStamp, AShippedStampSkipsOnlyTheContentItNames) {
    lstest::TempDir dir("lastseat_stamp_");
    const fs::path content = dir.Path() / "content", shipped = dir.Path() / "share/content_check";
    const fs::path stamp = dir.Path() / "data/cache/content_check";
    Write(content, Content);
    uint64_t hash = 0;
    {
        ls::ContentLibrary library;
        std::string errors;
        ASSERT_TRUE(lsapp::LoadContent(content, library, errors)) << errors;
        hash = library.Hash();
    }
    fs::path skippedBy;
    ASSERT_TRUE(lsapp::WriteContentStamp(shipped, hash));
    const Loaded fromShipped = Load(content, stamp, shipped, &skippedBy);
    ASSERT_TRUE(fromShipped.Ok) << fromShipped.Errors;
    EXPECT_FALSE(fromShipped.Checked);
    EXPECT_EQ(skippedBy, shipped);
    EXPECT_FALSE(fs::exists(stamp)) << "nothing to remember beyond the shipped stamp";

    // Another program's shipped stamp, or a damaged one, is none.
    for (const uint64_t program : {lsapp::ProgramStamp() + 1, uint64_t(0)}) {
        lsapp::WriteContentStamp(shipped, hash, program);
        EXPECT_TRUE(Load(content, dir.Path() / "elsewhere", shipped).Checked) << program;
        fs::remove(dir.Path() / "elsewhere");
    }
    std::ofstream(shipped, std::ios::trunc) << "lastseat content check 1\n";
    EXPECT_TRUE(Load(content, dir.Path() / "elsewhere", shipped).Checked);
    lsapp::WriteContentStamp(shipped, hash);

    // Edited content: checked (a broken file said) though the shipped stamp is there.
    Write(content,
          {{"templates/spot.json",
            R"({"name": "spot", "components": [{"type": "SphereCollider", "Radius": -15}]})"}});
    const Loaded broken = Load(content, stamp, shipped, &skippedBy);
    EXPECT_FALSE(broken.Ok);
    EXPECT_NE(broken.Errors.find("templates/spot.json: /components/0/Radius"), std::string::npos)
        << broken.Errors;
    Write(content,
          {{"templates/spot.json",
            R"({"name": "spot", "components": [{"type": "SphereCollider", "Radius": 9}]})"}});
    const Loaded edited = Load(content, stamp, shipped, &skippedBy);
    ASSERT_TRUE(edited.Ok) << edited.Errors;
    EXPECT_TRUE(edited.Checked);
    EXPECT_TRUE(skippedBy.empty());
    // ... and its stamp in the data directory serves the next start.
    EXPECT_FALSE(Load(content, stamp, shipped, &skippedBy).Checked);
    EXPECT_EQ(skippedBy, stamp);
}

} // namespace
