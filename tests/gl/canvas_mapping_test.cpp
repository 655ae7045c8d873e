#include <gtest/gtest.h>

#include "gl/canvas_mapping.hpp"

namespace ls::gl {
namespace {

TEST(CanvasMapping, FitsTheWholeCanvasAndCentresIt) {
    struct Case {
        glm::ivec2 Window;
        float Scale;
        glm::vec2 Offset;
        glm::ivec4 Viewport;
    };
    const Case cases[] = {
        {{1080, 1920}, 1.0f, {0, 0}, {0, 0, 1080, 1920}},
        {{720, 1280}, 2.0f / 3.0f, {0, 0}, {0, 0, 720, 1280}},
        {{1920, 1080}, 0.5625f, {656, 0}, {656, 0, 608, 1080}},    // bars left and right
        {{720, 1600}, 2.0f / 3.0f, {0, 160}, {0, 160, 720, 1280}}, // bars above and below
    };
    for (const Case& c : cases) {
        const CanvasMapping m = MapCanvas({1080, 1920}, c.Window);
        EXPECT_FLOAT_EQ(m.Scale, c.Scale);
        EXPECT_EQ(m.Offset, c.Offset);
        EXPECT_EQ(m.Viewport, c.Viewport);
        // A pointer goes back to the canvas place it came from.
        const glm::vec2 p = m.ToWindow({540, 1500});
        EXPECT_NEAR(m.ToCanvas(p).x, 540, 1e-3f);
        EXPECT_NEAR(m.ToCanvas(p).y, 1500, 1e-3f);
    }
    // A minimised window draws nothing rather than dividing by zero.
    EXPECT_EQ(MapCanvas({1080, 1920}, {0, 0}).Viewport, glm::ivec4(0));
}

} // namespace
} // namespace ls::gl
