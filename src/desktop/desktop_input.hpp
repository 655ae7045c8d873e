#pragma once
// The window's input as the app's main loop wants it: pointer presses, releases and moves
// (mouse and touch alike) and the few keys the game uses. Plain data, no SDL types.

#include <cstdint>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

union SDL_Event;

namespace ls::desktop {

struct DesktopInputEvent {
    enum class Kind : uint8_t { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Quit };
    enum class Key : uint8_t { None, Space, F11, F12, Escape };

    Kind Type = Kind::PointerMove;
    Key KeyCode = Key::None; // KeyDown and KeyUp only
    // The mouse and the first finger down are pointer 0; more fingers (or the mouse pressed
    // while a finger holds 0) get 1, 2, ...
    int PointerId = 0;
    glm::vec2 Position{0.0f}; // drawable pixels from the top left (what the renderer draws)
};

// Turns SDL events into DesktopInputEvents. Separate from the window so it can be tested
// without a display.
class InputTranslator {
public:
    // `windowSize` and `drawableSize` convert SDL's window coordinates into drawable pixels
    // (they differ on high-density screens).
    void Translate(const SDL_Event& event, glm::ivec2 windowSize, glm::ivec2 drawableSize,
                   std::vector<DesktopInputEvent>& out);
    // Releases everything held: a window that loses focus never sees the release, and a
    // hold-to-run game must not keep running.
    void ReleaseAll(std::vector<DesktopInputEvent>& out);

private:
    // Translate's steps, one kind of SDL event each.
    void TranslateKey(const SDL_Event& event, std::vector<DesktopInputEvent>& out);
    void TranslateMouseButton(const SDL_Event& event, glm::vec2 pixelsPerPoint,
                              std::vector<DesktopInputEvent>& out);
    void TranslateMouseMotion(const SDL_Event& event, glm::vec2 pixelsPerPoint,
                              std::vector<DesktopInputEvent>& out);
    void TranslateFinger(const SDL_Event& event, glm::ivec2 drawableSize,
                         std::vector<DesktopInputEvent>& out);
    int FingerPointer(int64_t finger, bool create);
    int FreePointer() const; // the lowest id neither the mouse nor a finger holds

    int m_mousePointer = -1; // the held mouse button's pointer id, -1 when up
    bool m_spaceDown = false;
    glm::vec2 m_mousePosition{0.0f};
    struct Finger {
        int64_t Id;
        int Pointer;
        glm::vec2 Position;
    };
    std::vector<Finger> m_fingers;
};

} // namespace ls::desktop
