/*
 * Hand-built SDL events go through an InputTranslator, and the tests check the list of
 * DesktopInputEvents that comes out. Small builders fill in mouse, finger and key events, and Feed
 * passes them on in order together with the window and drawable sizes. The translator remembers
 * which pointers and keys are held, so the order of events matters and a second Feed in the same
 * test carries on from the first. Each test starts with a new translator that holds nothing.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "desktop/desktop_input.hpp"

namespace ls::desktop {
namespace {

using Kind = DesktopInputEvent::Kind;
using Key = DesktopInputEvent::Key;

// SDL_Event is a union, and motion and button events lay out their fields differently, so the
// coordinates must go into the member that matches the type.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse, which is in
// window points. On a 720 by 1280 drawable, (0.5, 0.25) becomes (360, 320).
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    // SDL sends further key-down events while a key is held and marks them with a non-zero repeat.
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class InputTranslatorTest : public ::testing::Test {
protected:
    // The default sizes are equal, so mouse coordinates come out unchanged unless a test passes
    // its own.
    std::vector<DesktopInputEvent> Feed(std::initializer_list<SDL_Event> events,
                                        glm::ivec2 window = {720, 1280},
                                        glm::ivec2 drawable = {720, 1280}) {
        // One list collects the output of the whole feed. An event may add nothing or several
        // entries, so the indexes in the tests count outputs, not inputs.
        std::vector<DesktopInputEvent> out;
        for (const SDL_Event& e : events)
            translator.Translate(e, window, drawable, out);
        return out;
    }
    InputTranslator translator;
};

TEST_F(InputTranslatorTest, MouseIsPointerZeroInDrawablePixels) {
    // A high-density screen: 2 drawable pixels per window point.
    const auto out = Feed({Mouse(SDL_MOUSEBUTTONDOWN, 100, 200), Mouse(SDL_MOUSEMOTION, 110, 210),
                           Mouse(SDL_MOUSEBUTTONUP, 120, 220)},
                          {360, 640}, {720, 1280});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].Type, Kind::PointerDown);
    // The scale is 720 / 360 = 2 across and 1280 / 640 = 2 down, so (100, 200) becomes (200, 400).
    EXPECT_EQ(out[0].Position, glm::vec2(200, 400));
    EXPECT_EQ(out[1].Type, Kind::PointerMove);
    EXPECT_EQ(out[2].Type, Kind::PointerUp);
    EXPECT_EQ(out[2].Position, glm::vec2(240, 440));
    for (const auto& e : out)
        EXPECT_EQ(e.PointerId, 0);
}

TEST_F(InputTranslatorTest, IgnoresOtherButtonsAndMadeUpMouseEvents) {
    const auto out = Feed({Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, 0, SDL_BUTTON_RIGHT),
                           Mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID),
                           Mouse(SDL_MOUSEMOTION, 1, 1, SDL_TOUCH_MOUSEID)});
    // SDL_TOUCH_MOUSEID marks the mouse events that SDL makes from touches. The finger events
    // already report those touches, so letting these through would count each touch twice.
    EXPECT_TRUE(out.empty());
}

TEST_F(InputTranslatorTest, FirstFingerIsThePointerAndOthersGetTheirOwnIds) {
    const auto out =
        Feed({Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 78, 0.1f, 0.1f),
              Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f), Finger(SDL_FINGERUP, 77, 0.5f, 0.5f),
              Finger(SDL_FINGERDOWN, 79, 0.2f, 0.2f), // takes the free id 0
              Finger(SDL_FINGERUP, 42, 0, 0)});       // never pressed: ignored
    // Six events go in and five come out, because the release of finger 42 has no press to match.
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].Type, Kind::PointerDown);
    EXPECT_EQ(out[0].PointerId, 0);
    EXPECT_EQ(out[0].Position, glm::vec2(360, 320));
    EXPECT_EQ(out[1].PointerId, 1);
    EXPECT_EQ(out[2].Type, Kind::PointerMove);
    EXPECT_EQ(out[2].PointerId, 0);
    EXPECT_EQ(out[3].Type, Kind::PointerUp);
    EXPECT_EQ(out[3].PointerId, 0);
    // Finger 77 was lifted and freed id 0 while 78 still holds 1, so 79 gets 0. SDL's own finger
    // ids never come out as pointer ids.
    EXPECT_EQ(out[4].PointerId, 0);
}

TEST_F(InputTranslatorTest, MouseAndFingersHeldTogetherAreSeparatePointers) {
    const auto out = Feed({Mouse(SDL_MOUSEBUTTONDOWN, 10, 10),
                           Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), // the mouse holds 0
                           Mouse(SDL_MOUSEBUTTONUP, 10, 10), Mouse(SDL_MOUSEBUTTONDOWN, 20, 20),
                           Mouse(SDL_MOUSEBUTTONUP, 20, 20), Finger(SDL_FINGERUP, 5, 0.5f, 0.5f),
                           Finger(SDL_FINGERDOWN, 6, 0.5f, 0.5f),
                           Mouse(SDL_MOUSEMOTION, 30, 30)}); // hovering: the finger stays put
    struct Expect {
        Kind Type;
        int Pointer;
    };
    const Expect expected[] = {{Kind::PointerDown, 0}, {Kind::PointerDown, 1}, {Kind::PointerUp, 0},
                               {Kind::PointerDown, 0}, {Kind::PointerUp, 0},   {Kind::PointerUp, 1},
                               {Kind::PointerDown, 0}};
    // Eight events go in and seven come out. The last motion has no button held, and passing it on
    // as pointer 0 would drag the finger that now owns that id. The sizes must match before the
    // loop, which indexes the expected list by the output.
    ASSERT_EQ(out.size(), std::size(expected));
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].Type, expected[i].Type) << i;
        EXPECT_EQ(out[i].PointerId, expected[i].Pointer) << i;
    }
    // Pressed while the finger holds 0, the mouse is pointer 1 down and up.
    const auto more = Feed({Mouse(SDL_MOUSEBUTTONDOWN, 40, 40), Mouse(SDL_MOUSEMOTION, 50, 50),
                            Mouse(SDL_MOUSEBUTTONUP, 50, 50)});
    ASSERT_EQ(more.size(), 3u);
    // The id is chosen at the press and kept until the release, so the move and the release carry
    // 1 as well.
    for (const DesktopInputEvent& e : more)
        EXPECT_EQ(e.PointerId, 1);
}

TEST_F(InputTranslatorTest, KeysWithoutRepeatsAndQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const auto out =
        Feed({KeyEvent(SDL_KEYDOWN, SDLK_SPACE), KeyEvent(SDL_KEYDOWN, SDLK_SPACE, true),
              KeyEvent(SDL_KEYUP, SDLK_SPACE), KeyEvent(SDL_KEYDOWN, SDLK_F11),
              KeyEvent(SDL_KEYDOWN, SDLK_F12), KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE),
              KeyEvent(SDL_KEYDOWN, SDLK_a), quit});
    // Eight events go in and six come out: the repeated Space and the unmapped letter key are
    // dropped.
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[0].Type, Kind::KeyDown);
    EXPECT_EQ(out[0].KeyCode, Key::Space);
    EXPECT_EQ(out[1].Type, Kind::KeyUp);
    EXPECT_EQ(out[1].KeyCode, Key::Space);
    EXPECT_EQ(out[2].KeyCode, Key::F11);
    EXPECT_EQ(out[3].KeyCode, Key::F12);
    EXPECT_EQ(out[4].KeyCode, Key::Escape);
    EXPECT_EQ(out[5].Type, Kind::Quit);
}

// A hold that was going on when the window lost focus ends there; the late release that may
// follow does not end it twice.
TEST_F(InputTranslatorTest, LosingFocusReleasesWhatIsHeld) {
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    const auto out =
        Feed({Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), KeyEvent(SDL_KEYDOWN, SDLK_SPACE),
              Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), focus, Mouse(SDL_MOUSEBUTTONUP, 10, 20),
              KeyEvent(SDL_KEYUP, SDLK_SPACE), Finger(SDL_FINGERUP, 5, 0.5f, 0.5f)});
    // Three presses, then three releases, all caused by the one focus event. The three late
    // releases add nothing, since nothing is held any more.
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[3].Type, Kind::PointerUp);
    // The focus event carries no position, so the release uses the last one known for that
    // pointer.
    EXPECT_EQ(out[3].Position, glm::vec2(10, 20));
    EXPECT_EQ(out[4].Type, Kind::PointerUp);
    // Held keys are released after the pointers.
    EXPECT_EQ(out[5].Type, Kind::KeyUp);
}

} // namespace
} // namespace ls::desktop
