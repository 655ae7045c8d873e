// The font atlas file a start reads (the data directory's cache, or the one shipped with the
// game): whatever it holds, reading it never crashes, and an atlas read from it lays text out
// inside itself. The input's font size and hash (bytes 8 to 24) are set to the content font's,
// so inputs reach the glyphs and pixels behind the header.
#include <fstream>
#include <vector>

#include "fuzz_support.hpp"
#include "gl/font_atlas.hpp"

namespace {

const std::string& FontFile() {
    static const std::string file =
        std::string(LASTSEAT_CONTENT_DIR) + "/" + ls::gl::ContentFontFile;
    return file;
}

// The content font's size and hash as its bake's header holds them.
const std::string& FontKey() {
    static const std::string key = [] {
        const auto file = (lsfuzz::ScratchDir() / "baked.bin").string();
        ls::gl::FontAtlas font;
        std::string error;
        if (!font.Load(FontFile(), error, {"", file}))
            lsfuzz::Broken("the content's font cannot be baked");
        std::string header(24, '\0');
        std::ifstream(file, std::ios::binary).read(header.data(), 24);
        return header.substr(8);
    }();
    return key;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(lsfuzz::Bytes(data, size));
    if (bytes.size() >= 24) bytes.replace(8, 16, FontKey());
    const auto file = lsfuzz::ScratchDir() / "atlas.bin";
    lsfuzz::WriteFile(file, bytes);
    ls::gl::FontAtlas font;
    std::string error;
    if (!font.LoadKept(FontFile(), file.string(), error)) return 0;
    if (font.AtlasPixels().size() != size_t(font.AtlasWidth()) * size_t(font.AtlasHeight()))
        lsfuzz::Broken("the atlas's pixels are not its size");
    std::vector<ls::gl::GlyphQuad> quads;
    font.Layout("Seat 3 \xE2\x80\x94 caf\xC3\xA9? \xF0\x9F\x9A\x8C", 40, {0, 0}, {300, 200},
                ls::TextAlign::Center, quads);
    for (const ls::gl::GlyphQuad& q : quads)
        if (!(q.UvMin.x >= 0 && q.UvMin.y >= 0 && q.UvMax.x <= 1 && q.UvMax.y <= 1))
            lsfuzz::Broken("a glyph outside the atlas");
    return 0;
}
