/*
 * Queues pointer calls and, in the input phase, turns them into OnPointerDown and OnPointerUp
 * calls on scene components. OnInput drains the queue in order; a press is routed through the
 * canvases to a handler object, and the components found there are remembered in m_held until the
 * same pointer id is released. Moves only update positions and call no handler. Hit tests and name
 * look-ups run the layout walk at once, outside the queue, and leave the held pointers untouched.
 */
#include "platform/ui/ui_input.hpp"

#include <algorithm>

#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_layout.hpp"

namespace ls {

namespace {

// One enabled component that qualifies is enough. The object's active state is not tested here,
// since the layout walk has already skipped inactive objects.
bool AcceptsPointer(const GameObject& object) {
    for (const auto& c : object.Components()) {
        if (!c->IsEnabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(c.get()); image && image->RaycastTarget)
            return true;
        if (const auto* text = dynamic_cast<const Text*>(c.get()); text && text->RaycastTarget)
            return true;
        if (c->WantsPointerEvents()) return true;
    }
    return false;
}

bool HasHandler(const GameObject& object) {
    for (const auto& c : object.Components())
        if (c->IsActiveAndEnabled() && c->WantsPointerEvents()) return true;
    return false;
}

// Collected as Refs because they are kept from press to release, and an element may be destroyed
// in between.
std::vector<Ref<Component>> HandlersOf(GameObject* object) {
    std::vector<Ref<Component>> out;
    if (!object) return out;
    for (const auto& c : object->Components())
        if (c->IsActiveAndEnabled() && c->WantsPointerEvents()) out.emplace_back(c.get());
    return out;
}

struct Found {
    UiElement element;
    Canvas* canvas = nullptr;
};

template <class Pred> std::optional<Found> FindFirstElement(World& world, Pred&& pred) {
    std::optional<Found> found;
    for (Canvas* canvas : CanvasesInDrawOrder(world)) {
        ForEachUiElement(*canvas, [&](const UiElement& e) {
            // Returning false only skips an element's children; its siblings are still visited, so
            // the !found test is what keeps a later match from replacing the first.
            if (!found && pred(e)) found = Found{e, canvas};
            return !found;
        });
        if (found) break;
    }
    return found;
}

} // namespace

// ---- driving
// --------------------------------------------------------------------------------------

void UiInput::Press(int pointerId, float x, float y) {
    m_queue.push_back({Queued::Press, pointerId, {x, y}, true});
}
void UiInput::Move(int pointerId, float x, float y) {
    m_queue.push_back({Queued::Move, pointerId, {x, y}, true});
}
void UiInput::Release(int pointerId) {
    m_queue.push_back({Queued::Release, pointerId, {}, false});
}
void UiInput::Release(int pointerId, float x, float y) {
    m_queue.push_back({Queued::Release, pointerId, {x, y}, true});
}

bool UiInput::IsPressed(int pointerId) const {
    return std::any_of(m_held.begin(), m_held.end(),
                       [&](const Held& h) { return h.id == pointerId; });
}

void UiInput::SetWindowSize(int width, int height) {
    m_window = {width, height};
}

void UiInput::SyncWindow(World& world) {
    if (m_window.x <= 0 || m_window.y <= 0) return;
    for (Canvas* c : world.FindAllActive<Canvas>())
        c->SetWindowSize(m_window.x, m_window.y);
}

UiInput::Held* UiInput::FindHeld(int id) {
    auto it = std::find_if(m_held.begin(), m_held.end(), [&](const Held& h) { return h.id == id; });
    return it == m_held.end() ? nullptr : &*it;
}

void UiInput::UpdatePrimary() {
    // With pointers 1 and 2 pressed in that order, 1 is primary; once it is released, the position
    // switches to where 2 was last seen.
    m_position = m_held.empty() ? m_lastReported : m_held.front().position;
}

// ---- routing
// --------------------------------------------------------------------------------------

UiInput::Hit UiInput::Route(World& world, glm::vec2 window) {
    SyncWindow(world);
    const std::vector<Canvas*> canvases = CanvasesInDrawOrder(world);
    // Canvases are tried front to back, but the walk inside a canvas goes back to front, so there
    // the last match overwrites earlier ones and ends up topmost.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        const glm::vec2 point = canvas->WindowToCanvas(window);
        GameObject* top = nullptr;
        ForEachUiElement(*canvas, [&](const UiElement& e) {
            if (e.IsDegenerate()) return false; // nothing below a zero scale can be pressed
            if (AcceptsPointer(*e.Object) && e.Contains(point)) top = e.Object;
            return true;
        });
        if (!top) continue;
        Hit hit{top, nullptr, canvas};
        for (Transform* t = &top->GetTransform(); t; t = t->GetParent()) {
            GameObject& object = t->GetGameObject();
            if (HasHandler(object)) {
                hit.handler = &object;
                break;
            }
            // Checked after the handler test, so the canvas object itself can still take the
            // press, but nothing above it can.
            if (&object == &canvas->GetGameObject()) break;
        }
        return hit;
    }
    return {};
}

GameObject* UiInput::HitTest(glm::vec2 window, World* world) {
    if (!world) world = World::Current();
    return world ? Route(*world, window).element : nullptr;
}

GameObject* UiInput::HandlerAt(glm::vec2 window, World* world) {
    if (!world) world = World::Current();
    return world ? Route(*world, window).handler : nullptr;
}

void UiInput::DoPress(World& world, int id, glm::vec2 p) {
    // A second press without a release (a lost event): let go of the first one properly.
    if (FindHeld(id)) DoRelease(world, id, p);

    const Hit hit = Route(world, p);
    Held held;
    held.id = id;
    held.position = p;
    PointerEvent& e = held.event;
    e.PointerId = id;
    e.Position = p;
    e.PressPosition = p;
    e.EventCanvas = hit.canvas;
    // A press that hits nothing is still held and still gets a canvas position, from the first
    // active canvas, or the raw window point when there is none.
    if (hit.canvas)
        e.CanvasPosition = hit.canvas->WindowToCanvas(p);
    else if (Canvas* any = world.FindFirstActive<Canvas>())
        e.CanvasPosition = any->WindowToCanvas(p);
    else
        e.CanvasPosition = p;
    e.HitObject = hit.element;
    e.PressedObject = hit.handler;
    held.handlers = HandlersOf(hit.handler);
    // Stored before the handlers run, so IsPressed and PointerPosition already include this press
    // inside OnPointerDown.
    m_held.push_back(held);
    m_lastReported = p;
    UpdatePrimary();

    const PointerEvent event = e;
    const std::vector<Ref<Component>> handlers = m_held.back().handlers;
    for (const Ref<Component>& h : handlers) {
        Component* c = h.Get();
        // An earlier handler in this loop may have destroyed or disabled this one.
        if (!c || !c->IsActiveAndEnabled()) continue;
        // A fresh copy for each handler keeps what one writes into the event from reaching the
        // next.
        PointerEvent copy = event;
        Guarded(c, "OnPointerDown", [&] { c->OnPointerDown(copy); });
    }
}

void UiInput::DoRelease(World& world, int id, std::optional<glm::vec2> p) {
    Held* held = FindHeld(id);
    // A release of a pointer that is not held reaches no handler; at most it changes the last
    // reported position.
    if (!held) {
        if (p) m_lastReported = *p;
        UpdatePrimary();
        return;
    }
    const glm::vec2 at = p.value_or(held->position);
    // The erase below destroys the entry that held points to, so position, event and handlers are
    // copied out first. The handlers then see the pointer as already released.
    PointerEvent event = held->event;
    const std::vector<Ref<Component>> handlers = held->handlers;
    std::erase_if(m_held, [&](const Held& h) { return h.id == id; });
    m_lastReported = at;
    UpdatePrimary();

    // Routed before the handlers run, so ReleasedOver describes the scene before they change it.
    const Hit now = Route(world, at);
    event.Position = at;
    if (Canvas* c = event.EventCanvas.Get()) event.CanvasPosition = c->WindowToCanvas(at);
    event.ReleasedOver = now.handler;
    for (const Ref<Component>& h : handlers) {
        Component* c = h.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        PointerEvent copy = event;
        Guarded(c, "OnPointerUp", [&] { c->OnPointerUp(copy); });
    }
}

void UiInput::OnInput(World& world) {
    SyncWindow(world);
    // Calls queued by handlers are routed in the next frame's input phase.
    std::vector<Queued> queue;
    queue.swap(m_queue);
    // A press and a release of one pointer queued in the same frame are both delivered, in that
    // order.
    for (const Queued& q : queue) {
        switch (q.kind) {
        case Queued::Press:
            DoPress(world, q.id, q.position);
            break;
        case Queued::Release:
            DoRelease(world, q.id,
                      q.hasPosition ? std::optional<glm::vec2>(q.position) : std::nullopt);
            break;
        case Queued::Move:
            if (Held* h = FindHeld(q.id)) h->position = q.position;
            m_lastReported = q.position;
            UpdatePrimary();
            break;
        }
    }
}

// ---- look-ups
// --------------------------------------------------------------------------------------

GameObject* UiInput::FindElement(std::string_view name, World* world) {
    if (!world) world = World::Current();
    if (!world) return nullptr;
    SyncWindow(*world);
    if (name.find('/') != std::string_view::npos) {
        GameObject* object = world->FindByPath(name);
        // The path may lead to an object that is inactive or not under a canvas; only one met in
        // the layout walk counts as an element.
        auto found =
            FindFirstElement(*world, [&](const UiElement& e) { return e.Object == object; });
        return found ? found->element.Object : nullptr;
    }
    auto found =
        FindFirstElement(*world, [&](const UiElement& e) { return e.Object->GetName() == name; });
    return found ? found->element.Object : nullptr;
}

std::optional<glm::vec2> UiInput::ElementCenter(std::string_view name, World* world) {
    if (!world) world = World::Current();
    if (!world) return std::nullopt;
    GameObject* object = FindElement(name, world);
    if (!object) return std::nullopt;
    // Walked again by object, since FindElement returns neither the layout nor the canvas, and the
    // centre needs both.
    auto found = FindFirstElement(*world, [&](const UiElement& e) { return e.Object == object; });
    if (!found) return std::nullopt;
    return found->canvas->CanvasToWindow(found->element.Center());
}

} // namespace ls
