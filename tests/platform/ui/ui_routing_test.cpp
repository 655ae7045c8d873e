// Pointer routing: topmost element, bubbling to a handler, release to the pressed element, clicks,
// elements that take no presses, the event's id and positions, letterboxed windows.
#include <functional>

#include <gtest/gtest.h>

#include "platform/ui/ui.hpp"

namespace {

class PointerProbe : public ls::Component {
    LS_OBJECT_INLINE(PointerProbe, ls::Component, "PointerProbe")
public:
    std::vector<ls::PointerEvent> Downs, Ups;
    int Pokes = 0;
    void Poke() { ++Pokes; }
    bool WantsPointerEvents() const override { return true; }
    void OnPointerDown(ls::PointerEvent& e) override { Downs.push_back(e); }
    void OnPointerUp(ls::PointerEvent& e) override { Ups.push_back(e); }
};

// The HUD shape the game uses: a full-screen touch field behind everything, a panel holding a
// button with a label, and a decorative overlay that partly covers the button.
//
//   start   x 340..740, y 860..1060 (canvas pixels, y down)
//   label   x 390..690, y 910..1010, an image with no handler
//   overlay x 590..790, y 860..1060, an image with no handler, drawn over the button
struct Hud {
    ls::World world;
    ls::UiInput& ui = world.AddSystem<ls::UiInput>();
    ls::GameObject& hud = world.CreateGameObject("HUD");
    ls::GameObject* field = nullptr;
    ls::GameObject* panel = nullptr;
    ls::GameObject* start = nullptr;
    ls::GameObject* label = nullptr;
    ls::GameObject* overlay = nullptr;
    PointerProbe* fieldProbe = nullptr;
    PointerProbe* startProbe = nullptr;
    ls::Button* button = nullptr;
    std::vector<int> clicks;

    ls::GameObject& Element(const char* name, ls::GameObject& parent, glm::vec2 size,
                            glm::vec2 position = {0, 0}, bool stretch = false) {
        ls::GameObject& go = world.CreateGameObject(name, &parent.GetTransform());
        auto& rt = go.AddComponent<ls::RectTransform>();
        rt.Size = size;
        if (stretch) {
            rt.AnchorMin = {0, 0};
            rt.AnchorMax = {1, 1};
        }
        go.GetTransform().SetLocalPosition({position, 0});
        return go;
    }

    Hud() {
        hud.AddComponent<ls::Canvas>();
        field = &Element("touchfield", hud, {0, 0}, {0, 0}, true);
        fieldProbe = &field->AddComponent<PointerProbe>();
        panel = &Element("panel", hud, {0, 0}, {0, 0}, true);
        start = &Element("start", *panel, {400, 200});
        start->AddComponent<ls::Image>();
        button = &start->AddComponent<ls::Button>();
        startProbe = &start->AddComponent<PointerProbe>();
        button->AddListener([this] { clicks.push_back(1); });
        button->AddListener([this] { clicks.push_back(2); });
        label = &Element("label", *start, {300, 100});
        label->AddComponent<ls::Image>();
        label->AddComponent<ls::Text>().Value = "TAP TO RUN";
        overlay = &Element("overlay", hud, {200, 200}, {150, 0});
        overlay->AddComponent<ls::Image>();
        world.Step(1.0f / 60);
    }

    void Step() { world.Step(1.0f / 60); }
    void Tap(glm::vec2 at, glm::vec2 releaseAt) {
        ui.Press(0, at.x, at.y);
        Step();
        ui.Release(0, releaseAt.x, releaseAt.y);
        Step();
    }
};

struct UiFixture : ::testing::Test, Hud {};

TEST_F(UiFixture, PressGoesToTopmostElementAndBubblesToItsHandler) {
    struct Case {
        glm::vec2 at;
        ls::GameObject* Hud::*hit;
        ls::GameObject* Hud::*handler; // nullptr member: no handler
    };
    const Case cases[] = {
        {{400, 960}, &Hud::label, &Hud::start},   // label bubbles to its button
        {{350, 960}, &Hud::start, &Hud::start},   // the button itself
        {{700, 960}, &Hud::overlay, nullptr},     // overlay blocks the button
        {{100, 100}, &Hud::field, &Hud::field},   // empty screen: the touch field
        {{1079, 1919}, &Hud::field, &Hud::field}, // the field's far corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.x << "," << c.at.y);
        EXPECT_EQ(ui.HitTest(c.at, &world), this->*c.hit);
        EXPECT_EQ(ui.HandlerAt(c.at, &world), c.handler ? this->*c.handler : nullptr);
    }

    // Delivery follows the same routing: every handler component on the object gets the press.
    Tap({400, 960}, {400, 960});
    ASSERT_EQ(startProbe->Downs.size(), 1u);
    EXPECT_EQ(startProbe->Downs[0].HitObject.Get(), label);
    EXPECT_EQ(startProbe->Downs[0].PressedObject.Get(), start);
    EXPECT_EQ(clicks, (std::vector<int>{1, 2}));
    EXPECT_TRUE(fieldProbe->Downs.empty());

    // A press blocked by the overlay reaches nobody, not even the field behind.
    Tap({700, 960}, {700, 960});
    EXPECT_TRUE(fieldProbe->Downs.empty());
    EXPECT_EQ(startProbe->Downs.size(), 1u);
}

TEST_F(UiFixture, ReleaseGoesToThePressedElementAndClicksOnlyOverIt) {
    // Pressed on the button, slid off and released over the field: the button hears the release
    // (so a held modifier button lets go), but nothing clicks and the field hears nothing.
    ui.Press(0, 350, 960);
    Step();
    ui.Move(0, 100, 100);
    Step();
    EXPECT_TRUE(button->IsHeld());
    ui.Release(0);
    Step();
    ASSERT_EQ(startProbe->Ups.size(), 1u);
    EXPECT_EQ(startProbe->Ups[0].ReleasedOver.Get(), field);
    EXPECT_EQ(startProbe->Ups[0].Position, glm::vec2(100, 100));
    EXPECT_FALSE(startProbe->Ups[0].IsReleasedOverPressed());
    EXPECT_TRUE(fieldProbe->Downs.empty());
    EXPECT_TRUE(fieldProbe->Ups.empty());
    EXPECT_TRUE(clicks.empty());

    // Pressed on the field and released over the button: the field's release, no click.
    Tap({100, 100}, {350, 960});
    ASSERT_EQ(fieldProbe->Ups.size(), 1u);
    EXPECT_EQ(fieldProbe->Ups[0].ReleasedOver.Get(), start);
    EXPECT_TRUE(clicks.empty());

    // Released over the button's own label still counts as over the button.
    Tap({350, 960}, {400, 960});
    EXPECT_EQ(clicks, (std::vector<int>{1, 2}));

    // Not interactable: it still takes the press (nothing falls through), but never clicks.
    button->Interactable = false;
    Tap({350, 960}, {350, 960});
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_EQ(fieldProbe->Downs.size(), 1u);
}

TEST_F(UiFixture, ElementsThatTakeNoPressesLetThemFallThrough) {
    struct Case {
        const char* name;
        std::function<void(Hud&)> change;
    };
    const Case cases[] = {
        {"scale 0",
         [](Hud& f) {
             f.start->GetTransform().SetLocalScale({0, 0, 0});
         }},
        {"one axis at 0",
         [](Hud& f) {
             f.start->GetTransform().SetLocalScale({1, 0, 1});
         }},
        {"parent at scale 0",
         [](Hud& f) {
             f.panel->GetTransform().SetLocalScale({0, 0, 0});
         }},
        {"inactive", [](Hud& f) { f.start->SetActive(false); }},
        {"parent inactive", [](Hud& f) { f.panel->SetActive(false); }},
        {"no raycast target, handlers off",
         [](Hud& f) {
             f.start->GetComponent<ls::Image>()->RaycastTarget = false;
             f.button->SetEnabled(false);
             f.startProbe->SetEnabled(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hud f;
        c.change(f);
        f.Tap({350, 960}, {350, 960});
        EXPECT_EQ(f.fieldProbe->Downs.size(), 1u);
        EXPECT_TRUE(f.startProbe->Downs.empty());
        EXPECT_TRUE(f.clicks.empty());
    }

    // Popping back in (a scale tween's end) makes it pressable again.
    start->GetTransform().SetLocalScale({0, 0, 0});
    Step();
    start->GetTransform().SetLocalScale({1, 1, 1});
    Tap({350, 960}, {350, 960});
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(UiFixture, ReleaseSkipsPressedElementsThatWentAwayMeanwhile) {
    ls::LogCapture log;
    ui.Press(0, 350, 960);
    Step();
    start->SetActive(false);
    ui.Release(0);
    Step();
    EXPECT_TRUE(startProbe->Ups.empty());
    EXPECT_TRUE(clicks.empty());

    start->SetActive(true);
    ui.Press(0, 350, 960);
    Step();
    world.Destroy(*start);
    Step();
    ui.Release(0);
    Step();
    EXPECT_FALSE(ui.IsPressed());
    EXPECT_EQ(log.Count(ls::LogLevel::Error), 0);
}

TEST_F(UiFixture, EventCarriesPointerIdAndPositionsInALetterboxedWindow) {
    ui.SetWindowSize(720, 1280); // portrait, exactly 2/3 of the canvas
    ui.Press(3, 360, 640);
    Step();
    ASSERT_EQ(startProbe->Downs.size(), 1u);
    const ls::PointerEvent& down = startProbe->Downs[0];
    EXPECT_EQ(down.PointerId, 3);
    EXPECT_EQ(down.Position, glm::vec2(360, 640));
    EXPECT_FLOAT_EQ(down.CanvasPosition.x, 540);
    EXPECT_FLOAT_EQ(down.CanvasPosition.y, 960);
    EXPECT_TRUE(ui.IsPressed(3));
    ui.Move(3, 380, 650);
    Step();
    EXPECT_EQ(ui.PointerPosition(), glm::vec2(380, 650));
    ui.Release(3);
    Step();
    ASSERT_EQ(startProbe->Ups.size(), 1u);
    EXPECT_EQ(startProbe->Ups[0].PressPosition, glm::vec2(360, 640));
    EXPECT_EQ(startProbe->Ups[0].Position, glm::vec2(380, 650));

    // Landscape: the canvas is 608 pixels wide in the middle, bars left and right.
    ui.SetWindowSize(1920, 1080);
    EXPECT_EQ(ui.HandlerAt({960, 540}, &world), start);
    EXPECT_EQ(ui.HandlerAt({660, 540}, &world), field);   // just inside the left edge
    EXPECT_EQ(ui.HandlerAt({100, 540}, &world), nullptr); // in the bar
}

TEST_F(UiFixture, PointerPositionFollowsThePrimaryPointer) {
    ui.Move(0, 10, 20); // a mouse moving with no button down
    Step();
    EXPECT_EQ(ui.PointerPosition(), glm::vec2(10, 20));
    EXPECT_FALSE(ui.IsPressed());

    ui.Press(1, 100, 100);
    ui.Press(2, 200, 200);
    ui.Move(2, 250, 250);
    Step();
    EXPECT_EQ(ui.PointerPosition(), glm::vec2(100, 100)); // the first finger down leads
    ui.Release(1);
    Step();
    EXPECT_EQ(ui.PointerPosition(), glm::vec2(250, 250));
    EXPECT_TRUE(ui.IsPressed());
    ui.Release(2);
    Step();
    EXPECT_FALSE(ui.IsPressed());
    EXPECT_EQ(fieldProbe->Downs.size(), 2u);
    EXPECT_EQ(fieldProbe->Ups.size(), 2u);
}

TEST_F(UiFixture, ClickListenersRunInOrderEachGuarded) {
    ls::LogCapture log;
    button->RemoveAllListeners();
    std::vector<int> order;
    auto& doomed = world.CreateGameObject("doomed").AddComponent<PointerProbe>();
    button->AddListener([&] { order.push_back(1); });
    button->AddListener([] { ls::ThrowMissingReference("Target", "Transform"); });
    button->AddListener(&doomed, &PointerProbe::Poke); // bound to a component
    button->AddListener([&] {
        order.push_back(3);
        button->AddListener([&] { order.push_back(4); }); // joins from the next click
    });
    world.DestroyImmediate(doomed.GetGameObject());
    Tap({350, 960}, {350, 960});
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    EXPECT_EQ(log.Count(ls::LogLevel::Error), 1);
    button->Click();
    EXPECT_EQ(order, (std::vector<int>{1, 3, 1, 3, 4}));
}

TEST_F(UiFixture, ElementsAreFoundByNameOrPathWithTheirCentreInWindowPixels) {
    ui.SetWindowSize(720, 1280);
    auto centre = ui.ElementCenter("start", &world);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 360, 1e-3);
    EXPECT_NEAR(centre->y, 640, 1e-3);
    EXPECT_EQ(ui.FindElement("HUD/panel/start", &world), start);
    EXPECT_EQ(ui.FindElement("nothing", &world), nullptr);
    panel->SetActive(false);
    EXPECT_FALSE(ui.ElementCenter("start", &world));
    panel->SetActive(true);

    // A tap at the centre clicks it: scripts use the window's routing.
    Tap(*centre, *centre);
    EXPECT_EQ(clicks, (std::vector<int>{1, 2}));
}

} // namespace
