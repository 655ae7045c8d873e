#include <algorithm>

#include "platform/content/content.hpp"
#include "platform/content/content_reader.hpp"

namespace ls {

namespace {

const ContentLibrary* s_active = nullptr;

using Json = nlohmann::json;

bool IsOneOf(const std::string& key, std::initializer_list<const char*> keys) {
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

// Builds one template's objects, depth first, with callbacks held back until the whole tree
// exists and every reference is resolved.
class Builder {
public:
    Builder(const ContentLibrary* library, World& world, std::vector<ContentError>& errors)
        : m_world(world), m_reader(library, world, errors), m_library(library) {}

    ContentReader& Reader() { return m_reader; }

    GameObject* Build(const Template& t, Transform* parent) {
        m_stack.push_back(&t);
        m_reader.SetContext(t.File, nullptr);
        GameObject* root = BuildNode(t.Root, parent, "");
        m_stack.pop_back();
        return root;
    }

private:
    GameObject* BuildNode(const Json& node, Transform* parent, const std::string& path) {
        if (!node.is_object()) {
            m_reader.FailAt(path.empty() ? "/" : path, "expected an object");
            return nullptr;
        }
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (!IsOneOf(it.key(), {"name", "tag", "layer", "active", "transform", "components",
                                    "children", "template", "overrides", "comment"}))
                m_reader.FailAt(path + "/" + PointerSegment(it.key()), "unknown key");
        }
        if (node.contains("template")) return BuildNested(node, parent, path);
        if (node.contains("overrides"))
            m_reader.FailAt(path + "/overrides", "overrides need a \"template\"");

        std::string name = "GameObject";
        if (node.contains("name")) {
            if (node["name"].is_string())
                name = node["name"].get<std::string>();
            else
                m_reader.FailAt(path + "/name", "expected a string");
        }
        GameObject& go = m_world.CreateUnderConstruction(name, parent);
        if (!m_reader.ContextRoot()) m_reader.SetContext(m_reader.File(), &go);
        ApplyObjectKeys(go, node, path);
        if (node.contains("components"))
            AddComponents(go, node["components"], path + "/components");
        if (node.contains("children")) AddChildren(go, node["children"], path + "/children");
        return &go;
    }

    GameObject* BuildNested(const Json& node, Transform* parent, const std::string& path) {
        const Json& ref = node["template"];
        const Template* t = nullptr;
        if (ref.is_string())
            t = m_library ? m_library->FindTemplate(ref.get<std::string>()) : nullptr;
        if (!t) {
            m_reader.FailAt(path + "/template",
                            ref.is_string()
                                ? Str("unresolved template \"", ref.get<std::string>(), "\"")
                                : std::string("expected a template name"));
            return nullptr;
        }
        if (std::find(m_stack.begin(), m_stack.end(), t) != m_stack.end()) {
            m_reader.FailAt(path + "/template", Str("template \"", t->Name, "\" contains itself"));
            return nullptr;
        }
        // Each file's nesting is limited when it is read; so is the chain of nested templates.
        if (m_stack.size() >= MaxTemplateNesting) {
            m_reader.FailAt(path + "/template",
                            Str("templates nested more than ", MaxTemplateNesting, " deep"));
            return nullptr;
        }
        // The nested template reads in its own file, refs from its own root...
        std::string outerFile = m_reader.File();
        GameObject* outerRoot = m_reader.ContextRoot();
        GameObject* go = Build(*t, parent);
        // ...and the outer node's keys in the outer file, refs from the outer root.
        m_reader.SetContext(outerFile, outerRoot ? outerRoot : go);
        if (!go) return nullptr;
        if (node.contains("name")) {
            if (node["name"].is_string())
                go->SetName(node["name"].get<std::string>());
            else
                m_reader.FailAt(path + "/name", "expected a string");
        }
        ApplyObjectKeys(*go, node, path);
        if (node.contains("overrides")) ApplyOverrides(*go, node["overrides"], path + "/overrides");
        if (node.contains("components"))
            AddComponents(*go, node["components"], path + "/components");
        if (node.contains("children")) AddChildren(*go, node["children"], path + "/children");
        return go;
    }

    void ApplyObjectKeys(GameObject& go, const Json& node, const std::string& path) {
        if (node.contains("tag")) {
            if (node["tag"].is_string())
                go.SetTag(node["tag"].get<std::string>());
            else
                m_reader.FailAt(path + "/tag", "expected a string");
        }
        if (node.contains("layer")) {
            const Json& l = node["layer"];
            // Compared as the file's own integer: a huge one must not wrap into 0 to 31.
            if (l.is_number_integer() && l.get<long long>() >= 0 && l.get<long long>() <= 31)
                go.SetLayer(int(l.get<long long>()));
            else
                m_reader.FailAt(path + "/layer",
                                "expected a whole number from 0 to 31, got " + detail::Describe(l));
        }
        if (node.contains("active")) {
            if (node["active"].is_boolean())
                go.SetActive(node["active"].get<bool>());
            else
                m_reader.FailAt(path + "/active",
                                "expected true or false, got " + detail::Describe(node["active"]));
        }
        if (node.contains("transform"))
            ApplyTransform(go.GetTransform(), node["transform"], path + "/transform");
    }

    void ApplyTransform(Transform& t, const Json& j, const std::string& path) {
        if (!j.is_object()) return m_reader.FailAt(path, "expected an object");
        auto vec3 = [&](const char* key, glm::vec3& out) {
            if (!j.contains(key)) return false;
            const Json& v = j[key];
            bool ok = v.is_array() && v.size() == 3 &&
                      std::all_of(v.begin(), v.end(), [](const Json& x) { return x.is_number(); });
            if (!ok) {
                m_reader.FailAt(path + "/" + key,
                                "expected a list of 3 numbers, got " + detail::Describe(v));
                return false;
            }
            for (int i = 0; i < 3; ++i) {
                m_reader.PushPointer(Str(path, "/", key, "/", i));
                ok = detail::ReadFloat(v[size_t(i)], out[i], m_reader);
                m_reader.PopPath();
                if (!ok) return false;
            }
            return true;
        };
        for (auto it = j.begin(); it != j.end(); ++it)
            if (!IsOneOf(it.key(), {"position", "rotation", "scale"}))
                m_reader.FailAt(path + "/" + PointerSegment(it.key()), "unknown key");
        glm::vec3 v;
        if (vec3("position", v)) t.SetLocalPosition(v);
        if (vec3("rotation", v)) t.SetLocalEulerAngles(v);
        if (vec3("scale", v)) t.SetLocalScale(v);
    }

    void AddComponents(GameObject& go, const Json& list, const std::string& path) {
        if (!list.is_array()) return m_reader.FailAt(path, "expected a list of components");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = path + "/" + std::to_string(i);
            const Json& c = list[i];
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                m_reader.FailAt(at, "expected {\"type\": name, fields...}");
                continue;
            }
            const std::string typeName = c["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::Global().Find(typeName);
            if (!type || !type->IsComponent || !type->Create || type == &Transform::StaticType()) {
                m_reader.FailAt(
                    at + "/type",
                    type == &Transform::StaticType()
                        ? std::string("use the object's \"transform\" key for its Transform")
                        : Str("unknown component type \"", typeName, "\""));
                continue;
            }
            Component& component = go.AddComponent(*type);
            ReadComponentFields(component, c, at, {"type", "enabled"});
            if (c.contains("enabled")) {
                if (c["enabled"].is_boolean())
                    component.SetEnabled(c["enabled"].get<bool>());
                else
                    m_reader.FailAt(at + "/enabled", "expected true or false");
            }
        }
    }

    void ReadComponentFields(Component& component, const Json& fields, const std::string& at,
                             std::initializer_list<const char*> skip) {
        const TypeInfo& type = component.GetType();
        auto all = type.AllFields();
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            if (IsOneOf(it.key(), skip)) continue;
            const FieldInfo* field = nullptr;
            for (const FieldInfo* f : all)
                if (f->Name == it.key()) field = f;
            const std::string fieldPath = at + "/" + PointerSegment(it.key());
            if (!field) {
                m_reader.FailAt(fieldPath, Str("unknown field of ", type.Name));
                continue;
            }
            m_reader.PushPointer(fieldPath);
            field->Codec->Read(it.value(), field->Address(static_cast<Object*>(&component)),
                               m_reader);
            detail::CheckFieldRange(*field, it.value(), m_reader);
            m_reader.PopPath();
        }
    }

    void AddChildren(GameObject& go, const Json& list, const std::string& path) {
        if (!list.is_array()) return m_reader.FailAt(path, "expected a list of objects");
        for (size_t i = 0; i < list.size(); ++i)
            BuildNode(list[i], &go.GetTransform(), path + "/" + std::to_string(i));
    }

    void ApplyOverrides(GameObject& root, const Json& overrides, const std::string& path) {
        if (!overrides.is_object())
            return m_reader.FailAt(path, "expected an object of \"path\": changes");
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            const std::string at = path + "/" + PointerSegment(it.key());
            Transform* t = &root.GetTransform();
            std::string_view rest = it.key();
            while (t && !rest.empty()) {
                size_t slash = rest.find('/');
                t = t->Find(rest.substr(0, slash));
                rest =
                    slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            }
            if (!t) {
                m_reader.FailAt(at, Str("no object \"", it.key(), "\" in the nested template"));
                continue;
            }
            const Json& change = it.value();
            if (!change.is_object()) {
                m_reader.FailAt(at, "expected an object");
                continue;
            }
            for (auto k = change.begin(); k != change.end(); ++k)
                if (!IsOneOf(k.key(),
                             {"name", "tag", "layer", "active", "transform", "components"}))
                    m_reader.FailAt(at + "/" + PointerSegment(k.key()), "unknown key");
            GameObject& go = t->GetGameObject();
            if (change.contains("name") && change["name"].is_string())
                go.SetName(change["name"].get<std::string>());
            ApplyObjectKeys(go, change, at);
            if (change.contains("components"))
                OverrideComponents(go, change["components"], at + "/components");
        }
    }

    void OverrideComponents(GameObject& go, const Json& comps, const std::string& path) {
        if (!comps.is_object())
            return m_reader.FailAt(path, "expected an object of \"Type\": fields");
        for (auto it = comps.begin(); it != comps.end(); ++it) {
            const std::string at = path + "/" + PointerSegment(it.key());
            std::string typeName = it.key();
            int index = 0;
            if (size_t hash = typeName.find('#'); hash != std::string::npos) {
                index = std::atoi(typeName.c_str() + hash + 1);
                typeName.resize(hash);
            }
            const TypeInfo* type = TypeRegistry::Global().Find(typeName);
            Component* target = nullptr;
            if (type) {
                int seen = 0;
                for (const auto& c : go.Components())
                    if (c->IsA(*type) && seen++ == index) target = c.get();
            }
            if (!target) {
                m_reader.FailAt(at, Str("'", go.GetName(), "' has no component ", it.key()));
                continue;
            }
            if (!it.value().is_object()) {
                m_reader.FailAt(at, "expected an object of fields");
                continue;
            }
            ReadComponentFields(*target, it.value(), at, {"enabled"});
            if (it.value().contains("enabled") && it.value()["enabled"].is_boolean())
                target->SetEnabled(it.value()["enabled"].get<bool>());
        }
    }

    World& m_world;
    ContentReader m_reader;
    const ContentLibrary* m_library;
    std::vector<const Template*> m_stack;
};

} // namespace

void SetActiveContent(const ContentLibrary* library) {
    s_active = library;
}
const ContentLibrary* ActiveContent() {
    return s_active;
}

GameObject* Instantiate(World& world, const Template& t, Transform* parent,
                        std::vector<ContentError>* errorsOut) {
    std::vector<ContentError> errors;
    Builder builder(s_active, world, errors);
    GameObject* root = builder.Build(t, parent);
    if (root) builder.Reader().ResolvePending();
    if (!errors.empty()) {
        if (root) world.DestroyImmediate(*root);
        if (errorsOut)
            errorsOut->insert(errorsOut->end(), errors.begin(), errors.end());
        else
            for (const auto& e : errors)
                Log::Error(Str("content: ", e.ToString()));
        return nullptr;
    }
    world.FinishConstruction(*root);
    return root;
}

GameObject* Instantiate(World& world, const Template& t, glm::vec3 position, glm::quat rotation,
                        Transform* parent) {
    std::vector<ContentError> errors;
    Builder builder(s_active, world, errors);
    GameObject* root = builder.Build(t, parent);
    if (root) {
        builder.Reader().ResolvePending();
        root->GetTransform().SetPositionAndRotation(position, rotation);
    }
    if (!errors.empty()) {
        if (root) world.DestroyImmediate(*root);
        for (const auto& e : errors)
            Log::Error(Str("content: ", e.ToString()));
        return nullptr;
    }
    world.FinishConstruction(*root);
    return root;
}

GameObject* Instantiate(World& world, const TemplateRef& t, Transform* parent) {
    if (!t) {
        Log::Error("Instantiate: the template reference is empty");
        return nullptr;
    }
    return Instantiate(world, *t.Target, parent);
}

GameObject* Instantiate(World& world, const TemplateRef& t, glm::vec3 position, glm::quat rotation,
                        Transform* parent) {
    if (!t) {
        Log::Error("Instantiate: the template reference is empty");
        return nullptr;
    }
    return Instantiate(world, *t.Target, position, rotation, parent);
}

const std::string& TemplateName(const TemplateRef& t) {
    static const std::string none;
    return t ? t.Target->Name : none;
}

GameObject* LoadScene(World& world, const Template& scene) {
    world.UnloadScene();
    return Instantiate(world, scene);
}

namespace {

std::vector<std::pair<std::string, const TypeInfo*>>& TagRequirements() {
    static std::vector<std::pair<std::string, const TypeInfo*>> requirements;
    return requirements;
}

// Objects tagged for game code that then looks a component up from them must carry it.
void CheckTags(GameObject& root, const Template& t, std::vector<ContentError>& errors) {
    const auto& requirements = TagRequirements();
    if (requirements.empty()) return;
    std::vector<std::pair<GameObject*, std::string>> stack{{&root, std::string(root.GetName())}};
    while (!stack.empty()) {
        auto [go, path] = std::move(stack.back());
        stack.pop_back();
        for (const auto& [tag, type] : requirements)
            if (go->CompareTag(tag) && !go->GetComponent(*type))
                errors.push_back(
                    {t.File, "",
                     Str("object '", path, "' is tagged \"", tag, "\" but has no ", type->Name,
                         ", which the game needs on every \"", tag, "\"")});
        for (Transform* child : go->GetTransform().Children())
            stack.push_back(
                {&child->GetGameObject(), Str(path, "/", child->GetGameObject().GetName())});
    }
}

} // namespace

void RequireComponentForTag(const std::string& tag, const TypeInfo& type) {
    auto& requirements = TagRequirements();
    for (const auto& r : requirements)
        if (r.first == tag && r.second == &type) return;
    requirements.push_back({tag, &type});
}

// Used by ContentLibrary::Load to check a template without running anything.
bool CheckTemplate(const ContentLibrary& library, World& scratch, const Template& t,
                   std::vector<ContentError>& errors) {
    size_t before = errors.size();
    Builder builder(&library, scratch, errors);
    GameObject* root = builder.Build(t, nullptr);
    if (root) builder.Reader().ResolvePending();
    if (root && errors.size() == before) CheckTags(*root, t, errors);
    if (root) scratch.DestroyImmediate(*root);
    return errors.size() == before;
}

} // namespace ls
