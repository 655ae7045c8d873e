#pragma once
// Draws one ls::RenderFrame with OpenGL 3.3 core (or ES 3.0) into the bound framebuffer.
//
// Passes, in order, and why:
//   1. clear: black bars outside the canvas rectangle (see canvas_mapping.hpp);
//   2. opaque meshes: one instanced draw per primitive (and per mirrored/unmirrored winding);
//   3. sky: one screen triangle on the far plane, shaded only where no mesh stands;
//   4. see-through meshes, back to front, instanced per primitive;
//   5. sprites (footprints), back to front, lifted off the ground they lie on;
//   6. 3D labels, then particle billboards: blended, depth tested, not depth written;
//   7. the HUD: every rect and glyph in list order in a single draw.
// A level therefore costs a dozen draw calls however many objects it has.

#include <memory>
#include <string>

#include "gl/font_atlas.hpp"
#include "platform/render/render_frame.hpp"

namespace ls::gl {

struct RenderStats {
    int DrawCalls = 0; // all of the below
    int MeshDrawCalls = 0;
    int SkyDrawCalls = 0;
    int SpriteDrawCalls = 0;
    int LabelDrawCalls = 0;
    int BillboardDrawCalls = 0;
    int UiDrawCalls = 0;

    int MeshInstances = 0;
    int MeshesCulled = 0; // wholly outside the view: not drawn
    int MeshesInFog = 0;  // past the fog's end, before a sky of the fog's colour: not drawn
    int Sprites = 0;
    int Billboards = 0;
    int LabelGlyphs = 0;
    int UiRects = 0;
    int UiGlyphs = 0;
    int Triangles = 0;
};

struct RendererOptions {
    std::string FontPath; // the HUD font: <content>/ContentFontFile
    // The same font already baked (the window bakes it on a thread while it opens): taken over
    // instead of reading FontPath when it is loaded.
    std::shared_ptr<FontAtlas> Font = nullptr;
};

class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer(); // frees GL objects: the context must still be current
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Needs a current GL 3.3 core or ES 3.0 context. False with `error` saying what failed.
    bool Init(std::string& error, const RendererOptions& options);
    // Draws into the framebuffer bound now, `width` x `height` pixels.
    void Draw(const RenderFrame& frame, int width, int height);
    // Draws a small frame that goes through every pass and state the real ones use, then clears
    // the framebuffer bound now: a driver that builds its shaders at their first draw (a
    // software one does, for tens of milliseconds) does it here, while there is time to spare
    // (the content still loading), and not in the first frame shown.
    void WarmUp(int width, int height);
    RenderStats LastStats() const;
    const FontAtlas& Font() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace ls::gl
