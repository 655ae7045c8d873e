/*
 * Switches a scene node on or off and attaches components to it, passing the consequences to the
 * World. While the node is under construction, both only record state and register components; no
 * callback starts from here.
 */
#include "platform/scene/game_object.hpp"

#include "platform/scene/world.hpp"

LS_DEFINE_OBJECT(ls::GameObject)

namespace ls {

GameObject::GameObject(World& world, std::string name) : m_world(&world), m_name(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    if (!m_underConstruction) m_world->UpdateActivation(*this);
}

Component& GameObject::AddComponent(const TypeInfo& type) {
    if (!type.IsComponent || !type.Create)
        throw std::logic_error("not a component type: " + type.Name);
    std::unique_ptr<Object> made = type.Create();
    // The IsComponent check above is what makes this downcast valid.
    auto* component = static_cast<Component*>(made.release());
    Attach(std::unique_ptr<Component>(component));
    return *component;
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : m_components)
        if (c->IsA(type) && !c->m_destroyMarked) return c.get();
    return nullptr;
}

void GameObject::Attach(std::unique_ptr<Component> owned) {
    Component& c = *owned;
    c.m_gameObject = this;
    m_components.push_back(std::move(owned));
    m_world->RegisterComponent(c);
    if (m_activeInHierarchy && !m_underConstruction) {
        m_world->AddToRegistry(c);
        Guarded(&c, "Awake", [&] {
            c.m_awoken = true;
            c.Awake();
        });
        // Awake may have disabled the component, deactivated the object or made the component live
        // already, so the flags are read afresh.
        if (c.m_enabled && m_activeInHierarchy && !c.m_live) m_world->EnableComponent(c);
    }
}

} // namespace ls
