/*
 * Writes live objects as JSON under the same keys the template builder reads. Dump recurses
 * through the children and hands one DumpWriter down the tree, so references at every depth are
 * described against the same context object. DumpObject lets the caller choose that context, while
 * DumpScene uses none.
 */
#include "platform/content/content.hpp"
#include "platform/scene/world.hpp"

namespace ls {

namespace {

using Json = nlohmann::json;

// Climbs from the object and stops below the context, then joins the names in reverse. With
// context Car, a Wheel under Axle gives "Axle/Wheel" and Car itself gives ""; if the climb passes
// the last parent instead, the result starts with "/", as in "/Car/Axle/Wheel".
std::string PathFrom(const GameObject& go, const GameObject* context) {
    std::vector<std::string_view> names;
    const Transform* t = &go.GetTransform();
    const Transform* stop = context ? &context->GetTransform() : nullptr;
    while (t && t != stop) {
        names.push_back(t->GetGameObject().GetName());
        t = t->GetParent();
    }
    std::string out = t ? "" : "/";
    for (size_t i = names.size(); i-- > 0;) {
        out += names[i];
        if (i) out += "/";
    }
    return out;
}

class DumpWriter final : public FieldWriter {
public:
    explicit DumpWriter(const GameObject* context) : m_context(context) {}
    Json DescribeRef(const Object* target) override {
        if (!target) return nullptr;
        if (const auto* asset = dynamic_cast<const Asset*>(target))
            return {{"asset", std::string(asset->GetName())}};
        const GameObject* go = dynamic_cast<const GameObject*>(target);
        const auto* component = dynamic_cast<const Component*>(target);
        if (component) go = &component->GetGameObject();
        if (!go) return nullptr;
        bool inside = m_context && go->GetTransform().IsChildOf(m_context->GetTransform());
        Json ref = {{"ref", PathFrom(*go, inside ? m_context : nullptr)}};
        // The path leads only to the object, so the type tells ResolvePending which component on
        // it is meant.
        if (component) ref["type"] = component->GetType().Name;
        return ref;
    }
    Json DescribeTemplate(const Template* t) override {
        if (!t) return nullptr;
        return {{"template", t->Name}};
    }

private:
    const GameObject* m_context;
};

Json Vec(glm::vec3 v) {
    return Json::array({v.x, v.y, v.z});
}

Json Dump(const GameObject& go, DumpWriter& writer) {
    Json node;
    node["name"] = std::string(go.GetName());
    node["tag"] = go.GetTag();
    node["layer"] = go.GetLayer();
    node["active"] = go.ActiveSelf();
    const Transform& t = go.GetTransform();
    node["transform"] = {{"position", Vec(t.GetLocalPosition())},
                         {"rotation", Vec(t.GetLocalEulerAngles())},
                         {"scale", Vec(t.GetLocalScale())}};
    Json components = Json::array();
    for (const auto& c : go.Components()) {
        // The Transform is already written under "transform", and the builder rejects it in a
        // component list.
        if (c.get() == &t) continue;
        Json comp = detail::WriteFieldObject(c->GetType().AllFields(),
                                             static_cast<const Object*>(c.get()), writer);
        comp["type"] = c->GetType().Name;
        // Written only when false, so a component without the key was enabled.
        if (!c->IsEnabled()) comp["enabled"] = false;
        components.push_back(std::move(comp));
    }
    node["components"] = std::move(components);
    Json children = Json::array();
    for (const Transform* child : t.Children())
        children.push_back(Dump(child->GetGameObject(), writer));
    node["children"] = std::move(children);
    return node;
}

} // namespace

Json DumpObject(const GameObject& object, const GameObject* context) {
    DumpWriter writer(context);
    return Dump(object, writer);
}

// The outer "scene" node is no real object, so reference paths leave it out: a root Car is "/Car".
// A world without roots gives an empty children list.
Json DumpScene(const World& world) {
    DumpWriter writer(nullptr);
    Json roots = Json::array();
    for (const GameObject* root : world.Roots())
        roots.push_back(Dump(*root, writer));
    return {{"name", "scene"}, {"children", std::move(roots)}};
}

} // namespace ls
