// Canvas letterboxing, RectTransform layout as the gathered frame shows it, image fill, and the
// UI types as content writes them.
#include <cmath>

#include <gtest/gtest.h>

#include "platform/content/content.hpp"
#include "platform/ui/ui.hpp"

namespace ls {
// Declared by hand so the content test below can call it; the signature has to match the
// definition.
void RegisterUiTypes();
}

namespace {

TEST(Canvas, FitsTheWholeReferenceResolutionIntoAnyWindow) {
    struct Case {
        glm::ivec2 window;
        float scale;
        glm::vec2 offset;
    };
    // The scale is the smaller of width / 1080 and height / 1920, and the offset is half the space
    // left over, in whole pixels. For 1920 x 1080 that is 0.5625; the canvas is then 607.5 wide,
    // and half of the remaining 1312.5 gives 656.
    const Case cases[] = {
        {{1080, 1920}, 1.0f, {0, 0}},
        {{720, 1280}, 2.0f / 3.0f, {0, 0}},
        {{1920, 1080}, 0.5625f, {656, 0}}, // landscape: bars left and right
        {{1080, 2400}, 1.0f, {0, 240}},    // taller phone: bars above and below
        {{500, 500}, 500.0f / 1920.0f, {109, 0}},
    };
    ls::World world;
    auto& canvas = world.CreateGameObject("HUD").AddComponent<ls::Canvas>();
    EXPECT_EQ(canvas.WindowSize(), glm::ivec2(1080, 1920)); // until told, one to one
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.window.x << "x" << c.window.y);
        canvas.SetWindowSize(c.window.x, c.window.y);
        EXPECT_FLOAT_EQ(canvas.Scale(), c.scale);
        EXPECT_EQ(canvas.Offset(), c.offset);
        const glm::vec2 p{123, 1700};
        // Going to the window and back must return the same point, so both directions have to use
        // the same scale and offset. The tolerance covers scales such as 2/3 that floats can't
        // hold exactly.
        const glm::vec2 back = canvas.WindowToCanvas(canvas.CanvasToWindow(p));
        EXPECT_NEAR(back.x, p.x, 1e-3);
        EXPECT_NEAR(back.y, p.y, 1e-3);
    }
}

struct LayoutScene {
    ls::World world;
    ls::GameObject& Element(const char* name, ls::Transform& parent, glm::vec2 anchor,
                            glm::vec2 size, glm::vec2 position = {0, 0}) {
        ls::GameObject& go = world.CreateGameObject(name, &parent);
        auto& rt = go.AddComponent<ls::RectTransform>();
        // With both anchors on one point the element has exactly the given Size. The position is
        // then an offset from that point with y up, so negative y moves down from the top edge.
        rt.AnchorMin = rt.AnchorMax = anchor;
        rt.Size = size;
        go.GetTransform().SetLocalPosition({position, 0});
        return go;
    }
};

TEST(UiGather, DrawsImagesAndTextsAfterLayoutAndScaleInDrawOrder) {
    LayoutScene s;
    // Scene order puts the higher canvas first; it must still draw last.
    ls::GameObject& overlayCanvas = s.world.CreateGameObject("Overlay");
    overlayCanvas.AddComponent<ls::Canvas>().SortOrder = 1;
    s.Element("top", overlayCanvas.GetTransform(), {0, 0}, {10, 10}).AddComponent<ls::Image>();

    ls::Transform& hud = s.world.CreateGameObject("HUD").GetTransform();
    hud.GetGameObject().AddComponent<ls::Canvas>();
    // Anchored to the middle of the top edge, x is 1080 / 2 = 540, and 200 down from the top gives
    // y = 200 in the gathered frame, where y points down.
    ls::GameObject& track = s.Element("track", hud, {0.5f, 1}, {600, 36}, {0, -200});
    track.AddComponent<ls::Image>().Shape = ls::UiShape::Pill;
    ls::GameObject& fill = s.Element("fill", track.GetTransform(), {0, 0}, {0, 0});
    // Moving AnchorMax away from AnchorMin stretches the element over its parent, and the Size of
    // 0 adds nothing, so it comes out as 600 x 36.
    fill.GetComponent<ls::RectTransform>()->AnchorMax = {1, 1};
    // The amount is handed on beside the rectangle and does not shrink it: the fill keeps the full
    // width and carries 0.25.
    fill.AddComponent<ls::Image>().SetFillAmount(0.25f);
    auto& level =
        s.Element("level", hud, {0.5f, 1}, {600, 100}, {0, -120}).AddComponent<ls::Text>();
    level.Value = "Level 3";
    level.FontSize = 72;
    ls::GameObject& popup = s.Element("popup", hud, {0.5f, 0.5f}, {400, 200});
    popup.AddComponent<ls::Image>();
    popup.GetTransform().SetLocalScale({0.5f, 0.5f, 1}); // halfway through a pop in
    auto& caption = s.Element("caption", popup.GetTransform(), {0.5f, 0.5f}, {300, 80}, {0, 50})
                        .AddComponent<ls::Text>();
    caption.Value = "NEXT";
    caption.FontSize = 64;
    ls::GameObject& turned = s.Element("turned", hud, {0.5f, 0.5f}, {100, 50}, {-300, 0});
    turned.AddComponent<ls::Image>();
    // A quarter turn counter-clockwise with y up becomes -90 in the frame, where y points down.
    // Size stays 100 x 50, because it is measured before the turn.
    turned.GetTransform().SetLocalEulerAngles({0, 0, 90});
    ls::GameObject& corner = s.Element("corner", hud, {1, 0}, {100, 100});
    // The pivot is the point of the element that sits on the anchor. With its own bottom right
    // corner at (1080, 1920), the centre is 50 left and 50 up, at (1030, 1870).
    corner.GetComponent<ls::RectTransform>()->Pivot = {1, 0};
    corner.AddComponent<ls::Image>();
    // Drawn by nobody: inactive, fully transparent, popped out (with its child).
    s.Element("hidden", hud, {0.5f, 0.5f}, {50, 50})
        .AddComponent<ls::Image>()
        .GetGameObject()
        .SetActive(false);
    s.Element("clear", hud, {0.5f, 0.5f}, {50, 50}).AddComponent<ls::Image>().SetAlpha(0);
    ls::GameObject& gone = s.Element("gone", hud, {0.5f, 0.5f}, {50, 50});
    gone.AddComponent<ls::Image>();
    gone.GetTransform().SetLocalScale({0, 0, 0});
    // Its own scale is normal, so only the parent's zero scale can keep it out of the frame.
    s.Element("goneChild", gone.GetTransform(), {0.5f, 0.5f}, {50, 50}).AddComponent<ls::Image>();

    ls::RenderFrame frame;
    ls::GatherUi(s.world, frame);

    struct Rect {
        glm::vec2 center, size;
        float rotation, fill;
    };
    // Listed in drawing order, since the loop below compares by index.
    const Rect rects[] = {
        {{540, 200}, {600, 36}, 0, 1},     // track: 200 below the top edge
        {{540, 200}, {600, 36}, 0, 0.25f}, // fill: stretched over the track
        {{540, 960}, {200, 100}, 0, 1},    // popup at half scale
        {{240, 960}, {100, 50}, -90, 1},   // turned a quarter counter-clockwise
        {{1030, 1870}, {100, 100}, 0, 1},  // bottom right corner by its pivot
        {{0, 1920}, {10, 10}, 0, 1},       // the overlay canvas's element, centred on its corner
    };
    // An element that should have been left out would make this count too high. The assertion also
    // ends the test before the loop could read past a shorter list.
    ASSERT_EQ(frame.uiRects.size(), std::size(rects));
    for (size_t i = 0; i < std::size(rects); ++i) {
        SCOPED_TRACE(i);
        const ls::UiRectDraw& d = frame.uiRects[i];
        EXPECT_NEAR(d.center.x, rects[i].center.x, 1e-3);
        EXPECT_NEAR(d.center.y, rects[i].center.y, 1e-3);
        EXPECT_NEAR(d.size.x, rects[i].size.x, 1e-3);
        EXPECT_NEAR(d.size.y, rects[i].size.y, 1e-3);
        EXPECT_NEAR(d.rotation, rects[i].rotation, 1e-3);
        EXPECT_FLOAT_EQ(d.fill, rects[i].fill);
    }
    EXPECT_EQ(frame.uiRects[0].shape, ls::UiShape::Pill);

    ASSERT_EQ(frame.uiTexts.size(), 2u);
    EXPECT_EQ(frame.uiTexts[0].text, "Level 3");
    EXPECT_NEAR(frame.uiTexts[0].center.y, 120, 1e-3);
    EXPECT_FLOAT_EQ(frame.uiTexts[0].fontSize, 72);
    EXPECT_EQ(frame.uiTexts[1].text, "NEXT");
    // The caption is 50 above the popup's centre, halved to 25 by the popup's scale: 960 - 25 =
    // 935. The font size is halved the same way, from 64 to 32.
    EXPECT_NEAR(frame.uiTexts[1].center.y, 935, 1e-3); // 50 up, halved with its parent
    EXPECT_FLOAT_EQ(frame.uiTexts[1].fontSize, 32);

    // Back to front: track, fill, level label, popup, its caption, turned, corner, overlay.
    using K = ls::UiItem;
    // Each item names a list by its kind and a place in that list, so rectangles and texts count
    // separately. The caption is text 1 and comes between rectangles 2 and 3, above its popup but
    // below what follows.
    const std::pair<K::Kind, uint32_t> order[] = {{K::Rect, 0}, {K::Rect, 1}, {K::Text, 0},
                                                  {K::Rect, 2}, {K::Text, 1}, {K::Rect, 3},
                                                  {K::Rect, 4}, {K::Rect, 5}};
    ASSERT_EQ(frame.ui.size(), std::size(order));
    for (size_t i = 0; i < std::size(order); ++i) {
        EXPECT_EQ(frame.ui[i].kind, order[i].first) << i;
        EXPECT_EQ(frame.ui[i].index, order[i].second) << i;
    }
}

TEST(Image, FillAmountStaysWithinZeroAndOne) {
    // NaN compares false with everything, so a check for below 0 or above 1 alone would let it
    // through. It has to become 0.
    const std::pair<float, float> cases[] = {
        {0.25f, 0.25f}, {-0.5f, 0}, {1.5f, 1}, {NAN, 0}, {1, 1}};
    ls::World world;
    auto& image = world.CreateGameObject("fillimg").AddComponent<ls::Image>();
    for (auto [in, out] : cases) {
        image.SetFillAmount(in);
        EXPECT_FLOAT_EQ(image.GetFillAmount(), out) << in;
    }
}

TEST(UiContent, ElementsLoadWithTheirAuthoredFields) {
    // Comes before the template is added and built, so that type names such as "Canvas" are known
    // by then.
    ls::RegisterUiTypes();
    ls::ContentLibrary library;
    ASSERT_TRUE(library.AddTemplate("hud", R"({
        "name": "HUD",
        "components": [{"type": "Canvas", "SortOrder": 2}],
        "children": [{
            "name": "progress",
            "transform": {"position": [0, -260, 0], "scale": [2, 2, 1]},
            "components": [
                {"type": "RectTransform", "AnchorMin": [0.5, 1], "AnchorMax": [0.5, 1], "Size": [600, 36]},
                {"type": "Image", "Color": "#33CC55", "FillAmount": 0.5, "Shape": "Pill", "RaycastTarget": false},
                {"type": "Text", "Value": "Level 3", "FontSize": 72, "Alignment": "Left"},
                {"type": "Button", "Interactable": false}
            ]
        }]
    })"_json,
                                    "templates/hud.json"));
    ls::World world;
    ls::GameObject* hud = ls::Instantiate(world, *library.FindTemplate("hud"));
    // The pointer is used right below, so a failed build has to stop the test here.
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->GetComponent<ls::Canvas>()->SortOrder, 2);
    ls::GameObject& p = hud->GetTransform().GetChild(0)->GetGameObject();
    EXPECT_EQ(p.GetComponent<ls::RectTransform>()->AnchorMin, glm::vec2(0.5f, 1));
    // The position written under "transform" is the offset from the anchor; RectTransform has no
    // position entry of its own in the template.
    EXPECT_EQ(p.GetComponent<ls::RectTransform>()->GetAnchoredPosition(), glm::vec2(0, -260));
    const ls::Image& image = *p.GetComponent<ls::Image>();
    // The key "Color" in the template fills the field called Tint.
    EXPECT_EQ(image.Tint, ls::Color::FromHex(0x33CC55));
    EXPECT_FLOAT_EQ(image.FillAmount, 0.5f);
    EXPECT_EQ(image.Shape, ls::UiShape::Pill);
    EXPECT_FALSE(image.RaycastTarget);
    EXPECT_EQ(p.GetComponent<ls::Text>()->Value, "Level 3");
    EXPECT_EQ(p.GetComponent<ls::Text>()->Alignment, ls::TextAlign::Left);
    EXPECT_FALSE(p.GetComponent<ls::Button>()->Interactable);

    // The authored scale is the element's scale: a 600 x 36 bar drawn 1200 x 72.
    ls::RenderFrame frame;
    ls::GatherUi(world, frame);
    // The element also has a Text and a Button, but only its Image adds a rectangle.
    ASSERT_EQ(frame.uiRects.size(), 1u);
    EXPECT_EQ(frame.uiRects[0].size, glm::vec2(1200, 72));
}

} // namespace
