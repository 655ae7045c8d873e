/*
 * Turns SDL events into the app's own pointer, key and quit events, appended to the caller's list.
 * Translate picks a step by event type, and the steps share the record of what is held: the
 * mouse's pointer id, the fingers and the Space key. That record pairs presses with releases, so a
 * repeated press or a late release of these yields nothing. ReleaseAll empties the record when the
 * window loses focus.
 */
#include "desktop/desktop_input.hpp"

#include <algorithm>

#include <SDL.h>

namespace ls::desktop {

namespace {

using Kind = DesktopInputEvent::Kind;
using Key = DesktopInputEvent::Key;

// Keys that map to None are dropped by TranslateKey, so a new key needs a case here as well as its
// enum value.
Key KeyOf(SDL_Keycode code) {
    switch (code) {
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_F11:
        return Key::F11;
    case SDLK_F12:
        return Key::F12;
    case SDLK_ESCAPE:
        return Key::Escape;
    default:
        return Key::None;
    }
}

DesktopInputEvent Pointer(Kind kind, int id, glm::vec2 position) {
    DesktopInputEvent e;
    e.Type = kind;
    e.PointerId = id;
    e.Position = position;
    return e;
}

} // namespace

// Returns the pointer id of a finger already down. For an unknown one it returns -1, or with
// create set appends an entry at the back of m_fingers, whose position the caller must fill in.
int InputTranslator::FingerPointer(int64_t finger, bool create) {
    for (const Finger& f : m_fingers)
        if (f.Id == finger) return f.Pointer;
    if (!create) return -1;
    const int pointer = FreePointer();
    m_fingers.push_back({finger, pointer, glm::vec2(0)});
    return pointer;
}

int InputTranslator::FreePointer() const {
    // The mouse and the fingers share the ids, so a finger landing while the mouse is held (or
    // the other way round) is a second pointer and not a second press of the first.
    int pointer = 0;
    // With the mouse on 0 and a finger on 1 this gives 2; with fingers on 0 and 2 it gives the
    // gap, 1. A mouse that is up holds -1, which matches no candidate.
    while (pointer == m_mousePointer ||
           std::any_of(m_fingers.begin(), m_fingers.end(),
                       [&](const Finger& f) { return f.Pointer == pointer; }))
        ++pointer;
    return pointer;
}

void InputTranslator::Translate(const SDL_Event& event, glm::ivec2 windowSize,
                                glm::ivec2 drawableSize, std::vector<DesktopInputEvent>& out) {
    // An 800 point wide window with 1600 drawable pixels gives 2, so x = 100 becomes 200. An empty
    // window falls back to 1 to avoid dividing by zero.
    const glm::vec2 pixelsPerPoint = windowSize.x > 0 && windowSize.y > 0
                                         ? glm::vec2(drawableSize) / glm::vec2(windowSize)
                                         : glm::vec2(1.0f);
    switch (event.type) {
    case SDL_QUIT: {
        DesktopInputEvent e;
        e.Type = Kind::Quit;
        out.push_back(e);
        break;
    }
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll(out);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event, out);
        break;
    // Touch screens also send made-up mouse events; the finger events stand for them.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        TranslateMouseButton(event, pixelsPerPoint, out);
        break;
    case SDL_MOUSEMOTION:
        TranslateMouseMotion(event, pixelsPerPoint, out);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        TranslateFinger(event, drawableSize, out);
        break;
    default:
        break;
    }
}

void InputTranslator::TranslateKey(const SDL_Event& event, std::vector<DesktopInputEvent>& out) {
    const Key key = KeyOf(event.key.keysym.sym);
    // SDL repeats the key-down while a key is held; only the first one counts.
    if (key == Key::None || event.key.repeat) return;
    const bool down = event.type == SDL_KEYDOWN;
    // Only Space is tracked as held, because ReleaseAll has to release it. The other keys pass
    // straight through.
    if (key == Key::Space) {
        if (down == m_spaceDown) return; // a release after ReleaseAll, or a double press
        m_spaceDown = down;
    }
    DesktopInputEvent e;
    e.Type = down ? Kind::KeyDown : Kind::KeyUp;
    e.KeyCode = key;
    out.push_back(e);
}

void InputTranslator::TranslateMouseButton(const SDL_Event& event, glm::vec2 pixelsPerPoint,
                                           std::vector<DesktopInputEvent>& out) {
    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    m_mousePosition = glm::vec2(float(event.button.x), float(event.button.y)) * pixelsPerPoint;
    // Skips a press while the button is already held, and a release whose press ReleaseAll has
    // already ended.
    if (down == (m_mousePointer >= 0)) return;
    if (down) {
        // The id is chosen at the press and kept until the release, even if a finger on a lower id
        // lifts meanwhile.
        m_mousePointer = FreePointer();
        out.push_back(Pointer(Kind::PointerDown, m_mousePointer, m_mousePosition));
    } else {
        out.push_back(Pointer(Kind::PointerUp, m_mousePointer, m_mousePosition));
        m_mousePointer = -1;
    }
}

void InputTranslator::TranslateMouseMotion(const SDL_Event& event, glm::vec2 pixelsPerPoint,
                                           std::vector<DesktopInputEvent>& out) {
    if (event.motion.which == SDL_TOUCH_MOUSEID) return;
    m_mousePosition = glm::vec2(float(event.motion.x), float(event.motion.y)) * pixelsPerPoint;
    // A hovering mouse must not drag a finger that holds pointer 0.
    const int pointer = m_mousePointer >= 0 ? m_mousePointer : 0;
    // With the button up the move goes out as pointer 0, so hovering is still reported, but only
    // while no finger owns that id.
    if (m_mousePointer < 0 && std::any_of(m_fingers.begin(), m_fingers.end(),
                                          [](const Finger& f) { return f.Pointer == 0; }))
        return;
    out.push_back(Pointer(Kind::PointerMove, pointer, m_mousePosition));
}

void InputTranslator::TranslateFinger(const SDL_Event& event, glm::ivec2 drawableSize,
                                      std::vector<DesktopInputEvent>& out) {
    // SDL can also make up touch events from the mouse; the mouse events already stand for those.
    if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
    // SDL gives finger positions as fractions of the window, so they scale by the drawable size
    // directly: 0.5 across 1920 pixels is 960.
    const glm::vec2 position =
        glm::vec2(event.tfinger.x, event.tfinger.y) * glm::vec2(drawableSize);
    const int64_t finger = event.tfinger.fingerId;
    if (event.type == SDL_FINGERDOWN) {
        // A second press of a finger already down would otherwise send PointerDown twice for one
        // id.
        if (FingerPointer(finger, false) >= 0) return;
        const int pointer = FingerPointer(finger, true);
        // The finger was unknown, so the call above has just appended it and back() is its entry.
        m_fingers.back().Position = position;
        out.push_back(Pointer(Kind::PointerDown, pointer, position));
        return;
    }
    const int pointer = FingerPointer(finger, false);
    if (pointer < 0) return; // its press was released already
    if (event.type == SDL_FINGERMOTION) {
        // Kept so that ReleaseAll can lift the finger where it was last seen.
        for (Finger& f : m_fingers)
            if (f.Id == finger) f.Position = position;
        out.push_back(Pointer(Kind::PointerMove, pointer, position));
        return;
    }
    // Forgetting the finger frees its id for the next press; the id needed for the event was read
    // beforehand.
    m_fingers.erase(std::remove_if(m_fingers.begin(), m_fingers.end(),
                                   [&](const Finger& f) { return f.Id == finger; }),
                    m_fingers.end());
    out.push_back(Pointer(Kind::PointerUp, pointer, position));
}

// Sends a release for the mouse, each finger and Space if held, at the last known positions since
// no event supplies one. Clearing the record as it goes makes a second call send nothing, and the
// real releases, should they still arrive, are ignored.
void InputTranslator::ReleaseAll(std::vector<DesktopInputEvent>& out) {
    if (m_mousePointer >= 0) {
        out.push_back(Pointer(Kind::PointerUp, m_mousePointer, m_mousePosition));
        m_mousePointer = -1;
    }
    for (const Finger& f : m_fingers)
        out.push_back(Pointer(Kind::PointerUp, f.Pointer, f.Position));
    m_fingers.clear();
    if (m_spaceDown) {
        m_spaceDown = false;
        DesktopInputEvent e;
        e.Type = Kind::KeyUp;
        e.KeyCode = Key::Space;
        out.push_back(e);
    }
}

} // namespace ls::desktop
