/*
 * Browser callbacks translate touch and mouse events into Press, Move and Release calls, with the
 * WebInput passed as their user data. Those calls ask the tracker for a pointer id and queue an
 * event only when it gives one, so repeated presses and stray releases vanish here. The queue
 * holds events in arrival order until Poll hands them over.
 */
#include "web/web_input.hpp"

#include <emscripten/html5.h>

namespace ls::web {

namespace {

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* input = static_cast<WebInput*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also carries fingers that did not cause this event; without this test a second
        // finger landing would disturb the first.
        if (!t.isChanged) continue;
        switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            input->Press(t.identifier, t.targetX, t.targetY);
            break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            input->Move(t.identifier, t.targetX, t.targetY);
            break;
        default: // end and cancel
            input->Release(t.identifier, t.targetX, t.targetY);
            break;
        }
    }
    return EM_TRUE; // no scrolling, no zoom, no mouse events emulated from the touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* input = static_cast<WebInput*>(user);
    switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (e->button == 0) input->Press(PointerTracker::MouseKey, e->targetX, e->targetY);
        break;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        input->Move(PointerTracker::MouseKey, e->targetX, e->targetY);
        break;
    default: // up, and leaving the canvas with the button held
        // Leaving counts whatever button is reported, while a mouse-up must be the left one. If
        // the mouse was not held, Release finds no pointer and queues nothing.
        if (type == EMSCRIPTEN_EVENT_MOUSELEAVE || e->button == 0)
            input->Release(PointerTracker::MouseKey, e->targetX, e->targetY);
        break;
    }
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    if (e->hidden) static_cast<WebInput*>(user)->ReleaseAll();
    return EM_FALSE;
}

EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
    static_cast<WebInput*>(user)->ReleaseAll();
    return EM_FALSE;
}

} // namespace

WebInput::WebInput(const char* selector) {
    // The browser keeps this raw pointer, so the object must stay at its address while the
    // callbacks are registered.
    emscripten_set_touchstart_callback(selector, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(selector, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(selector, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(selector, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(selector, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(selector, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(selector, this, EM_TRUE, OnMouse);
    emscripten_set_mouseleave_callback(selector, this, EM_TRUE, OnMouse);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnBlur);
}

WebInput::~WebInput() {
    // Removes every listener registered through Emscripten's HTML5 API, including those set
    // elsewhere in the program.
    emscripten_html5_remove_all_event_listeners();
}

void WebInput::Poll(std::vector<WebPointerEvent>& out) {
    // Appends, so events already in the caller's vector stay ahead of these.
    out.insert(out.end(), m_queue.begin(), m_queue.end());
    m_queue.clear();
}

void WebInput::ReleaseAll() {
    // No browser coordinates come with a forced release, hence the empty position and the false
    // flag.
    for (int id : m_tracker.ReleaseAll())
        m_queue.push_back({WebPointerEvent::Kind::Up, id, {}, false});
}

glm::vec2 WebInput::ToDrawable(double cssX, double cssY) const {
    // The scale is applied when the event arrives, so a later SetScale leaves queued positions as
    // they were.
    return {float(cssX * m_scale), float(cssY * m_scale)};
}

void WebInput::Press(long key, double cssX, double cssY) {
    if (auto id = m_tracker.Down(key))
        m_queue.push_back({WebPointerEvent::Kind::Down, *id, ToDrawable(cssX, cssY), true});
}

void WebInput::Move(long key, double cssX, double cssY) {
    // A mouse moving with no button held has no pointer id, so hovering produces no events.
    if (auto id = m_tracker.Find(key))
        m_queue.push_back({WebPointerEvent::Kind::Move, *id, ToDrawable(cssX, cssY), true});
}

void WebInput::Release(long key, double cssX, double cssY) {
    if (auto id = m_tracker.Up(key))
        m_queue.push_back({WebPointerEvent::Kind::Up, *id, ToDrawable(cssX, cssY), true});
}

} // namespace ls::web
