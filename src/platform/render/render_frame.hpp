#pragma once
// What one frame looks like to a renderer: plain data, gathered from the scene's render
// components after LateUpdate. The desktop renderer draws it; headless runs can inspect it.
// Nothing here knows about GL, SDL or the scene graph.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/color.hpp"

namespace ls {

enum class PrimitiveMesh : uint8_t { Box, Sphere, Cylinder, Capsule, Plane, Quad };

// A unit primitive (box 1x1x1, sphere and cylinder of diameter 1 and height 1, capsule of
// diameter 1 and height 2, plane 10x10 on XZ, quad 1x1 on XY) placed by a world matrix.
struct MeshDraw {
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    glm::mat4 model{1.0f};
    Color color;
};

// A textured-looking flat sprite: a unit quad on its object's XY plane, placed by `model`.
enum class SpriteShape : uint8_t { Square, Circle, Footprint };
struct SpriteDraw {
    glm::mat4 model{1.0f};
    Color color;
    SpriteShape shape = SpriteShape::Square;
};

// Particles are drawn as camera-facing billboards; `stretch` > 0 draws a streak along `velocity`.
struct BillboardDraw {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float size = 0.1f;
    float stretch = 0.0f;
    Color color;
};

enum class TextAlign : uint8_t { Left, Center, Right };

// A label in the world (the free seats above the bus), facing the camera.
struct TextDraw3D {
    glm::vec3 position{0.0f};
    std::string text;
    float size = 1.0f; // world units per line height
    Color color;
};

struct CameraView {
    glm::vec3 position{0.0f, 5.0f, -7.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f}; // w, x, y, z; looks along +Z
    float fieldOfView = 55.0f;                  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 500.0f;
};

struct FogSettings {
    bool enabled = true;
    Color color{0.80f, 0.91f, 1.0f};
    float start = 40.0f;
    float end = 180.0f;
};

// Vertical gradient: top colour blending to the horizon by exponent1 above it, horizon to bottom
// colour by exponent2 below it.
struct SkyGradient {
    Color top{0.35f, 0.66f, 0.94f};
    float exponent1 = 1.0f;
    Color horizon{0.80f, 0.91f, 1.0f};
    Color bottom{0.95f, 0.97f, 1.0f};
    float exponent2 = 1.0f;
};

struct LightSettings {
    glm::vec3 direction{0.4f, -0.8f, 0.45f}; // the way the sunlight travels
    Color color{1.0f, 0.97f, 0.92f};
    Color ambient{0.45f, 0.47f, 0.52f};
};

// UI, in canvas pixels of the reference resolution (1080 x 1920, origin top left, y down).
// FadeDown and FadeUp are rectangles whose opacity falls to nothing at the bottom or the top
// edge: shades that never end in a hard line.
enum class UiShape : uint8_t { Rect, RoundedRect, Circle, Pill, FadeDown, FadeUp };
struct UiRectDraw {
    glm::vec2 center{0.0f};
    glm::vec2 size{0.0f}; // already multiplied by the element's world scale
    float rotation = 0;   // degrees, clockwise on screen
    Color color;
    float fill = 1.0f; // horizontal fill from the left, 0..1
    UiShape shape = UiShape::Rect;
};
struct UiTextDraw {
    glm::vec2 center{0.0f}; // centre of the element's rectangle
    glm::vec2 size{0.0f};   // the rectangle the text is laid out in
    float fontSize = 40.0f; // pixels at scale 1, already multiplied by the element's scale
    std::string text;
    Color color;
    TextAlign align = TextAlign::Center;
    bool shadow = true;
};
// UI items are drawn in list order (back to front); `kind` says which vector `index` points into.
struct UiItem {
    enum Kind : uint8_t { Rect, Text } kind = Rect;
    uint32_t index = 0;
};

struct RenderFrame {
    CameraView camera;
    FogSettings fog;
    SkyGradient sky;
    LightSettings light;
    std::vector<MeshDraw> meshes;
    std::vector<SpriteDraw> sprites;
    std::vector<BillboardDraw> billboards;
    std::vector<TextDraw3D> texts;

    glm::vec2 canvasSize{1080.0f, 1920.0f};
    std::vector<UiRectDraw> uiRects;
    std::vector<UiTextDraw> uiTexts;
    std::vector<UiItem> ui;

    void Clear() {
        meshes.clear();
        sprites.clear();
        billboards.clear();
        texts.clear();
        uiRects.clear();
        uiTexts.clear();
        ui.clear();
    }
};

} // namespace ls
