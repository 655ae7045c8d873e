#pragma once
// UiInput: pointer routing. The window (or an input script, or a test) calls Press / Move /
// Release; the calls queue and are routed in the World's input phase, before any Update:
//
// - a press goes to the topmost element under the pointer that accepts pointer input (drawn
//   last: later siblings and children over earlier ones, higher canvases over lower), and bubbles
//   from there up through the parents to the first object with a component that
//   WantsPointerEvents(); every such active, enabled component there gets OnPointerDown. The
//   topmost element blocks what lies behind it even when nothing above it takes the press.
// - an element accepts pointer input when it is active in the hierarchy, its world scale is not
//   zero, and it has an enabled Image (or Text) with RaycastTarget or a component that
//   WantsPointerEvents().
// - the release goes to the components that took the press (those still active and enabled),
//   with ReleasedOver set to the object that would take a press at the release point.
// - PointerPosition() is the primary pointer's position: the earliest-pressed pointer still held,
//   else the last position any pointer reported.
//
// Positions are window pixels (origin top left, y down). SetWindowSize tells every canvas the
// window it is shown in; until called, window pixels are canvas pixels.

#include <optional>
#include <string_view>
#include <vector>

#include "platform/scene/world.hpp"
#include "platform/ui/pointer_event.hpp"

namespace ls {

class UiInput final : public WorldSystem {
public:
    // ---- driving the pointer (queued until the next input phase) ------------------------------
    void Press(int pointerId, float x, float y);
    void Move(int pointerId, float x, float y);
    void Release(int pointerId); // where the pointer is now
    void Release(int pointerId, float x, float y);

    // ---- state, as of the last input phase ---------------------------------------------------
    glm::vec2 PointerPosition() const { return m_position; }
    bool IsPressed() const { return !m_held.empty(); }
    bool IsPressed(int pointerId) const;

    // ---- the window
    // ------------------------------------------------------------------------------
    void SetWindowSize(int width, int height);
    glm::ivec2 WindowSize() const { return m_window; } // (0, 0) until set

    // ---- look-ups (the world defaults to World::Current()) -------------------------------------
    // The topmost element accepting pointer input at a window point, and the object its press
    // would bubble to (nullptr when none).
    GameObject* HitTest(glm::vec2 window, World* world = nullptr);
    GameObject* HandlerAt(glm::vec2 window, World* world = nullptr);
    // The first active UI element, in draw order, named `name` (or at that path from the scene
    // roots when it holds a '/'), and its rectangle's centre in window pixels.
    GameObject* FindElement(std::string_view name, World* world = nullptr);
    std::optional<glm::vec2> ElementCenter(std::string_view name, World* world = nullptr);

    void OnInput(World& world) override;

private:
    struct Queued {
        enum Kind { Press, Move, Release } kind;
        int id;
        glm::vec2 position;
        bool hasPosition;
    };
    struct Held {
        int id;
        glm::vec2 position;
        PointerEvent event;
        std::vector<Ref<Component>> handlers;
    };
    struct Hit {
        GameObject* element = nullptr;
        GameObject* handler = nullptr;
        Canvas* canvas = nullptr;
    };
    Hit Route(World& world, glm::vec2 window);
    void SyncWindow(World& world);
    void DoPress(World& world, int id, glm::vec2 p);
    void DoRelease(World& world, int id, std::optional<glm::vec2> p);
    Held* FindHeld(int id);
    void UpdatePrimary();

    std::vector<Queued> m_queue;
    std::vector<Held> m_held;       // in press order
    glm::vec2 m_position{0.0f};     // the primary pointer
    glm::vec2 m_lastReported{0.0f}; // the last position any pointer reported
    glm::ivec2 m_window{0, 0};
};

} // namespace ls
