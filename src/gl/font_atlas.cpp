/*
 * Turns a TrueType file into a signed-distance atlas plus glyph measures, then measures text and
 * places it as textured quads. Load always reads the font for its metrics and kerning, then takes
 * glyphs and pixels from a kept bake that matches the font's hash, or bakes them and writes the
 * result to the cache. Glyph measures are kept in baked pixels at BakeSize, and the text methods
 * scale them by fontSize / BakeSize. Measuring and layout share DecodeUtf8, BreakLines and
 * Advance, so a block is as large as it was measured. Loading has to succeed before the text
 * methods give anything but zero or no quads.
 */
#include "gl/font_atlas.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unordered_map>

#include <stb/stb_truetype.h>

#include "platform/scene/hash.hpp"
#include "platform/scene/log.hpp"

namespace ls::gl {

namespace {

// Width stays 0 for a glyph with no picture, such as the space: it still moves the pen, but Layout
// makes no quad for it. CacheGlyph holds this struct and is written as raw bytes, so its layout is
// part of the atlas file's format.
struct Glyph {
    float Advance = 0; // baked pixels
    float OffsetX = 0; // bitmap's top left from the pen, baked pixels, y down
    float OffsetY = 0;
    int Width = 0, Height = 0;
    int AtlasX = 0, AtlasY = 0;
};

// What the atlas holds: printable ASCII, Latin-1 and the punctuation game texts use.
std::vector<uint32_t> BakedCodepoints() {
    // 95 ASCII, 96 Latin-1 and 13 further code points make 204. U+FFFD is among them because it is
    // the first choice for showing code points the atlas lacks.
    std::vector<uint32_t> cps;
    for (uint32_t c = 32; c < 127; ++c)
        cps.push_back(c);
    for (uint32_t c = 160; c < 256; ++c)
        cps.push_back(c);
    for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u,
                       0x20ACu, 0x2190u, 0x2192u, 0x2605u, 0xFFFDu})
        cps.push_back(c);
    return cps;
}

struct CacheGlyph {
    uint32_t Cp;
    Glyph G;
};

} // namespace

// The atlas file: this header, naming the font (its size and a hash of its bytes) and the
// bake's settings, then the glyphs, then the atlas pixels. Anything that does not match is baked
// anew.
struct FontAtlas::CacheHeader {
    // ReadCache compares these bytes exactly. The list of baked code points and the packing are
    // not among the compared settings, so a change to either, or to the layout of Glyph or
    // CacheGlyph, needs a new value here; otherwise files kept from before still match.
    char Magic[8] = {'L', 'S', 'F', 'O', 'N', 'T', '0', '1'};
    uint64_t FontSize = 0;
    uint64_t FontHash = 0;
    float BakeSize = FontAtlas::BakeSize;
    float StepsPerPixel = FontAtlas::SdfStepsPerPixel;
    int32_t Padding = FontAtlas::SdfPadding;
    // The glyph count and atlas size are known only after a bake. They stay 0 in the header used
    // for comparison, and ReadCache checks their range instead of their equality.
    int32_t Glyphs = 0;
    int32_t Width = 0, Height = 0;
};

struct FontAtlas::Impl {
    std::vector<unsigned char> Ttf; // only while loading: the font is let go once it is read
    // Points into Ttf's bytes, so it is usable only while Ttf is held; LetFontGo resets both
    // together.
    stbtt_fontinfo Info{};
    float Scale = 1;                                           // font units to baked pixels
    float Ascent = 0, Descent = 0, LineGap = 0, CapHeight = 0; // baked pixels
    std::unordered_map<uint32_t, Glyph> Glyphs;
    // Points at an element of Glyphs. Elements of an unordered_map keep their address when it
    // rehashes, and Impl lives on the heap, so the pointer also survives moving the FontAtlas.
    const Glyph* Fallback = nullptr;
    // The font's kerning between baked code points, in font units: the pairs that have any.
    std::unordered_map<uint64_t, int> Kerning;

    // Needs Fallback set, which both ways of loading do before Impl is handed to m_impl.
    const Glyph& Find(uint32_t cp) const {
        auto it = Glyphs.find(cp);
        return it != Glyphs.end() ? it->second : *Fallback;
    }
    // The first code point fills the high 32 bits, so order matters: 'A' then 'V' is
    // 0x0000004100000056, and 'V' then 'A' is another key.
    static uint64_t Pair(uint32_t first, uint32_t second) { return uint64_t(first) << 32 | second; }
};

// These are defaulted here, not in the header, because unique_ptr needs the complete Impl to
// delete it.
FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;
FontAtlas::FontAtlas(FontAtlas&&) noexcept = default;
FontAtlas& FontAtlas::operator=(FontAtlas&&) noexcept = default;

bool FontAtlas::IsLoaded() const {
    return m_impl != nullptr;
}

namespace {

// A glyph's distance field, baked and not yet copied into the atlas.
struct Baked {
    // Bitmap is allocated by stb_truetype and owned by whoever holds the entry until Load copies
    // it and frees it. It is null for a glyph without a shape.
    uint32_t Cp;
    Glyph G;
    unsigned char* Bitmap;
};

// The font's file; false with `error` set when it cannot be read or is not TrueType.
bool ReadFont(const std::string& ttfPath, FontAtlas::Impl& f, std::string& error) {
    std::error_code ec;
    // A directory can be opened as a stream on some platforms, so being a regular file is tested
    // separately. The size is asked for only then, and a failure there also lands in `ec`.
    const bool regular = std::filesystem::is_regular_file(ttfPath, ec);
    const uintmax_t size = regular ? std::filesystem::file_size(ttfPath, ec) : 0;
    std::ifstream file(ttfPath, std::ios::binary);
    if (!file || !regular || ec) {
        error = "font " + ttfPath + ": cannot be opened";
        return false;
    }
    // Read in one go, not a byte at a time through a stream iterator.
    f.Ttf.resize(size_t(size));
    // A read that stops short of the size found above fails here, for instance when the file
    // shrank in between.
    if (!file.read(reinterpret_cast<char*>(f.Ttf.data()), std::streamsize(f.Ttf.size()))) {
        error = "font " + ttfPath + ": cannot be read";
        return false;
    }
    // The size check comes first: stb_truetype reads the header without knowing the length.
    if (f.Ttf.size() < 12 || stbtt_GetFontOffsetForIndex(f.Ttf.data(), 0) != 0 ||
        !stbtt_InitFont(&f.Info, f.Ttf.data(), 0)) {
        // Font collections end here too: their first font starts at a nonzero offset, while a
        // single font starts at 0.
        error = "font " + ttfPath + ": not a TrueType font";
        return false;
    }
    return true;
}

// Everything the atlas needs of the font has been read: its file is not kept.
void LetFontGo(FontAtlas::Impl& f) {
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<unsigned char>().swap(f.Ttf);
    f.Info = {};
}

// Scale, ascent, descent, line gap and cap height in baked pixels.
void ReadMetrics(FontAtlas::Impl& f) {
    // For a font of 2048 units per em the scale is 64 / 2048 = 0.03125, so an ascent of 1900 units
    // becomes 59.375 baked pixels.
    f.Scale = stbtt_ScaleForMappingEmToPixels(&f.Info, FontAtlas::BakeSize);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&f.Info, &ascent, &descent, &lineGap);
    f.Ascent = float(ascent) * f.Scale;
    f.Descent = float(descent) * f.Scale;
    f.LineGap = float(lineGap) * f.Scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Font boxes have y up from the baseline, so y1 is the top of 'H'. A font without that letter
    // gets an estimate from the ascent.
    f.CapHeight = stbtt_GetCodepointBox(&f.Info, 'H', &x0, &y0, &x1, &y1) ? float(y1) * f.Scale
                                                                          : f.Ascent * 0.7f;
}

// The kerning between every two baked code points the font has (a few hundred pairs of tens of
// thousands), read while the font file is at hand.
void ReadKerning(FontAtlas::Impl& f) {
    // Glyph indices are looked up once per code point, not once per pair. Index 0 means the font
    // has no such glyph, and those code points get no kerning.
    std::vector<std::pair<uint32_t, int>> glyphs; // code point, glyph index
    for (uint32_t cp : BakedCodepoints())
        if (int index = stbtt_FindGlyphIndex(&f.Info, int(cp)); index != 0)
            glyphs.push_back({cp, index});
    for (const auto& [first, a] : glyphs)
        for (const auto& [second, b] : glyphs)
            if (int kern = stbtt_GetGlyphKernAdvance(&f.Info, a, b); kern != 0)
                f.Kerning.emplace(FontAtlas::Impl::Pair(first, second), kern);
}

// Every baked code point the font has, with its advance and distance field.
std::vector<Baked> BakeGlyphs(const FontAtlas::Impl& f) {
    // Filled completely before any thread starts: the workers hold references into it, and growing
    // it would move the elements. Space gets an entry even where the font maps no glyph to it;
    // other absent code points are left out, and Find answers them with the fallback.
    std::vector<Baked> baked;
    for (uint32_t cp : BakedCodepoints())
        if (cp == ' ' || stbtt_FindGlyphIndex(&f.Info, int(cp)) != 0)
            baked.push_back({cp, {}, nullptr});
    // Distance fields are slow to compute and independent per glyph: share them out.
    const size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    // Each worker takes every workers-th entry from its own start, so no two write the same one
    // and no lock is needed. With 3 workers and 8 glyphs they take 0 3 6, 1 4 7 and 2 5.
    auto bakeEvery = [&f, &baked, workers](size_t first) {
        for (size_t i = first; i < baked.size(); i += workers) {
            Baked& b = baked[i];
            int advance = 0, lsb = 0;
            stbtt_GetCodepointHMetrics(&f.Info, int(b.Cp), &advance, &lsb);
            b.G.Advance = float(advance) * f.Scale;
            int w = 0, h = 0, xoff = 0, yoff = 0;
            // The outline has value 128 and each baked pixel is worth 16 steps, so the field falls
            // to 0 after 128 / 16 = 8 pixels, just the padding. Changing one of the three numbers
            // alone cuts the field off early or wastes range. The returned size and offsets
            // include the padding.
            b.Bitmap =
                stbtt_GetCodepointSDF(&f.Info, f.Scale, int(b.Cp), FontAtlas::SdfPadding, 128,
                                      FontAtlas::SdfStepsPerPixel, &w, &h, &xoff, &yoff);
            if (b.Bitmap) {
                b.G.Width = w;
                b.G.Height = h;
                b.G.OffsetX = float(xoff);
                b.G.OffsetY = float(yoff);
            }
        }
    };
    std::vector<std::thread> threads;
    for (size_t first = 1; first < workers; ++first)
        threads.emplace_back(bakeEvery, first);
    // The calling thread does the first share itself. All threads are joined before returning,
    // since they use this function's locals by reference.
    bakeEvery(0);
    for (std::thread& t : threads)
        t.join();
    return baked;
}

// Places the glyphs on shelves of an atlas `width` wide; the height it needs (a power of two).
int PackShelves(std::vector<Baked>& baked, int width) {
    // One empty pixel is kept at the border and between neighbours, so no two bitmaps touch.
    int x = 1, y = 1, shelf = 0;
    for (Baked& b : baked) {
        if (!b.Bitmap) continue;
        // In a 1024-wide atlas a glyph 60 wide still fits at x = 963 (963 + 60 + 1 = 1024); at 964
        // it opens a new shelf below the tallest glyph of the current one.
        if (x + b.G.Width + 1 > width) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        b.G.AtlasX = x;
        b.G.AtlasY = y;
        x += b.G.Width + 1;
        shelf = std::max(shelf, b.G.Height);
    }
    // With the last shelf at y = 400 and 70 high, 471 rows are needed and the height doubles from
    // 64 to 512.
    int height = 64;
    while (height < y + shelf + 1)
        height *= 2;
    return height;
}

// The reasons a kept bake is not read that are no fault of its file.
const std::string kMissing = "missing";
// Load tells these two reasons from damage by comparing the text, so no other failure in ReadCache
// may return the same words.
const std::string kStale = "made for another font file or bake";

} // namespace

void FontAtlas::LogSource() const {
    // Damaged files are reported even when the load failed; the source is logged only when there
    // is an atlas.
    for (const std::string& damaged : m_damaged)
        ls::Log::Warning("font atlas " + damaged + ": not used");
    if (IsLoaded()) ls::Log::Debug("font atlas: " + m_source);
}

bool FontAtlas::Load(const std::string& ttfPath, std::string& error, const AtlasFiles& files) {
    return Load(ttfPath, error, files, true);
}

bool FontAtlas::LoadKept(const std::string& ttfPath, const std::string& file, std::string& error) {
    AtlasFiles files;
    files.Shipped = file;
    return Load(ttfPath, error, files, false);
}

bool FontAtlas::Load(const std::string& ttfPath, std::string& error, const AtlasFiles& files,
                     bool bake) {
    // Cleared first, so that Source and DamagedFiles speak of this call even when it fails early.
    m_source.clear();
    m_damaged.clear();
    auto impl = std::make_unique<Impl>();
    Impl& f = *impl;
    if (!ReadFont(ttfPath, f, error)) return false;
    // Metrics and kerning are not in the atlas file, so they are read from the font before a kept
    // bake is tried.
    ReadMetrics(f);
    ReadKerning(f);

    CacheHeader expected;
    // Size and hash come from the bytes still in memory, so this has to precede LetFontGo.
    expected.FontSize = f.Ttf.size();
    expected.FontHash =
        ls::HashBytes(ls::kHashStart, {reinterpret_cast<const char*>(f.Ttf.data()), f.Ttf.size()});
    std::string why;
    // The shipped file is tried first, and the first one that matches ends the search.
    for (const std::string* file : {&files.Shipped, &files.Cache}) {
        if (file->empty()) continue;
        const std::string notRead = ReadCache(*file, expected, f);
        if (notRead.empty()) {
            m_source = "read from " + *file;
            LetFontGo(f);
            m_impl = std::move(impl);
            return true;
        }
        // Builds " (A: missing; B: cut short" without the closing bracket. The error text below
        // drops the first two characters, and the "baked" source adds the bracket.
        why += (why.empty() ? " (" : "; ") + *file + ": " + notRead;
        // A missing or stale file is no fault; any other reason means it was written wrong.
        if (notRead != kMissing && notRead != kStale) m_damaged.push_back(*file + ": " + notRead);
    }
    if (!bake) {
        error = why.empty() ? "no file to read the atlas from" : why.substr(2);
        return false;
    }
    m_source = "baked" + why + (why.empty() ? "" : ")");

    // Render every glyph's distance field, then pack them on shelves of a 1024-wide atlas.
    std::vector<Baked> baked = BakeGlyphs(f);
    const int width = 1024;
    const int height = PackShelves(baked, width);
    m_atlasWidth = width;
    m_atlasHeight = height;
    // Zero is the farthest outside a glyph, so the gaps between bitmaps read as empty space.
    m_atlas.assign(size_t(width) * size_t(height), 0);
    for (Baked& b : baked) {
        if (b.Bitmap) {
            // Bitmaps are tightly packed, while atlas rows are `width` apart, so each row is
            // copied on its own.
            for (int row = 0; row < b.G.Height; ++row)
                std::memcpy(&m_atlas[size_t(b.G.AtlasY + row) * size_t(width) + size_t(b.G.AtlasX)],
                            b.Bitmap + size_t(row) * size_t(b.G.Width), size_t(b.G.Width));
            stbtt_FreeSDF(b.Bitmap, nullptr);
        }
        // Glyphs without a bitmap are stored as well, because their advance is needed.
        f.Glyphs[b.Cp] = b.G;
    }
    // Looked up once all glyphs are in the map, since inserting may invalidate iterators. A font
    // with neither U+FFFD nor '?' is refused, because Find would have nothing to return for
    // unknown code points.
    auto fallback = f.Glyphs.find(0xFFFD);
    if (fallback == f.Glyphs.end()) fallback = f.Glyphs.find('?');
    if (fallback == f.Glyphs.end()) {
        error = "font " + ttfPath + ": has no glyphs for Latin text";
        return false;
    }
    f.Fallback = &fallback->second;
    // Needs the finished glyph map and m_atlas, so it comes after packing and before anyone can
    // take the pixels.
    if (!files.Cache.empty()) WriteCache(files.Cache, expected, f);
    LetFontGo(f);
    m_impl = std::move(impl);
    return true;
}

std::vector<uint8_t> FontAtlas::TakePixels() {
    return std::move(m_atlas);
}

// Everything is read into locals and checked first; `f` and the atlas members change only after
// the last check, so a refused file leaves them ready for the next file or a bake.
std::string FontAtlas::ReadCache(const std::string& file, const CacheHeader& expected, Impl& f) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return kMissing;
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot be read";
    CacheHeader h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h)) return "cut short";
    if (std::memcmp(h.Magic, expected.Magic, sizeof h.Magic) != 0) return "not a font atlas file";
    if (h.FontSize != expected.FontSize || h.FontHash != expected.FontHash ||
        h.BakeSize != expected.BakeSize || h.StepsPerPixel != expected.StepsPerPixel ||
        h.Padding != expected.Padding)
        return kStale;
    // Sizes a bake can have: a 1024-wide atlas of a few hundred glyphs.
    if (h.Glyphs <= 0 || h.Glyphs > 4096 || h.Width != 1024 || h.Height <= 0 || h.Height > 8192)
        return "sizes no bake has";
    // The limits above bound these allocations before anything is sized from the file: at most
    // 4096 glyphs and 1024 x 8192 bytes of pixels.
    std::vector<CacheGlyph> glyphs(size_t(h.Glyphs));
    std::vector<uint8_t> pixels(size_t(h.Width) * size_t(h.Height));
    if (!in.read(reinterpret_cast<char*>(glyphs.data()),
                 std::streamsize(glyphs.size() * sizeof(CacheGlyph))) ||
        !in.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size())))
        return "cut short";
    // The file must end exactly after the pixels; peek looks for that end without consuming
    // anything.
    if (in.peek() != std::ifstream::traits_type::eof()) return "longer than its bake";
    std::unordered_map<uint32_t, Glyph> map;
    for (const CacheGlyph& g : glyphs) {
        const Glyph& b = g.G;
        // Sizes are checked before positions, and the position is compared with a difference, so
        // no sum can overflow. A glyph 60 wide may start at x = 964 at most in a 1024-wide atlas.
        const bool inside = b.Width >= 0 && b.Height >= 0 && b.AtlasX >= 0 && b.AtlasY >= 0 &&
                            b.Width <= h.Width && b.Height <= h.Height &&
                            b.AtlasX <= h.Width - b.Width && b.AtlasY <= h.Height - b.Height;
        // A NaN or infinite measure would spread through the pen position to every later glyph of
        // a line.
        const bool finite = std::isfinite(b.Advance) && std::isfinite(b.OffsetX) &&
                            std::isfinite(b.OffsetY) && std::abs(b.Advance) < 1e4f &&
                            std::abs(b.OffsetX) < 1e4f && std::abs(b.OffsetY) < 1e4f;
        if (!inside) return "a glyph outside the atlas";
        if (!finite) return "a glyph whose measures are no sizes";
        if (!map.emplace(g.Cp, b).second) return "a glyph twice";
    }
    // The same choice as after a bake, so unknown letters look alike whichever way the atlas came.
    auto fallback = map.find(0xFFFD);
    if (fallback == map.end()) fallback = map.find('?');
    if (fallback == map.end()) return "no glyph for unknown letters";
    const uint32_t fallbackCp = fallback->first;
    f.Glyphs = std::move(map);
    // Found again by code point in the map that `f` keeps, since Fallback has to point into that
    // one.
    f.Fallback = &f.Glyphs.find(fallbackCp)->second;
    m_atlasWidth = h.Width;
    m_atlasHeight = h.Height;
    m_atlas = std::move(pixels);
    return {};
}

void FontAtlas::WriteCache(const std::string& file, const CacheHeader& expected,
                           const Impl& f) const {
    // Starts from the header the reader compares with, then fills in what only the bake knows.
    CacheHeader h = expected;
    h.Glyphs = int32_t(f.Glyphs.size());
    h.Width = m_atlasWidth;
    h.Height = m_atlasHeight;
    std::vector<CacheGlyph> glyphs;
    // The map's order is arbitrary, and so is the order of glyphs in the file; ReadCache does not
    // depend on it.
    for (const auto& [cp, g] : f.Glyphs)
        glyphs.push_back({cp, g});
    std::error_code ec;
    // A failure here is not looked at: without the directory the stream below fails to open, and
    // the write is given up there.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    // Written aside and renamed, so a reader never sees half a file.
    const std::string part = file + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(glyphs.data()),
                  std::streamsize(glyphs.size() * sizeof(CacheGlyph)));
        out.write(reinterpret_cast<const char*>(m_atlas.data()), std::streamsize(m_atlas.size()));
        if (!out) {
            // Closed before removal, because some platforms refuse to delete an open file.
            out.close();
            std::filesystem::remove(part, ec);
            return;
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) std::filesystem::remove(part, ec);
}

float FontAtlas::LineHeight(float fontSize) const {
    if (!m_impl) return 0;
    // TrueType descents are normally negative, so subtracting Descent adds the depth below the
    // baseline.
    return (m_impl->Ascent - m_impl->Descent + m_impl->LineGap) * fontSize / BakeSize;
}

// Callers check m_impl first. `next` is the following code point on the same line, or 0 for none.
// An advance of 40 baked pixels with a kerning of -2 gives (40 - 2) * 32 / 64 = 19 at size 32.
float FontAtlas::Advance(uint32_t codepoint, uint32_t next, float fontSize) const {
    float advance = m_impl->Find(codepoint).Advance;
    if (next != 0)
        if (auto it = m_impl->Kerning.find(Impl::Pair(codepoint, next));
            it != m_impl->Kerning.end())
            advance += float(it->second) * m_impl->Scale;
    return advance * fontSize / BakeSize;
}

// Newlines add no width, and trailing spaces count here, unlike in Measure, whose lines are
// trimmed.
float FontAtlas::MeasureLine(std::string_view text, float fontSize) const {
    if (!m_impl) return 0;
    std::vector<uint32_t> cps;
    DecodeUtf8(text, cps);
    float width = 0;
    for (size_t i = 0; i < cps.size(); ++i)
        if (cps[i] != '\n') width += Advance(cps[i], i + 1 < cps.size() ? cps[i + 1] : 0, fontSize);
    return width;
}

// Fills `lines` with half-open ranges into `cps`. If each character is 10 wide and the limit 50,
// "aa bb cc" stays whole up to "aa bb" (exactly 50), exceeds it at the first 'c' and splits at the
// space before it, giving [0, 5) and [6, 8). A word with no space before it on its line is never
// cut and may stick out.
void FontAtlas::BreakLines(const std::vector<uint32_t>& cps, float fontSize, float wrapWidth,
                           std::vector<Line>& lines) const {
    // The last character is measured without kerning towards what follows `end`, since that stands
    // on another line or is a trimmed space.
    auto widthOf = [&](size_t begin, size_t end) {
        float w = 0;
        for (size_t i = begin; i < end; ++i)
            w += Advance(cps[i], i + 1 < end ? cps[i + 1] : 0, fontSize);
        return w;
    };
    auto push = [&](size_t begin, size_t end) {
        while (end > begin && cps[end - 1] == ' ')
            --end; // trailing spaces do not shift alignment
        lines.push_back({begin, end, widthOf(begin, end)});
    };
    size_t lineBegin = 0;
    size_t lastBreak = std::string::npos; // index of the last space on this line
    // Runs one past the end so that the last line is pushed like one ended by '\n'. Empty text
    // therefore gives one empty line, and "a\n" gives two lines.
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i == cps.size() || cps[i] == '\n') {
            push(lineBegin, i);
            lineBegin = i + 1;
            lastBreak = std::string::npos;
            continue;
        }
        // Spaces never trigger a wrap, so those running over the limit just hang there until push
        // trims them.
        if (wrapWidth > 0 && cps[i] != ' ' && widthOf(lineBegin, i + 1) > wrapWidth &&
            lastBreak != std::string::npos) {
            push(lineBegin, lastBreak);
            lineBegin = lastBreak + 1;
            while (lineBegin < i && cps[lineBegin] == ' ')
                ++lineBegin;
            lastBreak = std::string::npos;
        }
        if (cps[i] == ' ') lastBreak = i;
    }
}

glm::vec2 FontAtlas::Measure(std::string_view text, float fontSize, float wrapWidth) const {
    if (!m_impl) return glm::vec2(0);
    std::vector<uint32_t> cps;
    DecodeUtf8(text, cps);
    std::vector<Line> lines;
    BreakLines(cps, fontSize, wrapWidth, lines);
    float width = 0;
    for (const Line& l : lines)
        width = std::max(width, l.Width);
    // Empty text still measures one line high, because BreakLines always gives at least one line.
    return {width, LineHeight(fontSize) * float(lines.size())};
}

void FontAtlas::Layout(std::string_view text, float fontSize, glm::vec2 rectMin, glm::vec2 rectSize,
                       TextAlign align, std::vector<GlyphQuad>& out) const {
    if (!m_impl || text.empty() || fontSize <= 0) return;
    std::vector<uint32_t> cps;
    DecodeUtf8(text, cps);
    std::vector<Line> lines;
    BreakLines(cps, fontSize, rectSize.x, lines);

    // Baked pixels to layout pixels: 0.5 at size 32.
    const float k = fontSize / BakeSize;
    const float lineHeight = LineHeight(fontSize);
    // Centre the capital letters of the block, not the ascender space above them.
    const float firstBaseline = rectMin.y + rectSize.y * 0.5f -
                                float(lines.size() - 1) * lineHeight * 0.5f +
                                m_impl->CapHeight * k * 0.5f;
    // Uses the stored sizes, not the pixels, so layout still works after TakePixels.
    const glm::vec2 invAtlas(1.0f / float(m_atlasWidth), 1.0f / float(m_atlasHeight));
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        // A line wider than the rectangle makes the difference below negative: centred it sticks
        // out on both sides, right-aligned on the left.
        float penX = rectMin.x;
        if (align == TextAlign::Center) penX += (rectSize.x - line.Width) * 0.5f;
        if (align == TextAlign::Right) penX += rectSize.x - line.Width;
        const float baseline = firstBaseline + float(li) * lineHeight;
        for (size_t i = line.Begin; i < line.End; ++i) {
            const Glyph& g = m_impl->Find(cps[i]);
            if (g.Width > 0) {
                GlyphQuad q;
                q.Min = {penX + g.OffsetX * k, baseline + g.OffsetY * k};
                // The quad covers the padding around the shape too, so quads of neighbouring
                // glyphs can overlap.
                q.Max = q.Min + glm::vec2(float(g.Width), float(g.Height)) * k;
                q.UvMin = glm::vec2(float(g.AtlasX), float(g.AtlasY)) * invAtlas;
                q.UvMax =
                    glm::vec2(float(g.AtlasX + g.Width), float(g.AtlasY + g.Height)) * invAtlas;
                out.push_back(q);
            }
            // Stops kerning at line.End just as BreakLines does, so the pen travels the width used
            // for alignment.
            penX += Advance(cps[i], i + 1 < line.End ? cps[i + 1] : 0, fontSize);
        }
    }
}

void DecodeUtf8(std::string_view text, std::vector<uint32_t>& out) {
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        const auto c = uint8_t(text[i]);
        // The lead byte tells how many bytes follow; a continuation byte in lead position gives
        // -1.
        const int extra = c < 0x80           ? 0
                          : (c >> 5) == 0x6  ? 1
                          : (c >> 4) == 0xE  ? 2
                          : (c >> 3) == 0x1E ? 3
                                             : -1;
        // A stray byte or a sequence cut off by the end of the text costs one U+FFFD and one byte,
        // and decoding resumes at the next byte. E2 followed only by 41 gives U+FFFD and then 'A'.
        if (extra < 0 || i + size_t(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits; each following byte adds six more. E2 82 AC goes
        // 0x2, 0x82, 0x20AC, the euro sign.
        uint32_t cp = extra == 0   ? c
                      : extra == 1 ? (c & 0x1Fu)
                      : extra == 2 ? (c & 0x0Fu)
                                   : (c & 0x07u);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = uint8_t(text[i + size_t(k)]);
            if ((cc >> 6) != 0x2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // Strictly: no overlong forms (C0 80 for NUL), no surrogates, nothing above U+10FFFF.
        static constexpr uint32_t Least[] = {0, 0x80, 0x800, 0x10000};
        // Only one byte is skipped here as well, so valid text right after a broken lead byte is
        // kept, and C0 80 becomes two U+FFFD.
        if (!ok || cp < Least[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
}

} // namespace ls::gl
