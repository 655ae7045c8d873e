// Renders small frames offscreen and looks at the pixels the way a player would.

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "desktop/png_writer.hpp"
#include "gl/camera_matrices.hpp"
#include "gl/canvas_mapping.hpp"
#include "gl/gl_shaders.hpp"
#include "gl/primitive_mesh_data.hpp"
#include "gl_test_context.hpp"

namespace ls::gl {
namespace {

using desktop::GlApi;
using desktop::WritePng;
using testing::Near;
using testing::PixelAt;
using testing::Rgb;
using testing::ToRgb;

constexpr Color Road = Color::FromHex(0x5C6470);
constexpr Color Yellow = Color::FromHex(0xFFC619);
constexpr Color Green = Color::FromHex(0x3CC85A);
constexpr Color Footpath = Color::FromHex(0xE7D7BE);

glm::mat4 Place(glm::vec3 position, glm::vec3 scale) {
    return glm::scale(glm::translate(glm::mat4(1), position), scale);
}

CameraView StreetCamera() {
    CameraView c;
    c.position = {0, 5, -7};
    c.rotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0)); // looking down a bit
    return c;
}

// A grey road running forward, a yellow box on it, the sky, and a green pill with a label.
RenderFrame StreetFrame() {
    RenderFrame f;
    f.camera = StreetCamera();
    f.fog.start = 60;
    f.fog.end = 150;
    f.meshes.push_back({PrimitiveMesh::Box, Place({0, -0.05f, 60}, {8, 0.1f, 140}), Road});
    f.meshes.push_back({PrimitiveMesh::Box, Place({-5.8f, 0.1f, 60}, {3.4f, 0.2f, 140}), Footpath});
    f.meshes.push_back({PrimitiveMesh::Box, Place({3, 1, 12}, {2, 2, 2}), Yellow});
    f.meshes.push_back({PrimitiveMesh::Box, Place({-3, 1, 12}, {2, 2, 2}), Yellow});
    f.uiRects.push_back({{540, 1500}, {600, 160}, 0, Green, 1, UiShape::Pill});
    f.uiTexts.push_back(
        {{540, 1500}, {600, 160}, 64, "TAP TO RUN", Color::White(), TextAlign::Center, true});
    f.ui = {{UiItem::Rect, 0}, {UiItem::Text, 0}};
    return f;
}

// The pixel (top-left origin) where a world point lands in a window of this size.
glm::ivec2 Project(const RenderFrame& f, glm::vec3 world, int width, int height) {
    const CanvasMapping m = MapCanvas(f.canvasSize, {width, height});
    const CameraMatrices cam = ComputeCamera(f.camera, float(m.Viewport.z) / float(m.Viewport.w));
    const glm::vec4 clip = cam.ViewProjection * glm::vec4(world, 1);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    const glm::ivec2 px(int(m.Offset.x + (ndc.x * 0.5f + 0.5f) * float(m.Viewport.z)),
                        int(m.Offset.y + (0.5f - ndc.y * 0.5f) * float(m.Viewport.w)));
    if (clip.w <= 0 || px.x < 0 || px.y < 0 || px.x >= width || px.y >= height) {
        ADD_FAILURE() << "probe (" << world.x << ", " << world.y << ", " << world.z
                      << ") is off screen";
        return glm::clamp(px, glm::ivec2(0), glm::ivec2(width - 1, height - 1));
    }
    return px;
}

glm::ivec2 CanvasPixel(const RenderFrame& f, glm::vec2 canvas, int width, int height) {
    const glm::vec2 p = MapCanvas(f.canvasSize, {width, height}).ToWindow(canvas);
    return {int(p.x), int(p.y)};
}

Color Lit(Color albedo, glm::vec3 normal, const LightSettings& light) {
    // Sunlit colour; past white it is scaled down as a whole, keeping its hue.
    const float d = std::max(glm::dot(normal, -glm::normalize(light.direction)), 0.0f);
    Color c{albedo.r * (light.ambient.r + light.color.r * d),
            albedo.g * (light.ambient.g + light.color.g * d),
            albedo.b * (light.ambient.b + light.color.b * d)};
    const float peak = std::max({1.0f, c.r, c.g, c.b});
    return {c.r / peak, c.g / peak, c.b / peak};
}

// The sky's colour straight up the screen's middle column at row `y`.
Color SkyAt(const RenderFrame& f, int y, int height) {
    const CameraMatrices cam = ComputeCamera(f.camera, 1080.0f / 1920.0f);
    const float ndcY = 1.0f - (float(y) + 0.5f) / float(height) * 2.0f;
    const float up = glm::normalize(cam.Forward + cam.Up * cam.TanHalfFov * ndcY).y;
    const float top = 1 - std::pow(std::min(1.0f, 1 - up), f.sky.exponent1);
    const float bottom = 1 - std::pow(std::min(1.0f, 1 + up), f.sky.exponent2);
    const float mid = 1 - top - bottom;
    const SkyGradient& s = f.sky;
    return {s.top.r * top + s.horizon.r * mid + s.bottom.r * bottom,
            s.top.g * top + s.horizon.g * mid + s.bottom.g * bottom,
            s.top.b * top + s.horizon.b * mid + s.bottom.b * bottom};
}

int Brightness(Rgb p) {
    return p.R + p.G + p.B;
}

TEST(GlRenderer, StreetLooksRightFromTheCamera) {
    constexpr int W = 360, H = 640;
    LS_REQUIRE_GL(gl, GlApi::Desktop, W, H);
    RenderFrame f = StreetFrame();
    f.sky.exponent1 = 0.6f;
    gl->Renderer.Draw(f, W, H);
    const std::vector<uint8_t> image = gl->Context->ReadRgba();
    std::string error;
    EXPECT_TRUE(WritePng(::testing::TempDir() + "lastseat_street.png", W, H, image, error))
        << error;

    // The top of the picture is sky, following its gradient.
    EXPECT_TRUE(Near(PixelAt(image, W, W / 2, 0), ToRgb(SkyAt(f, 0, H)), 3));
    EXPECT_TRUE(Near(PixelAt(image, W, W / 2, 60), ToRgb(SkyAt(f, 60, H)), 3));

    // The road lies ahead and below, lit by the sun from above.
    const glm::ivec2 road = Project(f, {-2, 0, 6}, W, H);
    EXPECT_GT(road.y, H / 2);
    EXPECT_TRUE(Near(PixelAt(image, W, road.x, road.y), ToRgb(Lit(Road, {0, 1, 0}, f.light)), 3));

    // The beige footpath in the sun stays beige, not bleached white.
    const glm::ivec2 pathPx = Project(f, {-5.8f, 0.2f, 30}, W, H);
    const Rgb path = PixelAt(image, W, pathPx.x, pathPx.y);
    EXPECT_TRUE(Near(path, ToRgb(Lit(Footpath, {0, 1, 0}, f.light)), 3));
    EXPECT_GT(path.R - path.B, 30);

    // The yellow box stands right of the middle: +X is on the right when looking along +Z.
    const glm::ivec2 boxTop = Project(f, {3, 2, 12}, W, H);
    EXPECT_GT(boxTop.x, W / 2);
    const Rgb top = PixelAt(image, W, boxTop.x, boxTop.y + 2);
    EXPECT_TRUE(Near(top, ToRgb(Lit(Yellow, {0, 1, 0}, f.light)), 3));
    // The sun comes from the upper left: the right box shows its lit left side, the left box
    // its right side in shade.
    const glm::ivec2 left = Project(f, {2, 1, 12}, W, H);
    const glm::ivec2 right = Project(f, {-2, 1, 12}, W, H);
    const glm::ivec2 front = Project(f, {3, 1, 11}, W, H);
    const Rgb leftSide = PixelAt(image, W, left.x + 2, left.y);
    const Rgb rightSide = PixelAt(image, W, right.x - 2, right.y);
    EXPECT_TRUE(Near(leftSide, ToRgb(Lit(Yellow, {-1, 0, 0}, f.light)), 3));
    EXPECT_TRUE(Near(rightSide, ToRgb(Lit(Yellow, {1, 0, 0}, f.light)), 3));
    EXPECT_TRUE(
        Near(PixelAt(image, W, front.x, front.y), ToRgb(Lit(Yellow, {0, 0, -1}, f.light)), 3));
    EXPECT_GT(Brightness(top), Brightness(leftSide));
    EXPECT_GT(Brightness(leftSide), Brightness(rightSide) + 60);

    // The pill is green where no letter covers it, and the label shows white letters with a
    // dark shadow inside it.
    const glm::ivec2 pill = CanvasPixel(f, {540 - 270, 1500}, W, H);
    EXPECT_TRUE(Near(PixelAt(image, W, pill.x, pill.y), ToRgb(Green), 2));
    const glm::ivec2 a = CanvasPixel(f, {240, 1450}, W, H), b = CanvasPixel(f, {840, 1550}, W, H);
    int white = 0, dark = 0;
    for (int y = a.y; y < b.y; ++y)
        for (int x = a.x; x < b.x; ++x) {
            const Rgb p = PixelAt(image, W, x, y);
            white += p.R > 235 && p.G > 235 && p.B > 235;
            dark += Brightness(p) < Brightness(ToRgb(Green)) - 60;
        }
    EXPECT_GT(white, 150);
    EXPECT_GT(dark, 30);

    const RenderStats stats = gl->Renderer.LastStats();
    EXPECT_EQ(stats.MeshInstances, 4);
    EXPECT_EQ(stats.MeshDrawCalls, 1); // both are boxes
    EXPECT_EQ(stats.SkyDrawCalls, 1);
    EXPECT_EQ(stats.UiDrawCalls, 2); // the pill, then its letters
    EXPECT_EQ(stats.UiRects, 1);
    EXPECT_EQ(stats.DrawCalls, 4);
}

// A facet is lit by its own plane's normal whatever the model matrix does to it: a box turned
// and then stretched along Z has faces no longer square to each other, and turning its face
// normals by the matrix alone would light them wrongly.
TEST(GlRenderer, SkewedShapesAreLitByTheirFacetsPlanes) {
    constexpr int W = 360, H = 640;
    LS_REQUIRE_GL(gl, GlApi::Desktop, W, H);
    RenderFrame f;
    f.camera = StreetCamera();
    f.fog.enabled = false;
    f.light.direction = {0.3f, -0.2f, 1};
    const glm::mat4 skew = glm::scale(glm::translate(glm::mat4(1), {0, 1.5f, 8}), {1, 1, 3}) *
                           glm::rotate(glm::mat4(1), glm::radians(40.0f), glm::vec3(0, 1, 0));
    for (const glm::mat4& model : {skew, skew * glm::scale(glm::mat4(1), {-1, 1, 1})}) {
        f.meshes = {{PrimitiveMesh::Box, model * glm::scale(glm::mat4(1), glm::vec3(2)), Road}};
        gl->Renderer.Draw(f, W, H);
        const std::vector<uint8_t> image = gl->Context->ReadRgba();
        // The face whose local normal is -Z, probed at its middle.
        const glm::vec3 centre(model * glm::vec4(0, 0, -1, 1));
        const glm::vec3 trueNormal =
            glm::normalize(glm::cross(glm::vec3(model[1]), glm::vec3(model[0])));
        const glm::vec3 naive = glm::normalize(glm::vec3(model * glm::vec4(0, 0, -1, 0)));
        const glm::vec3 seen =
            glm::dot(trueNormal, f.camera.position - centre) < 0 ? -trueNormal : trueNormal;
        ASSERT_FALSE(Near(ToRgb(Lit(Road, seen, f.light)),
                          ToRgb(Lit(Road, glm::dot(naive, seen) < 0 ? -naive : naive, f.light)),
                          8));
        const glm::ivec2 px = Project(f, centre, W, H);
        EXPECT_TRUE(Near(PixelAt(image, W, px.x, px.y), ToRgb(Lit(Road, seen, f.light)), 3));
    }
}

TEST(GlRenderer, CanvasKeepsItsShapeInAnyWindow) {
    struct Case {
        int W, H;
    };
    for (const Case c : {Case{400, 400}, Case{640, 360}, Case{300, 700}}) {
        SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
        LS_REQUIRE_GL(gl, GlApi::Desktop, c.W, c.H);
        const RenderFrame f = StreetFrame();
        gl->Renderer.Draw(f, c.W, c.H);
        const std::vector<uint8_t> image = gl->Context->ReadRgba();
        const CanvasMapping m = MapCanvas(f.canvasSize, {c.W, c.H});
        // Outside the canvas: plain black bars.
        if (m.Offset.x >= 2) {
            EXPECT_TRUE(Near(PixelAt(image, c.W, 0, c.H / 2), {0, 0, 0}, 0));
            EXPECT_TRUE(Near(PixelAt(image, c.W, c.W - 1, c.H / 2), {0, 0, 0}, 0));
        }
        if (m.Offset.y >= 2) {
            EXPECT_TRUE(Near(PixelAt(image, c.W, c.W / 2, 0), {0, 0, 0}, 0));
            EXPECT_TRUE(Near(PixelAt(image, c.W, c.W / 2, c.H - 1), {0, 0, 0}, 0));
        }
        // Inside: the sky at the canvas's top and the pill where the canvas puts it.
        const glm::ivec2 skyPixel = CanvasPixel(f, {540, 4}, c.W, c.H);
        EXPECT_TRUE(Near(PixelAt(image, c.W, skyPixel.x, skyPixel.y), ToRgb(SkyAt(f, 0, 1920)), 4));
        const glm::ivec2 pill = CanvasPixel(f, {540 - 270, 1500}, c.W, c.H);
        EXPECT_TRUE(Near(PixelAt(image, c.W, pill.x, pill.y), ToRgb(Green), 2));
        const glm::ivec2 outside = CanvasPixel(f, {540 - 330, 1500}, c.W, c.H);
        EXPECT_FALSE(Near(PixelAt(image, c.W, outside.x, outside.y), ToRgb(Green), 30));
    }
}

TEST(GlRenderer, FogMeltsFarObjectsIntoTheFogColour) {
    constexpr int W = 270, H = 480;
    LS_REQUIRE_GL(gl, GlApi::Desktop, W, H);
    RenderFrame f;
    f.camera.position = {0, 1, 0};
    f.camera.rotation = glm::quat(1, 0, 0, 0);
    f.fog = {true, Color::FromHex(0xFF9E6B), 20, 60};
    const Color red(0.8f, 0.1f, 0.1f);
    // Three red walls facing the camera: before the fog, halfway into it, past its end.
    const glm::vec3 nearProbe{-1.5f, 1, 9.5f}, midProbe{3, 1, 39.5f}, farProbe{12, 8, 89.5f};
    f.meshes.push_back({PrimitiveMesh::Box, Place({-1.5f, 1, 10}, {2, 2, 1}), red});
    f.meshes.push_back({PrimitiveMesh::Box, Place({3, 1, 40}, {4, 4, 1}), red});
    f.meshes.push_back({PrimitiveMesh::Box, Place({12, 8, 90}, {8, 8, 1}), red});
    // A blue block in front of the far wall: the wall, wholly in the fog, is drawn after it
    // and stays behind it.
    const glm::vec3 blockProbe{3.35f, 2.68f, 30};
    const Color blue(0.1f, 0.2f, 0.8f);
    f.meshes.push_back(
        {PrimitiveMesh::Box, Place(blockProbe + glm::vec3(0, 0, 0.5f), {1, 1, 1}), blue});
    f.light.direction = {0, 0, 1}; // straight onto the walls' faces
    gl->Renderer.Draw(f, W, H);
    const std::vector<uint8_t> image = gl->Context->ReadRgba();
    const Color litRed = Lit(red, {0, 0, -1}, f.light);
    auto at = [&](glm::vec3 p) {
        const glm::ivec2 px = Project(f, p, W, H);
        return PixelAt(image, W, px.x, px.y);
    };
    EXPECT_TRUE(Near(at(nearProbe), ToRgb(litRed), 3));
    const float fogAtMiddle = (glm::length(midProbe - f.camera.position) - 20) / 40;
    ASSERT_GT(fogAtMiddle, 0.3f);
    ASSERT_LT(fogAtMiddle, 0.7f);
    const Color mixed{litRed.r + (f.fog.color.r - litRed.r) * fogAtMiddle,
                      litRed.g + (f.fog.color.g - litRed.g) * fogAtMiddle,
                      litRed.b + (f.fog.color.b - litRed.b) * fogAtMiddle};
    EXPECT_TRUE(Near(at(midProbe), ToRgb(mixed), 3));
    EXPECT_TRUE(Near(at(farProbe), ToRgb(f.fog.color), 2));
    const glm::ivec2 wallBehind = Project(f, {10, 6, 89.5f}, W, H),
                     block = Project(f, blockProbe, W, H);
    ASSERT_LE(glm::abs(wallBehind - block).x + glm::abs(wallBehind - block).y, 1);
    const Color litBlue = Lit(blue, {0, 0, -1}, f.light);
    const float fogAtBlock = (glm::length(blockProbe - f.camera.position) - 20) / 40;
    const Color blockSeen{litBlue.r + (f.fog.color.r - litBlue.r) * fogAtBlock,
                          litBlue.g + (f.fog.color.g - litBlue.g) * fogAtBlock,
                          litBlue.b + (f.fog.color.b - litBlue.b) * fogAtBlock};
    EXPECT_TRUE(Near(at(blockProbe), ToRgb(blockSeen), 3));

    // Fog switched off shows the far wall in its own colour.
    f.fog.enabled = false;
    gl->Renderer.Draw(f, W, H);
    const std::vector<uint8_t> clear = gl->Context->ReadRgba();
    const glm::ivec2 px = Project(f, farProbe, W, H);
    EXPECT_TRUE(Near(PixelAt(clear, W, px.x, px.y), ToRgb(litRed), 3));
}

TEST(GlRenderer, ManyObjectsCostFewDrawCalls) {
    constexpr int W = 180, H = 320;
    LS_REQUIRE_GL(gl, GlApi::Desktop, W, H);
    RenderFrame f = StreetFrame();
    for (int i = 0; i < 500; ++i) {
        const float x = float(i % 10) * 2 - 9, z = float(i / 10) * 3 + 5;
        f.meshes.push_back({PrimitiveMesh::Box, Place({x, 0.5f, z}, {1, 1, 1}),
                            Color(float(i % 7) / 7, 0.5f, 0.5f)});
    }
    for (int i = 0; i < 40; ++i) {
        f.meshes.push_back({PrimitiveMesh::Cylinder, Place({-5, 2, float(i) * 4}, {0.3f, 4, 0.3f}),
                            Color(0.3f, 0.3f, 0.3f)});
        f.meshes.push_back({PrimitiveMesh::Sphere, Place({5, 1, float(i) * 4}, {1, 1, 1}),
                            Color(0.2f, 0.6f, 0.3f)});
        f.uiRects.push_back({{float(20 + i * 25), 100}, {20, 20}, 0, Green, 1, UiShape::Circle});
        f.ui.push_back({UiItem::Rect, uint32_t(f.uiRects.size() - 1)});
    }
    gl->Renderer.Draw(f, W, H);
    const RenderStats stats = gl->Renderer.LastStats();
    // Some lie outside the view, some far in a fog of the sky's colour.
    EXPECT_EQ(stats.MeshInstances + stats.MeshesCulled + stats.MeshesInFog, 584);
    // Boxes once; cylinders and spheres once for each detail they are drawn at.
    EXPECT_LE(stats.MeshDrawCalls, 1 + 2 * PrimitiveDetailCount);
    EXPECT_EQ(stats.UiDrawCalls, 3); // the pill, its letters, then all 40 circles at once
    EXPECT_EQ(stats.UiRects, 41);
    EXPECT_LE(stats.DrawCalls, 4 + 2 * PrimitiveDetailCount);
}

// A round shape is drawn with fewer sides the fewer pixels it covers, and with the fewest where
// the fog has turned it all into the fog's colour; what covers much of the screen keeps them all.
TEST(GlRenderer, RoundShapesAreCoarserWhenSmallOrInTheFog) {
    constexpr int W = 360, H = 640;
    LS_REQUIRE_GL(gl, GlApi::Desktop, W, H);
    auto triangles = [](PrimitiveMesh mesh, int detail) {
        return int(BuildPrimitiveMesh(mesh, detail).Indices.size() / 3);
    };
    struct Case {
        const char* Name;
        PrimitiveMesh Mesh;
        glm::vec3 Position;
        glm::vec3 Size;
        bool Fog;
        int Detail;
    };
    const Case cases[] = {
        {"near sphere", PrimitiveMesh::Sphere, {0, 2, 4}, glm::vec3(2), false, 0},
        {"far sphere",
         PrimitiveMesh::Sphere,
         {0, 2, 150},
         glm::vec3(2),
         false,
         PrimitiveDetailCount - 1},
        {"far big sphere", PrimitiveMesh::Sphere, {0, 2, 150}, glm::vec3(40), false, 0},
        {"sphere past the fog",
         PrimitiveMesh::Sphere,
         {0, 2, 150},
         glm::vec3(40),
         true,
         PrimitiveDetailCount - 1},
        {"capsule halfway", PrimitiveMesh::Capsule, {0, 2, 16}, glm::vec3(1), false, 1},
        {"far cylinder",
         PrimitiveMesh::Cylinder,
         {0, 2, 150},
         glm::vec3(1),
         false,
         PrimitiveDetailCount - 1},
        // Only the girth of a pole is round: its length does not make it finer.
        {"near thin pole",
         PrimitiveMesh::Cylinder,
         {0, 2, 4},
         {0.1f, 3, 0.1f},
         false,
         PrimitiveDetailCount - 1},
        {"near thick drum", PrimitiveMesh::Cylinder, {0, 2, 4}, {3, 0.1f, 3}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RenderFrame f;
        f.camera = StreetCamera();
        f.fog = {c.Fog, Color::White(), 20, 60};
        f.meshes = {{c.Mesh, Place(c.Position, c.Size), Yellow}};
        gl->Renderer.Draw(f, W, H);
        EXPECT_EQ(gl->Renderer.LastStats().MeshInstances, 1);
        EXPECT_EQ(gl->Renderer.LastStats().Triangles, 1 + triangles(c.Mesh, c.Detail));
    }
    EXPECT_LT(triangles(PrimitiveMesh::Sphere, PrimitiveDetailCount - 1),
              triangles(PrimitiveMesh::Sphere, 0) / 3);
}

// A green rect over a dark backdrop, read back at the middle of each of the canvas's areas.
struct UiCase {
    const char* Name;
    UiShape Shape;
    float Fill;
    glm::vec2 Probe; // from the rect's centre, canvas pixels
    bool Filled;
};

TEST(GlRenderer, HudShapesAndFill) {
    constexpr int W = 270, H = 480; // a quarter of the canvas: 4 canvas pixels per pixel
    LS_REQUIRE_GL(gl, GlApi::Desktop, W, H);
    const glm::vec2 centre(540, 960), size(600, 200);
    const UiCase cases[] = {
        {"rect corner", UiShape::Rect, 1, {-290, -90}, true},
        {"rounded corner", UiShape::RoundedRect, 1, {-296, -96}, false},
        {"rounded edge", UiShape::RoundedRect, 1, {-280, 0}, true},
        {"pill end", UiShape::Pill, 1, {-290, -90}, false},
        {"pill middle", UiShape::Pill, 1, {-150, 90}, true},
        {"circle middle", UiShape::Circle, 1, {0, 0}, true},
        {"circle corner", UiShape::Circle, 1, {-280, -80}, false},
        {"fill left", UiShape::Rect, 0.3f, {-200, 0}, true},
        {"fill right", UiShape::Rect, 0.3f, {-100, 0}, false},
        {"fill none", UiShape::Rect, 0, {-290, 0}, false},
    };
    for (const UiCase& c : cases) {
        SCOPED_TRACE(c.Name);
        RenderFrame f;
        f.uiRects.push_back({centre, {1080, 1920}, 0, Color(0.1f, 0.1f, 0.2f), 1, UiShape::Rect});
        f.uiRects.push_back({centre, size, 0, Green, c.Fill, c.Shape});
        f.ui = {{UiItem::Rect, 0}, {UiItem::Rect, 1}};
        gl->Renderer.Draw(f, W, H);
        const std::vector<uint8_t> image = gl->Context->ReadRgba();
        const glm::ivec2 px = CanvasPixel(f, centre + c.Probe, W, H);
        const Rgb expected = c.Filled ? ToRgb(Green) : ToRgb(Color(0.1f, 0.1f, 0.2f));
        EXPECT_TRUE(Near(PixelAt(image, W, px.x, px.y), expected, 3));
    }
}

TEST(GlRenderer, HudFadesRunOutWithoutAnEdge) {
    constexpr int W = 270, H = 480;
    LS_REQUIRE_GL(gl, GlApi::Desktop, W, H);
    const Color back(0.9f, 0.9f, 0.9f), shade(0.0f, 0.0f, 0.2f, 0.8f);
    for (UiShape shape : {UiShape::FadeDown, UiShape::FadeUp}) {
        SCOPED_TRACE(shape == UiShape::FadeDown ? "down" : "up");
        RenderFrame f;
        f.uiRects.push_back({{540, 960}, {1080, 1920}, 0, back, 1, UiShape::Rect});
        f.uiRects.push_back({{540, 960}, {1080, 800}, 0, shade, 1, shape});
        f.ui = {{UiItem::Rect, 0}, {UiItem::Rect, 1}};
        gl->Renderer.Draw(f, W, H);
        const std::vector<uint8_t> image = gl->Context->ReadRgba();
        // Down the middle column from the dark edge to the clear one: darkest at the full
        // edge, lighter every step, and no jump at the clear edge.
        std::vector<int> reds;
        for (float t = 0.02f; t < 1.0f; t += 0.08f) {
            const float y = shape == UiShape::FadeDown ? 560 + 800 * t : 1360 - 800 * t;
            const glm::ivec2 px = CanvasPixel(f, {540, y}, W, H);
            reds.push_back(PixelAt(image, W, px.x, px.y).R);
        }
        EXPECT_LT(reds.front(), 80);
        for (size_t i = 1; i < reds.size(); ++i)
            EXPECT_GT(reds[i], reds[i - 1]) << "step " << i;
        const float clearEdge = shape == UiShape::FadeDown ? 1362 : 558;
        const glm::ivec2 past = CanvasPixel(f, {540, clearEdge}, W, H);
        EXPECT_GT(PixelAt(image, W, past.x, past.y).R, 225);
    }
}

TEST(GlRenderer, HudDrawsInListOrder) {
    constexpr int W = 270, H = 480;
    LS_REQUIRE_GL(gl, GlApi::Desktop, W, H);
    const Color red(1, 0, 0), blue(0, 0, 1);
    RenderFrame f;
    f.uiRects.push_back({{500, 900}, {300, 300}, 0, red, 1, UiShape::Rect});
    f.uiRects.push_back({{600, 1000}, {300, 300}, 45, blue, 1, UiShape::Rect});
    f.uiTexts.push_back(
        {{550, 950}, {400, 100}, 80, "HI", Color(1, 1, 0), TextAlign::Center, false});
    // Text under the red rect is hidden; listed last it shows on top of both.
    f.ui = {{UiItem::Text, 0}, {UiItem::Rect, 0}, {UiItem::Rect, 1}};
    const glm::ivec2 overlap = CanvasPixel(f, {550, 950}, W, H);
    gl->Renderer.Draw(f, W, H);
    auto countYellow = [&](const std::vector<uint8_t>& image) {
        int n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const Rgb p = PixelAt(image, W, x, y);
                n += p.R > 200 && p.G > 200 && p.B < 60;
            }
        return n;
    };
    std::vector<uint8_t> image = gl->Context->ReadRgba();
    EXPECT_TRUE(Near(PixelAt(image, W, overlap.x, overlap.y), {0, 0, 255}, 1));
    EXPECT_EQ(countYellow(image), 0);

    f.ui = {{UiItem::Rect, 1}, {UiItem::Rect, 0}, {UiItem::Text, 0}};
    gl->Renderer.Draw(f, W, H);
    image = gl->Context->ReadRgba();
    const glm::ivec2 redOnly = CanvasPixel(f, {380, 780}, W, H);
    EXPECT_TRUE(Near(PixelAt(image, W, redOnly.x, redOnly.y), {255, 0, 0}, 1));
    EXPECT_GT(countYellow(image), 40);
    EXPECT_EQ(gl->Renderer.LastStats().UiDrawCalls, 2); // both rects, then the letters
}

TEST(GlRenderer, SpritesBillboardsAndLabelsShowInTheWorld) {
    constexpr int W = 270, H = 480;
    LS_REQUIRE_GL(gl, GlApi::Desktop, W, H);
    RenderFrame f;
    f.camera = StreetCamera();
    f.fog.enabled = false;
    const Color ground(0.9f, 0.9f, 0.9f);
    f.meshes.push_back({PrimitiveMesh::Plane, Place({0, 0, 20}, {3, 1, 5}), ground});
    // A footprint lying flat on the ground: a quad on XY turned to face up.
    const glm::mat4 flat = glm::rotate(Place({-1.5f, 0, 8}, {1.2f, 1.2f, 1.2f}),
                                       glm::radians(90.0f), glm::vec3(1, 0, 0));
    const Color print = Color(0.25f, 0.25f, 0.25f, 0.6f);
    f.sprites.push_back({flat, print, SpriteShape::Footprint});
    f.billboards.push_back({{1.5f, 1.5f, 8}, {0, 0, 0}, 0.8f, 0, Color(1, 0, 1)});
    f.texts.push_back({{0, 4, 16}, "12", 1.5f, Color(0, 0, 1)});
    gl->Renderer.Draw(f, W, H);
    const std::vector<uint8_t> image = gl->Context->ReadRgba();

    const Color litGround = Lit(ground, {0, 1, 0}, f.light);
    const glm::ivec2 printPx = Project(f, {-1.5f, 0, 8.1f}, W, H);
    const Color blended{litGround.r * 0.4f + print.r * 0.6f, litGround.g * 0.4f + print.g * 0.6f,
                        litGround.b * 0.4f + print.b * 0.6f};
    EXPECT_TRUE(Near(PixelAt(image, W, printPx.x, printPx.y), ToRgb(blended), 3));
    // The print's outline is a foot, not its square: the quad's corner shows bare ground.
    const glm::ivec2 corner = Project(f, {-1.5f - 0.55f, 0, 8 + 0.55f}, W, H);
    EXPECT_TRUE(Near(PixelAt(image, W, corner.x, corner.y), ToRgb(litGround), 3));

    const glm::ivec2 particle = Project(f, {1.5f, 1.5f, 8}, W, H);
    EXPECT_TRUE(Near(PixelAt(image, W, particle.x, particle.y), {255, 0, 255}, 3));

    const glm::ivec2 label = Project(f, {0, 4, 16}, W, H);
    int blue = 0;
    for (int y = label.y - 20; y < label.y + 20; ++y)
        for (int x = label.x - 30; x < label.x + 30; ++x) {
            const Rgb p = PixelAt(image, W, x, y);
            blue += p.B > 200 && p.R < 40 && p.G < 40;
        }
    EXPECT_GT(blue, 30);
    const RenderStats stats = gl->Renderer.LastStats();
    EXPECT_EQ(stats.SpriteDrawCalls, 1);
    EXPECT_EQ(stats.BillboardDrawCalls, 1);
    EXPECT_EQ(stats.LabelDrawCalls, 1);
    EXPECT_EQ(stats.LabelGlyphs, 4); // two digits and their shadows
}

TEST(GlRenderer, StreaksStretchAlongTheirMotion) {
    constexpr int W = 270, H = 480;
    LS_REQUIRE_GL(gl, GlApi::Desktop, W, H);
    RenderFrame f;
    f.camera.position = {0, 0, 0};
    f.camera.rotation = glm::quat(1, 0, 0, 0);
    f.fog.enabled = false;
    // A streak rushing sideways: long along X, thin along Y.
    f.billboards.push_back({{0, 0, 10}, {20, 0, 0}, 0.2f, 0.2f, Color(1, 1, 1)});
    gl->Renderer.Draw(f, W, H);
    const std::vector<uint8_t> image = gl->Context->ReadRgba();
    auto white = [&](glm::vec3 p) {
        const glm::ivec2 px = Project(f, p, W, H);
        return Brightness(PixelAt(image, W, px.x, px.y)) > 700;
    };
    EXPECT_TRUE(white({0, 0, 10}));
    EXPECT_TRUE(white({1.2f, 0, 10}));  // along the motion: 0.2 + 0.2 * 20 = 4.2 long
    EXPECT_FALSE(white({0, 0.3f, 10})); // across it: 0.2 wide
}

// Broken data from content or a half-built frame draws what it can and never crashes.
TEST(GlRenderer, BadDataDrawsWhatItCan) {
    constexpr int W = 180, H = 320;
    LS_REQUIRE_GL(gl, GlApi::Desktop, W, H);
    RenderFrame f = StreetFrame();
    f.meshes.push_back({PrimitiveMesh(42), glm::mat4(1), Color::White()});
    f.meshes.push_back({PrimitiveMesh::Box, glm::mat4(0.0f), Color::White()}); // squashed flat
    f.meshes.push_back({PrimitiveMesh::Sphere, Place({0, 1, 8}, {-1, 1, 1}), Yellow}); // mirrored
    f.ui.push_back({UiItem::Rect, 99});
    f.ui.push_back({UiItem::Text, 99});
    f.uiTexts.push_back(
        {{540, 100}, {0, 0}, -5, "negative size", Color::White(), TextAlign::Left, true});
    f.ui.push_back({UiItem::Text, 1});
    f.camera.fieldOfView = 0;
    f.camera.nearClip = -1;
    f.fog.start = f.fog.end = 10;
    f.billboards.push_back({{0, 1, 5}, {0, 0, 0}, 0.5f, 3, Color::White()}); // a streak at rest
    gl->Renderer.Draw(f, W, H);
    const RenderStats stats = gl->Renderer.LastStats();
    // The unknown mesh is left out; of the rest, what the odd camera cannot show is culled.
    EXPECT_EQ(stats.MeshInstances + stats.MeshesCulled, 6);
    EXPECT_EQ(stats.UiRects, 1);
    EXPECT_EQ(stats.Billboards, 1);
    // A mirrored box keeps its outside faces: culling follows the mirroring (culling the
    // wrong side would show the inside of its back face, unlit by the sun).
    f = StreetFrame();
    f.camera.position = {0, 1, 0};
    f.camera.rotation = glm::quat(1, 0, 0, 0);
    f.meshes = {{PrimitiveMesh::Box, Place({0, 1, 5}, {-2, 2, 2}), Yellow}};
    gl->Renderer.Draw(f, W, H);
    const std::vector<uint8_t> image = gl->Context->ReadRgba();
    const glm::ivec2 centre = Project(f, {0, 1, 4}, W, H);
    EXPECT_TRUE(
        Near(PixelAt(image, W, centre.x, centre.y), ToRgb(Lit(Yellow, {0, 0, -1}, f.light)), 3));
    gl->Renderer.Draw(f, 0, 0); // a minimised window
}

TEST(GlRenderer, ShadersAreValidGlslEs) {
    constexpr int W = 180, H = 320;
    LS_REQUIRE_GL(gl, GlApi::Es, W, H);
    for (const ShaderSource* s : AllShaders()) {
        std::string error;
        const unsigned program = CompileProgram(*s, true, error);
        EXPECT_NE(program, 0u) << error;
    }
    // And the whole frame draws on ES as on desktop GL.
    const RenderFrame f = StreetFrame();
    gl->Renderer.Draw(f, W, H);
    const std::vector<uint8_t> image = gl->Context->ReadRgba();
    EXPECT_TRUE(Near(PixelAt(image, W, W / 2, 0), ToRgb(SkyAt(f, 0, H)), 3));
    const glm::ivec2 pill = CanvasPixel(f, {540 - 270, 1500}, W, H);
    EXPECT_TRUE(Near(PixelAt(image, W, pill.x, pill.y), ToRgb(Green), 2));
}

// What lies wholly outside the view is left out before drawing; what shows even in part is drawn
// as before. The picture is the same either way.
TEST(GlRenderer, LeavesOutWhatCannotShow) {
    constexpr int W = 180, H = 320;
    LS_REQUIRE_GL(gl, GlApi::Desktop, W, H);
    RenderFrame f = StreetFrame(); // the camera at z = -7 looks along +Z
    gl->Renderer.Draw(f, W, H);
    const std::vector<uint8_t> before = gl->Context->ReadRgba();
    f.meshes.push_back({PrimitiveMesh::Box, Place({0, 1, -20}, {2, 2, 2}), Yellow});    // behind
    f.meshes.push_back({PrimitiveMesh::Sphere, Place({60, 1, 12}, {2, 2, 2}), Yellow}); // far right
    f.meshes.push_back({PrimitiveMesh::Plane, Place({0, -1, 900}, {1, 1, 1}), Yellow}); // past far
    // A slab of ground behind the camera, so wide that a sphere round it would reach the view.
    f.meshes.push_back({PrimitiveMesh::Box, Place({0, -0.2f, -20}, {30, 0.2f, 10}), Yellow});
    gl->Renderer.Draw(f, W, H);
    const RenderStats stats = gl->Renderer.LastStats();
    EXPECT_EQ(stats.MeshesCulled, 4);
    EXPECT_EQ(stats.MeshInstances, 4); // the road and its boxes, the road longer than the view
    EXPECT_EQ(gl->Context->ReadRgba(), before);
}

// Past the fog's end a shape is all the fog's colour: where the sky behind it has that colour
// (the fog takes the horizon's) it is left out and the picture stays the same; before a sky of
// another colour it is drawn.
TEST(GlRenderer, LeavesOutWhatTheFogHidesBeforeASkyOfItsColour) {
    constexpr int W = 180, H = 320;
    LS_REQUIRE_GL(gl, GlApi::Desktop, W, H);
    RenderFrame f;
    f.camera.position = {0, 1, 0};
    f.camera.rotation = glm::quat(1, 0, 0, 0);
    f.fog = {true, f.sky.horizon, 20, 60};
    f.sky.exponent1 = f.sky.exponent2 = 0.3f;
    gl->Renderer.Draw(f, W, H);
    const std::vector<uint8_t> empty = gl->Context->ReadRgba();
    // On the horizon, past the fog's end; high above it, where the sky is its top colour; and
    // one reaching back into the fog.
    const glm::vec3 horizon{0, 1, 120}, high{0, 40, 120}, reaching{0, 1, 80};
    f.meshes = {{PrimitiveMesh::Box, Place(horizon, {8, 1, 1}), Yellow},
                {PrimitiveMesh::Box, Place(high, {8, 8, 1}), Yellow},
                {PrimitiveMesh::Box, Place(reaching, {4, 1, 40}), Yellow}};
    gl->Renderer.Draw(f, W, H);
    EXPECT_EQ(gl->Renderer.LastStats().MeshesInFog, 1);
    EXPECT_EQ(gl->Renderer.LastStats().MeshInstances, 2);
    const std::vector<uint8_t> image = gl->Context->ReadRgba();
    const glm::ivec2 px = Project(f, horizon, W, H);
    EXPECT_TRUE(Near(PixelAt(image, W, px.x, px.y), PixelAt(empty, W, px.x, px.y), 0));
    const glm::ivec2 up = Project(f, high, W, H);
    EXPECT_TRUE(Near(PixelAt(image, W, up.x, up.y), ToRgb(f.fog.color), 2));
    EXPECT_FALSE(Near(PixelAt(empty, W, up.x, up.y), ToRgb(f.fog.color), 10));

    f.fog.color = Color::FromHex(0xFF9E6B);
    gl->Renderer.Draw(f, W, H);
    EXPECT_EQ(gl->Renderer.LastStats().MeshesInFog, 0);
    EXPECT_TRUE(Near(PixelAt(gl->Context->ReadRgba(), W, px.x, px.y), ToRgb(f.fog.color), 2));
}

// The warm-up before the first frame leaves nothing behind: the framebuffer is black, the depth
// cleared (a street drawn after it matches one drawn before), and no stats of its own.
TEST(GlRenderer, AWarmUpLeavesTheFramebufferAsCleared) {
    constexpr int W = 180, H = 320;
    LS_REQUIRE_GL(gl, GlApi::Desktop, W, H);
    gl->Renderer.Draw(StreetFrame(), W, H);
    const std::vector<uint8_t> street = gl->Context->ReadRgba();
    gl->Renderer.WarmUp(W, H);
    const std::vector<uint8_t> warmed = gl->Context->ReadRgba();
    EXPECT_TRUE(std::all_of(warmed.begin(), warmed.end(), [i = 0](uint8_t v) mutable {
        return (i++ % 4 == 3) ? v == 255 : v == 0;
    }));
    EXPECT_EQ(gl->Renderer.LastStats().DrawCalls, 0);
    gl->Renderer.Draw(StreetFrame(), W, H);
    EXPECT_TRUE(gl->Context->ReadRgba() == street);
}

} // namespace
} // namespace ls::gl
