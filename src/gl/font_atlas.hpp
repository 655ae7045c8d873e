#pragma once
// The HUD's font: glyphs of a TrueType file baked once into a signed-distance atlas, so one
// texture stays sharp at every size (small labels 40 px up to 3D labels filling the screen) and
// the shader can draw soft shadows from it. Also measures text and lays it out in a rectangle.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/render_frame.hpp"

namespace ls::gl {

// The HUD's font as every content holds it, relative to the content directory.
inline constexpr const char* ContentFontFile = "fonts/DejaVuSans-Bold.ttf";

// One glyph placed by Layout: a quad in layout pixels (y down) and its place in the atlas (0..1).
struct GlyphQuad {
    glm::vec2 Min{0.0f};
    glm::vec2 Max{0.0f};
    glm::vec2 UvMin{0.0f};
    glm::vec2 UvMax{0.0f};
};

// Files that keep a bake, so a start reads it instead of baking. `Shipped` (made by the build and
// installed with the game) is only read; `Cache` (the data directory's) is read, and written
// after a bake.
struct AtlasFiles {
    std::string Shipped;
    std::string Cache;
};

class FontAtlas {
public:
    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;
    FontAtlas(FontAtlas&&) noexcept;
    FontAtlas& operator=(FontAtlas&&) noexcept;

    // Reads the font and bakes Latin-1 plus common punctuation. False with `error` naming the file.
    // Touches no GL: it may run on any thread, before a context exists.
    // A bake of the same font file with the same settings kept in one of `files` is read instead
    // of baking again; when none holds one (missing, stale or damaged), the font is baked anew
    // and written to `files.Cache` (failing to write is not an error: the cache only saves time).
    bool Load(const std::string& ttfPath, std::string& error, const AtlasFiles& files = {});
    // Load from a bake kept in `file` only, never baking: false with `error` saying why
    // ("FILE: made for another font file or bake") when it holds none of this font.
    bool LoadKept(const std::string& ttfPath, const std::string& file, std::string& error);
    bool IsLoaded() const;
    // How the last Load came by its atlas, for the log: "read from FILE", or "baked" and why no
    // file served ("FILE: missing; FILE: made for another font file or bake").
    const std::string& Source() const { return m_source; }
    // The files of `files` the last Load found damaged, each with what is wrong ("FILE: cut
    // short"): worth a warning, since the build or this program wrote them whole.
    const std::vector<std::string>& DamagedFiles() const { return m_damaged; }
    // Says how the last Load came by its atlas: a warning for each damaged file, and the
    // source as a debug line.
    void LogSource() const;

    // Distance between baselines for a font size (pixels per em).
    float LineHeight(float fontSize) const;
    // Width of one line of UTF-8 text, no wrapping.
    float MeasureLine(std::string_view text, float fontSize) const;
    // Size of the block the text takes when wrapped at `wrapWidth` (0 or less: no wrapping).
    glm::vec2 Measure(std::string_view text, float fontSize, float wrapWidth = 0) const;

    // Lays the text out in the rectangle at `rectMin` of `rectSize` (y down): lines break at
    // '\n' and wrap at spaces to the rectangle's width, each line is aligned left, centred or
    // right, and the block is centred vertically. Appends one quad per visible glyph.
    void Layout(std::string_view text, float fontSize, glm::vec2 rectMin, glm::vec2 rectSize,
                TextAlign align, std::vector<GlyphQuad>& out) const;

    // The atlas: one byte per pixel, rows top to bottom; 128 lies on the glyph's outline and
    // each step of SdfStepsPerPixel is one baked pixel of distance.
    int AtlasWidth() const { return m_atlasWidth; }
    int AtlasHeight() const { return m_atlasHeight; }
    const std::vector<uint8_t>& AtlasPixels() const { return m_atlas; }
    // Hands the pixels over (to a texture) and keeps none; sizes, glyphs and layout stay.
    std::vector<uint8_t> TakePixels();
    static constexpr float BakeSize = 64.0f; // pixels per em in the atlas
    static constexpr int SdfPadding = 8;     // baked pixels of distance around each glyph
    static constexpr float SdfStepsPerPixel = 16.0f;

    struct Impl; // the font file and its glyphs, in the .cpp

private:
    struct Line {
        size_t Begin = 0, End = 0; // into the decoded codepoints
        float Width = 0;
    };
    void BreakLines(const std::vector<uint32_t>& codepoints, float fontSize, float wrapWidth,
                    std::vector<Line>& lines) const;
    float Advance(uint32_t codepoint, uint32_t next, float fontSize) const;
    bool Load(const std::string& ttfPath, std::string& error, const AtlasFiles& files, bool bake);
    struct CacheHeader;
    // Empty when `file` was read into `f` and the atlas; else why not (kMissing, kStale, or what
    // is wrong with the file).
    std::string ReadCache(const std::string& file, const CacheHeader& expected, Impl& f);
    void WriteCache(const std::string& file, const CacheHeader& expected, const Impl& f) const;

    std::unique_ptr<Impl> m_impl;
    int m_atlasWidth = 0;
    int m_atlasHeight = 0;
    std::vector<uint8_t> m_atlas;
    std::string m_source;
    std::vector<std::string> m_damaged;
};

// UTF-8 to code points; a broken sequence becomes U+FFFD so bad text still shows something.
void DecodeUtf8(std::string_view text, std::vector<uint32_t>& out);

} // namespace ls::gl
