/*
 * Implements the parts of Component that need its GameObject or World, and the store that owns
 * assets. Components hand enabling and repeated calls on to the World, while AssetStore keeps
 * assets in load order beside an index by name.
 */
#include "platform/scene/component.hpp"

#include "platform/scene/world.hpp"

namespace ls {

const TypeInfo& Component::StaticType() {
    // The lambda runs on the first call only, so the type is created once.
    static const TypeInfo& type = []() -> const TypeInfo& {
        TypeInfo& t = detail::NewType("Component", &Object::StaticType());
        t.IsComponent = true;
        t.CppType = &typeid(Component);
        t.Hooks = 0;
        return t;
    }();
    return type;
}

std::string_view Component::GetName() const {
    return m_gameObject ? m_gameObject->GetName() : std::string_view("(detached)");
}

Transform& Component::GetTransform() const {
    return m_gameObject->GetTransform();
}
World& Component::GetWorld() const {
    return m_gameObject->GetWorld();
}

bool Component::IsActiveAndEnabled() const {
    // Written to be usable on a detached component too, unlike GetTransform and GetWorld, which
    // need a GameObject.
    return m_enabled && m_gameObject && m_gameObject->ActiveInHierarchy() && !m_destroyMarked;
}

void Component::SetEnabled(bool enabled) {
    // The World hears only of real changes, and m_enabled already has its new value by then.
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    World& world = GetWorld();
    if (enabled)
        world.EnableComponent(*this);
    else
        world.DisableComponent(*this);
}

void Component::InvokeRepeating(std::function<void()> fn, float delay, float period) {
    GetWorld().InvokeRepeating(*this, std::move(fn), delay, period);
}

void Component::CancelInvoke() {
    GetWorld().CancelInvoke(*this);
}

const TypeInfo& Asset::StaticType() {
    static const TypeInfo& type = []() -> const TypeInfo& {
        TypeInfo& t = detail::NewType("Asset", &Object::StaticType());
        t.IsAsset = true;
        return t;
    }();
    return type;
}

Asset& AssetStore::Add(std::unique_ptr<Asset> asset) {
    m_assets.push_back(std::move(asset));
    // The reference and the indexed pointer outlive growth of m_assets, since the vector moves
    // only the owning pointers.
    Asset& added = *m_assets.back();
    m_byName[std::string(added.GetName())].push_back(&added);
    return added;
}

void AssetStore::Clear() {
    // The index holds plain pointers into m_assets, so it is emptied before its assets are
    // destroyed.
    m_byName.clear();
    m_assets.clear();
}

Asset* AssetStore::Find(std::string_view name, const TypeInfo& type) const {
    // The current name is compared again because the index keeps the one from Add. An asset added
    // as "A" and renamed "B" no longer matches "A", and the scan below finds it as "B".
    if (auto it = m_byName.find(name); it != m_byName.end())
        for (Asset* a : it->second)
            if (a->GetName() == name && a->IsA(type)) return a;
    // One renamed since it was added.
    for (const auto& a : m_assets)
        if (a->GetName() == name && a->IsA(type)) return a.get();
    return nullptr;
}

std::vector<Asset*> AssetStore::FindAll(const TypeInfo& type) const {
    std::vector<Asset*> out;
    for (const auto& a : m_assets)
        if (a->IsA(type)) out.push_back(a.get());
    return out;
}

} // namespace ls
