#pragma once
// GameObject: a named node of the scene with a tag, a layer, an active flag, a Transform and
// components. The World owns GameObjects; a GameObject owns its components.

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.hpp"
#include "platform/scene/transform.hpp"

namespace ls {

class GameObject final : public Object {
    LS_OBJECT(GameObject, Object, "GameObject")
public:
    std::string_view GetName() const override { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& GetTag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int GetLayer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    // Active flags: the object's own, and whether it and all its parents are active.
    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() const { return *m_transform; }
    World& GetWorld() const { return *m_world; }

    // Components, Transform first. Adding runs Awake and OnEnable at once when the object is
    // active in the hierarchy.
    template <class T, class... Args> T& AddComponent(Args&&... args) {
        T::StaticType(); // make sure the type is known before its first instance
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    Component& AddComponent(const TypeInfo& type); // by type, for content
    template <class T> T* GetComponent() const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyMarked) return t;
        return nullptr;
    }
    Component* GetComponent(const TypeInfo& type) const;
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // First T on this object or any descendant, depth first; inactive ones only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || m_activeInHierarchy)
            if (T* t = GetComponent<T>()) return t;
        for (Transform* child : m_transform->Children())
            if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> T* GetComponentInParent() const {
        for (Transform* t = m_transform; t; t = t->GetParent())
            if (T* c = t->GetGameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    // Kept when the World unloads its scene (managers).
    bool IsKeptAcrossLoads() const { return m_keepAcrossLoads; }
    void KeepAcrossLoads() { m_keepAcrossLoads = true; }
    bool IsMarkedForDestroy() const { return m_destroyMarked; }
    // Objects under construction by the content loader run no callbacks until it finishes.
    bool IsUnderConstruction() const { return m_underConstruction; }

    ~GameObject() override;

private:
    friend class World;
    friend class Transform;
    friend class Component;
    GameObject(World& world, std::string name);
    void Attach(std::unique_ptr<Component> component);

    World* m_world;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_keepAcrossLoads = false;
    bool m_destroyMarked = false;
    bool m_underConstruction = false;
    uint32_t m_ownerIndex = 0; // place in the World's list of owned objects
    // Scene order (roots in order, depth first), kept by the World: neighbours, and a label
    // that grows along it so two objects compare in O(1).
    GameObject* m_orderPrev = nullptr;
    GameObject* m_orderNext = nullptr;
    uint64_t m_orderLabel = 0;
    Transform* m_transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
};

template <class T> T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}

} // namespace ls
