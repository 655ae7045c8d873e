/*
 * Checks font loading, text measuring, line layout, UTF-8 decoding and the storing of a baked
 * atlas on disk. One atlas is baked when the fixture starts and serves both as the subject of the
 * measuring and layout tests and as the reference for the disk tests. Those load further atlases
 * through temporary files, spoil the files in small ways, and compare pixels and text widths with
 * the shared atlas. The decoding test stands apart and needs no font.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include <gtest/gtest.h>

#include "gl/font_atlas.hpp"
#include "support/temp_dir.hpp"

namespace ls::gl {
namespace {

class FontAtlasTest : public ::testing::Test {
protected:
    // Baking happens once for the suite. A load failure is kept as text so that SetUp can turn it
    // into a skip, with the reason, before a test body touches the font.
    static void SetUpTestSuite() {
        s_font = new FontAtlas();
        std::string error;
        if (!s_font->Load(std::string(LASTSEAT_CONTENT_DIR) + "/" + ContentFontFile, error))
            s_error = error;
    }
    static void TearDownTestSuite() { delete s_font; }
    void SetUp() override {
        if (!s_error.empty()) GTEST_SKIP() << s_error;
    }
    static FontAtlas* s_font;
    static std::string s_error;

    // Starts from an empty list, so the number of quads returned belongs to this text alone. The
    // default size of 40 matches the size the tests pass to MeasureLine.
    std::vector<GlyphQuad> Lay(std::string_view text, glm::vec2 rectMin, glm::vec2 size,
                               TextAlign align, float fontSize = 40) {
        std::vector<GlyphQuad> q;
        s_font->Layout(text, fontSize, rectMin, size, align, q);
        return q;
    }
};
FontAtlas* FontAtlasTest::s_font = nullptr;
std::string FontAtlasTest::s_error;

// Smallest x and smallest y taken separately, so they may come from different quads. An empty list
// gives back the starting 1e9.
glm::vec2 Lo(const std::vector<GlyphQuad>& q) {
    glm::vec2 lo(1e9f);
    for (const GlyphQuad& g : q)
        lo = glm::min(lo, g.Min);
    return lo;
}
// The counterpart of Lo: quads with Max (10, 5) and (7, 9) give (10, 9). An empty list gives -1e9.
glm::vec2 Hi(const std::vector<GlyphQuad>& q) {
    glm::vec2 hi(-1e9f);
    for (const GlyphQuad& g : q)
        hi = glm::max(hi, g.Max);
    return hi;
}

TEST(FontAtlasLoad, MissingOrBrokenFileSaysWhich) {
    FontAtlas font;
    std::string error;
    EXPECT_FALSE(font.Load("/nonexistent/Font.ttf", error));
    EXPECT_NE(error.find("/nonexistent/Font.ttf"), std::string::npos);
    EXPECT_FALSE(font.IsLoaded());
    // A file that is not a font at all.
    const std::string notFont = ::testing::TempDir() + "not_a_font.ttf";
    FILE* f = std::fopen(notFont.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("hello, this is not a font file", f);
    // Closing flushes the buffered text, so Load finds the bytes on disk.
    std::fclose(f);
    // Clears the first failure's message, so the text checked next must come from the second Load.
    error.clear();
    EXPECT_FALSE(font.Load(notFont, error));
    EXPECT_NE(error.find("not a TrueType font"), std::string::npos) << error;
    EXPECT_EQ(font.MeasureLine("abc", 40), 0.0f);
}

TEST_F(FontAtlasTest, MeasuresInProportionToSize) {
    const float w40 = s_font->MeasureLine("Level 3", 40);
    // A loose plausibility range: seven characters between 100 and 200 pixels means roughly 14 to
    // 29 pixels apiece.
    EXPECT_GT(w40, 100);
    EXPECT_LT(w40, 200);
    EXPECT_NEAR(s_font->MeasureLine("Level 3", 80), 2 * w40, 0.01f);
    EXPECT_GT(s_font->MeasureLine("WWW", 40), s_font->MeasureLine("iii", 40));
    // Kerned pairs sit closer than their letters alone, after the font file is let go.
    EXPECT_LT(s_font->MeasureLine("AV", 40),
              s_font->MeasureLine("A", 40) + s_font->MeasureLine("V", 40) - 1);
    // Two H's have no kerning between them, so the width is the plain sum, unlike the "AV" pair
    // above.
    EXPECT_FLOAT_EQ(s_font->MeasureLine("HH", 40), 2 * s_font->MeasureLine("H", 40));
    EXPECT_NEAR(s_font->LineHeight(40), 40 * 1.164f, 1.0f); // this font's ascent + descent
    // A newline starts a second line: the width is that of the wider line, here "RETRY", and the
    // height is two line heights.
    const glm::vec2 two = s_font->Measure("NEXT\nRETRY", 40);
    EXPECT_FLOAT_EQ(two.x, s_font->MeasureLine("RETRY", 40));
    EXPECT_FLOAT_EQ(two.y, 2 * s_font->LineHeight(40));
}

TEST_F(FontAtlasTest, AlignsEachLineInItsRectangle) {
    const glm::vec2 rectMin(100, 200), size(600, 100);
    const auto left = Lay("NEXT", rectMin, size, TextAlign::Left);
    const auto centre = Lay("NEXT", rectMin, size, TextAlign::Center);
    const auto right = Lay("NEXT", rectMin, size, TextAlign::Right);
    // Stops the test here if the count is off: without quads, Lo and Hi would return their 1e9
    // starting values and the position checks would tell nothing.
    ASSERT_EQ(left.size(), 4u);
    // Quads carry the distance field's margin, so compare with a few pixels of slack.
    EXPECT_NEAR(Lo(left).x, rectMin.x, 8);
    EXPECT_NEAR(Hi(right).x, rectMin.x + size.x, 8);
    // The margins at the two ends largely cancel in the midpoint, so 3 pixels of slack do instead
    // of 8. The expected middle is x = 100 + 600 / 2 = 400.
    EXPECT_NEAR((Lo(centre).x + Hi(centre).x) / 2, rectMin.x + size.x / 2, 3);
    // Capital letters sit in the middle of the rectangle's height.
    EXPECT_NEAR((Lo(centre).y + Hi(centre).y) / 2, rectMin.y + size.y / 2, 3);
    for (const GlyphQuad& q : centre) {
        EXPECT_LT(q.UvMin.x, q.UvMax.x);
        EXPECT_GE(q.UvMin.x, 0);
        EXPECT_LE(q.UvMax.y, 1);
    }
}

TEST_F(FontAtlasTest, WrapsAtSpacesToTheRectangleWidth) {
    // The width comes from the font itself, so the break point does not hang on its metrics: "THE
    // BUS" fits with 10 pixels to spare, and the longer text must go onto a second line.
    const float word = s_font->MeasureLine("THE BUS", 40);
    const glm::vec2 size(word + 10, 200);
    const auto one = Lay("THE BUS", {0, 0}, size, TextAlign::Left);
    const auto three = Lay("THE BUS IS FULL", {0, 0}, size, TextAlign::Left);
    EXPECT_LT(Hi(one).y - Lo(one).y, s_font->LineHeight(40) * 1.2f);
    EXPECT_GT(Hi(three).y - Lo(three).y, s_font->LineHeight(40) * 1.5f);
    EXPECT_LE(Hi(three).x, size.x + 8);
    EXPECT_EQ(s_font->Measure("THE BUS IS FULL", 40, size.x).y, 2 * s_font->LineHeight(40));
    // A single word wider than the rectangle stays whole on its line.
    EXPECT_EQ(s_font->Measure("UNBREAKABLEWORD", 40, 20).y, s_font->LineHeight(40));
    // Spaces draw nothing but still move the pen.
    EXPECT_EQ(Lay("A B", {0, 0}, {0, 0}, TextAlign::Left).size(), 2u);
}

TEST_F(FontAtlasTest, UnknownAndBrokenCharactersStillShow) {
    // Three bytes form one code point, so one quad is expected, not three. In the next check five
    // bytes make four characters.
    EXPECT_EQ(Lay("\xE6\x97\xA5", {0, 0}, {100, 100}, TextAlign::Left).size(), 1u); // U+65E5
    EXPECT_EQ(Lay("caf\xC3\xA9", {0, 0}, {100, 100}, TextAlign::Left).size(), 4u);
    EXPECT_TRUE(Lay("", {0, 0}, {100, 100}, TextAlign::Left).empty());
}

// A bad sequence costs one U+FFFD for its first byte, and decoding resumes at the very next byte.
// In E2 28 A1 the E2 lacks its continuation and is replaced, 28 is read as '(', and A1 alone is
// replaced. The valid E2 82 AC gives 0x2000 + 0x80 + 0x2C = 0x20AC.
TEST(Utf8, DecodesAndReplacesBrokenSequences) {
    struct Case {
        const char* Text;
        std::vector<uint32_t> Expected;
    };
    const Case cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC!", {0x20AC, '!'}},
        {"\xF0\x9F\x9A\x8C", {0x1F68C}},
        {"\xC3", {0xFFFD}},       // cut short
        {"\x80x", {0xFFFD, 'x'}}, // a continuation byte alone
        {"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}},
        // Overlong forms, surrogates and values above U+10FFFF are bad bytes too.
        {"\xC0\x80", {0xFFFD, 0xFFFD}},
        {"\xE0\x80\xAF", {0xFFFD, 0xFFFD, 0xFFFD}},
        {"\xF0\x82\x82\xAC", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
        {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},
        {"\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"\xEF\xBF\xBD", {0xFFFD}},
    };
    // Shared by the cases, so DecodeUtf8 has to replace the old contents; if it appended, the
    // second case would fail.
    std::vector<uint32_t> out;
    for (const Case& c : cases) {
        DecodeUtf8(c.Text, out);
        EXPECT_EQ(out, c.Expected) << c.Text;
    }
}

// A bake kept in a cache file is read back as the same atlas; a damaged or stale file is baked
// anew (and written again), never trusted.
TEST_F(FontAtlasTest, ACachedBakeIsTheSameAtlasAndADamagedOneIsBakedAgain) {
    lstest::TempDir temp("ls_font_cache_");
    // The "cache" folder is not made here, so Load has to create it before writing.
    const std::string cache = (temp.Path() / "cache" / "font_atlas.bin").string();
    const std::string ttf = std::string(LASTSEAT_CONTENT_DIR) + "/" + ContentFontFile;
    // Beyond the pixels, the two strings exercise what is stored per glyph and per pair: wrapping
    // with characters outside ASCII, then letters that kern.
    auto sameAsBaked = [&](const FontAtlas& f, const char* what) {
        EXPECT_EQ(f.AtlasWidth(), s_font->AtlasWidth()) << what;
        EXPECT_EQ(f.AtlasHeight(), s_font->AtlasHeight()) << what;
        // Compared inside EXPECT_TRUE so that a mismatch does not print the whole pixel buffer.
        EXPECT_TRUE(f.AtlasPixels() == s_font->AtlasPixels()) << what;
        EXPECT_EQ(f.Measure("Seat 3 \xE2\x80\x94 caf\xC3\xA9!", 40, 200),
                  s_font->Measure("Seat 3 \xE2\x80\x94 caf\xC3\xA9!", 40, 200))
            << what;
        EXPECT_EQ(f.MeasureLine("AVATAR Tov", 40), s_font->MeasureLine("AVATAR Tov", 40)) << what;
    };
    std::string error;
    FontAtlas first;
    // The braces hold the shipped file's path, then the cache's; an empty first path means there
    // is no shipped bake.
    ASSERT_TRUE(first.Load(ttf, error, {"", cache})) << error;
    ASSERT_TRUE(std::filesystem::exists(cache)) << "the bake is written";
    sameAsBaked(first, "baked with a cache file");
    auto bytes = [&] {
        std::ifstream in(cache, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string written = bytes();
    FontAtlas second;
    ASSERT_TRUE(second.Load(ttf, error, {"", cache})) << error;
    sameAsBaked(second, "read from the cache");

    struct Damage {
        const char* What;
        std::function<void(std::fstream&)> Do;
    };
    // Single-byte edits that leave the file's length alone. The last one hits byte 48 + 24 + 3 =
    // 75: six four-byte values precede AtlasX, and +3 is its highest byte in little-endian order,
    // so 0x7f there makes the number huge.
    const std::vector<Damage> damages = {
        {"another magic", [](std::fstream& f) { f.seekp(0), f.put('X'); }},
        {"another font hash", [](std::fstream& f) { f.seekp(16), f.put('\x55'); }},
        // The first glyph's AtlasX (after the 48-byte header, its code point and 5 numbers).
        {"a glyph out of the atlas", [](std::fstream& f) { f.seekp(48 + 24 + 3), f.put('\x7f'); }},
    };
    for (const Damage& d : damages) {
        {
            // Opening for both reading and writing keeps the existing contents, where output alone
            // would truncate them. The inner block closes the stream, so the changed byte is on
            // disk before Load runs.
            std::fstream f(cache, std::ios::in | std::ios::out | std::ios::binary);
            d.Do(f);
        }
        FontAtlas again;
        ASSERT_TRUE(again.Load(ttf, error, {"", cache})) << d.What << ": " << error;
        sameAsBaked(again, d.What);
        // Also readies the next round, which damages the file this Load has just rewritten.
        EXPECT_TRUE(bytes() == written) << d.What << ": baked and written again";
    }
    std::filesystem::resize_file(cache, written.size() / 2);
    FontAtlas cut;
    ASSERT_TRUE(cut.Load(ttf, error, {"", cache})) << error;
    sameAsBaked(cut, "a file cut short");
    EXPECT_TRUE(bytes() == written) << "a file cut short: written whole again";
}

// A bake shipped with the game is read and never written; when it is damaged or stale the data
// directory's cache serves, or the font is baked into it, and a damaged file is named.
TEST_F(FontAtlasTest, AShippedBakeIsOnlyReadAndADamagedOneIsNamed) {
    lstest::TempDir temp("ls_font_shipped_");
    const std::string shipped = (temp.Path() / "share" / "font_atlas.bin").string();
    const std::string cache = (temp.Path() / "data" / "font_atlas.bin").string();
    const std::string ttf = std::string(LASTSEAT_CONTENT_DIR) + "/" + ContentFontFile;
    std::string error;
    FontAtlas build;
    // Passing the path in the cache position makes Load write the file that later loads receive as
    // the shipped one.
    ASSERT_TRUE(build.Load(ttf, error, {"", shipped})) << error; // as `lastseat check --ship`
    const auto bytes = lstest::ReadFile(shipped);

    FontAtlas read;
    ASSERT_TRUE(read.Load(ttf, error, {shipped, cache})) << error;
    EXPECT_EQ(read.Source(), "read from " + shipped);
    EXPECT_TRUE(read.DamagedFiles().empty());
    EXPECT_TRUE(read.AtlasPixels() == s_font->AtlasPixels());
    EXPECT_FALSE(std::filesystem::exists(cache)) << "nothing is baked or written";

    struct Case {
        const char* What;
        std::function<void()> Damage;
        const char* Why; // empty: not damaged, only made for another font
    };
    // A changed hash at byte 16 marks a bake of another font, so its reason is empty. The "not an
    // atlas" text is 106 bytes, longer than the 48-byte header, so its content is reported rather
    // than its length.
    const std::vector<Case> cases = {
        {"cut short", [&] { std::filesystem::resize_file(shipped, bytes.size() - 1); },
         "cut short"},
        {"another font",
         [&] {
             // The temporary stream is destroyed at the end of the statement, which writes the
             // byte out and closes the file.
             std::fstream(shipped, std::ios::in | std::ios::out | std::ios::binary)
                 .seekp(16)
                 .put('\x55');
         },
         ""},
        {"a glyph out of the atlas",
         [&] {
             std::fstream(shipped, std::ios::in | std::ios::out | std::ios::binary)
                 .seekp(48 + 24 + 3)
                 .put('\x7f');
         },
         "a glyph outside the atlas"},
        {"not an atlas", [&] { std::ofstream(shipped) << "<html>" << std::string(100, ' '); },
         "not a font atlas file"},
    };
    for (const Case& c : cases) {
        // Order matters: the whole file is restored first, so damage does not pile up between
        // cases, and the cache is removed before loading, or the previous case's bake would be
        // read instead of a new one.
        std::ofstream(shipped, std::ios::binary | std::ios::trunc) << bytes;
        c.Damage();
        std::filesystem::remove(cache);
        FontAtlas baked;
        ASSERT_TRUE(baked.Load(ttf, error, {shipped, cache})) << c.What << ": " << error;
        EXPECT_TRUE(baked.AtlasPixels() == s_font->AtlasPixels()) << c.What;
        // rfind with position 0 tests for a prefix; the reason after the colon is left open.
        EXPECT_EQ(baked.Source().rfind("baked (" + shipped + ": ", 0), 0u) << baked.Source();
        // Baking the same font twice has to give identical bytes for this to hold.
        EXPECT_TRUE(lstest::ReadFile(cache) == bytes) << c.What << ": baked into the cache";
        if (*c.Why)
            EXPECT_EQ(baked.DamagedFiles(), std::vector<std::string>{shipped + ": " + c.Why});
        else
            EXPECT_TRUE(baked.DamagedFiles().empty()) << c.What;
        // The cache baked then serves while the shipped file stays as it is.
        FontAtlas again;
        ASSERT_TRUE(again.Load(ttf, error, {shipped, cache})) << error;
        EXPECT_EQ(again.Source(), "read from " + cache) << c.What;
    }
}

} // namespace
} // namespace ls::gl
