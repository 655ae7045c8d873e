#pragma once
// The page's touch and mouse input as pointer events for the game, in drawable pixels of the
// canvas. Releases every held pointer when the page goes to the background or loses focus, so
// a hold can never stick.

#include <vector>

#include <glm/vec2.hpp>

#include "web/pointer_tracker.hpp"

namespace ls::web {

struct WebPointerEvent {
    enum class Kind { Down, Move, Up } Type = Kind::Down;
    int Pointer = 0;
    glm::vec2 Position{0.0f}; // drawable pixels, origin top left; unused for a release-all Up
    bool HasPosition = true;
};

class WebInput {
public:
    // Registers the callbacks on the canvas `selector` ("#canvas") and the window.
    explicit WebInput(const char* selector);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Drawable pixels per CSS pixel, set each frame from the canvas size.
    void SetScale(double scale) { m_scale = scale; }
    // Moves the events since the last call into `out`.
    void Poll(std::vector<WebPointerEvent>& out);
    // Lets go of every held pointer (queued as Up events).
    void ReleaseAll();
    int HeldCount() const { return m_tracker.HeldCount(); }

    // Called by the browser callbacks; public so they can reach them.
    void Press(long key, double cssX, double cssY);
    void Move(long key, double cssX, double cssY);
    void Release(long key, double cssX, double cssY);

private:
    glm::vec2 ToDrawable(double cssX, double cssY) const;

    PointerTracker m_tracker;
    std::vector<WebPointerEvent> m_queue;
    double m_scale = 1.0;
};

} // namespace ls::web
