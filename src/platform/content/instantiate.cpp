#include <algorithm>

#include "platform/content/content.hpp"
#include "platform/content/content_reader.hpp"
#include "platform/scene/world.hpp"

namespace ls {

// A template as the steps its build took, recorded the first time it was built from its JSON
// without an error. Instantiating it again replays the steps: no key is looked up, no JSON path
// written, no template or type found by name, and references inside the new objects are known
// by position instead of walked by name. Field values are still read by their codecs, from
// copies of the values as written, so that the template's own tree need not be kept.
struct PreparedTemplate {
    enum class Op : uint8_t {
        Create,   // Node: parent (-1: where it is instantiated), Index: the new node, Text: name;
                  // its Transform is the next component in creation order
        Name,     // Node, Text
        Tag,      // Node, Text
        Layer,    // Node, Index: the layer
        Active,   // Node, Flag
        Position, // Node, Vec (local)
        Rotation, // Node, Vec (local Euler degrees)
        Scale,    // Node, Vec (local)
        Add,      // Node, Type; the component is the next in creation order
        Field,    // Index: the component, Field, Value: into Values
        Enabled,  // Index: the component, Flag
        Nest,     // Node: parent, Index: its first node, Text: into Nested; its components
                  // follow in creation order
    };
    struct Step {
        Op Kind;
        bool Flag = false;
        int32_t Node = -1;
        int32_t Index = -1;
        int32_t Text = -1; // into Strings
        glm::vec3 Vec{0};
        const TypeInfo* Type = nullptr;
        const FieldInfo* Field = nullptr;
        int32_t Value = -1;
    };
    // An object reference, in the order the field reads defer them.
    struct Reference {
        int32_t Node = -1;    // the target's object; -1: resolved by its path at every build
        int32_t Ordinal = -1; // the target's index among that object's components; -1: the object
        // The reference as written, for one resolved by its path (from the scene roots, or up
        // out of the template) and for a template nested in another one being built:
        std::shared_ptr<const ContentReader::WrittenRef> Written;
        const TypeInfo* Wanted = nullptr;
        int32_t Context = -1; // the object its path starts from
    };
    const ContentLibrary* Library = nullptr; // the one nested templates were found in
    std::vector<const Template*> Uses;       // itself and every template nested in it
    size_t Depth = 0;                        // the longest chain of templates nested in it
    std::vector<Step> Steps;
    std::vector<std::string> Strings;
    std::vector<nlohmann::json> Values; // the field values as written
    // Prepared templates nested in this one, replayed in place (each template's steps are kept
    // once, however often it is nested).
    std::vector<std::shared_ptr<const PreparedTemplate>> Nested;
    // Every reference of the build, nested ones included, where the whole build resolved them.
    std::vector<Reference> References;
    int32_t Nodes = 0;
    int32_t Components = 0;
};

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
    // With `record`, every step of the build is written down there as well.
    Builder(const ContentLibrary* library, World& world, std::vector<ContentError>& errors,
            PreparedTemplate* record = nullptr)
        : m_world(world), m_reader(library, world, errors), m_library(library), m_rec(record) {
        if (m_rec) m_rec->Library = library;
    }

    ContentReader& Reader() { return m_reader; }

    // Resolves the deferred references; when recording, notes where each target lies.
    bool ResolveReferences() {
        if (!m_rec) return m_reader.ResolvePending();
        std::vector<ContentReader::PendingRef> pending = m_reader.Pending();
        std::vector<Object*> targets;
        const bool ok = m_reader.ResolvePending(&targets);
        for (size_t i = 0; i < pending.size(); ++i)
            m_rec->References.push_back(Locate(pending[i], targets[i]));
        return ok;
    }

    GameObject* Build(const Template& t, Transform* parent) {
        m_stack.push_back(&t);
        if (m_rec) {
            m_rec->Depth = std::max(m_rec->Depth, m_stack.size());
            Use(t);
        }
        m_reader.SetContext(t.File, nullptr);
        GameObject* root = BuildNode(t.Json(), parent, "");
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
        GameObject& go = Create(name, parent);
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
        GameObject* go = Splice(*t, parent);
        if (!go) go = Build(*t, parent);
        // ...and the outer node's keys in the outer file, refs from the outer root.
        m_reader.SetContext(outerFile, outerRoot ? outerRoot : go);
        if (!go) return nullptr;
        if (node.contains("name")) {
            if (node["name"].is_string())
                SetName(*go, node["name"].get<std::string>());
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
            if (node["tag"].is_string()) {
                go.SetTag(node["tag"].get<std::string>());
                Note({.Kind = Op::Tag, .Node = NodeOf(go), .Text = Text(node["tag"])});
            } else
                m_reader.FailAt(path + "/tag", "expected a string");
        }
        if (node.contains("layer")) {
            const Json& l = node["layer"];
            // Compared as the file's own integer: a huge one must not wrap into 0 to 31.
            if (l.is_number_integer() && l.get<long long>() >= 0 && l.get<long long>() <= 31) {
                go.SetLayer(int(l.get<long long>()));
                Note({.Kind = Op::Layer, .Node = NodeOf(go), .Index = int32_t(l.get<long long>())});
            } else
                m_reader.FailAt(path + "/layer",
                                "expected a whole number from 0 to 31, got " + detail::Describe(l));
        }
        if (node.contains("active")) {
            if (node["active"].is_boolean()) {
                go.SetActive(node["active"].get<bool>());
                Note({.Kind = Op::Active, .Flag = node["active"].get<bool>(), .Node = NodeOf(go)});
            } else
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
                m_reader.PushPointer(path + "/" + key + "/" + std::to_string(i));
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
        const int32_t node = m_rec ? NodeOf(t.GetGameObject()) : -1;
        if (vec3("position", v)) {
            t.SetLocalPosition(v);
            Note({.Kind = Op::Position, .Node = node, .Vec = v});
        }
        if (vec3("rotation", v)) {
            t.SetLocalEulerAngles(v);
            Note({.Kind = Op::Rotation, .Node = node, .Vec = v});
        }
        if (vec3("scale", v)) {
            t.SetLocalScale(v);
            Note({.Kind = Op::Scale, .Node = node, .Vec = v});
        }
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
            if (m_rec) {
                SetPlace(component, m_rec->Components++);
                Note({.Kind = Op::Add, .Node = NodeOf(go), .Type = type});
            }
            ReadComponentFields(component, c, at, {"type", "enabled"});
            if (c.contains("enabled")) {
                if (c["enabled"].is_boolean())
                    SetEnabled(component, c["enabled"].get<bool>());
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
            if (m_rec) {
                Note({.Kind = Op::Field,
                      .Index = ComponentOf(component),
                      .Field = field,
                      .Value = int32_t(m_rec->Values.size())});
                m_rec->Values.push_back(it.value());
            }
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
                SetName(go, change["name"].get<std::string>());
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
                SetEnabled(*target, it.value()["enabled"].get<bool>());
        }
    }

    // The build's changes to the World, written down when recording.
    using Op = PreparedTemplate::Op;
    void Note(PreparedTemplate::Step step) {
        if (m_rec) m_rec->Steps.push_back(step);
    }
    int32_t Text(const Json& string) {
        if (!m_rec) return -1;
        m_rec->Strings.push_back(string.get<std::string>());
        return int32_t(m_rec->Strings.size() - 1);
    }
    // Where each object and component of this build was recorded, by its slot among live
    // objects (-1: not made by this build).
    int32_t PlaceOf(const Object& o) const {
        const uint32_t slot = o.Handle().index;
        return slot < m_placeOf.size() ? m_placeOf[slot] : -1;
    }
    void SetPlace(const Object& o, int32_t place) {
        const uint32_t slot = o.Handle().index;
        if (slot >= m_placeOf.size())
            m_placeOf.resize(std::max<size_t>(slot + 1, 2 * m_placeOf.size()), -1);
        m_placeOf[slot] = place;
    }
    int32_t NodeOf(const GameObject& go) const { return PlaceOf(go); }
    int32_t ComponentOf(const Component& c) const { return PlaceOf(c); }
    GameObject& Create(const std::string& name, Transform* parent) {
        GameObject& go = m_world.CreateUnderConstruction(name, parent);
        if (m_rec) {
            const int32_t node = m_rec->Nodes++;
            m_rec->Strings.push_back(name);
            Note({.Kind = Op::Create,
                  .Node = parent ? NodeOf(parent->GetGameObject()) : -1,
                  .Index = node,
                  .Text = int32_t(m_rec->Strings.size() - 1)});
            SetPlace(go, node);
            SetPlace(go.GetTransform(), m_rec->Components++);
        }
        return go;
    }
    void SetName(GameObject& go, std::string name) {
        if (m_rec) {
            m_rec->Strings.push_back(name);
            Note(
                {.Kind = Op::Name, .Node = NodeOf(go), .Text = int32_t(m_rec->Strings.size() - 1)});
        }
        go.SetName(std::move(name));
    }
    void SetEnabled(Component& c, bool enabled) {
        c.SetEnabled(enabled);
        if (m_rec) Note({.Kind = Op::Enabled, .Flag = enabled, .Index = ComponentOf(c)});
    }

    // Where a resolved reference points, as positions in the recorded build. A path from the
    // scene roots or one that climbs with ".." may lead elsewhere in another build: those keep
    // their path.
    PreparedTemplate::Reference Locate(const ContentReader::PendingRef& p, Object* target) const {
        PreparedTemplate::Reference out;
        const std::string& path = p.Written->Node["ref"].get_ref<const std::string&>();
        const bool byPath = (!path.empty() && path[0] == '/') || path.find("..") != path.npos ||
                            !p.ContextRoot || !target;
        if (!byPath) {
            auto* go = dynamic_cast<GameObject*>(target);
            if (!go) {
                auto* c = static_cast<Component*>(target);
                go = &c->GetGameObject();
                const auto& all = go->Components();
                for (size_t i = 0; i < all.size(); ++i)
                    if (all[i].get() == c) out.Ordinal = int32_t(i);
            }
            out.Node = NodeOf(*go);
        }
        out.Written = p.Written;
        out.Wanted = p.Wanted;
        out.Context = p.ContextRoot ? NodeOf(*p.ContextRoot) : -1;
        return out;
    }

    void Use(const Template& t) {
        if (std::find(m_rec->Uses.begin(), m_rec->Uses.end(), &t) == m_rec->Uses.end())
            m_rec->Uses.push_back(&t);
    }

    // A nested template that has been prepared is replayed into this build rather than built
    // from its JSON, when that cannot change the outcome: null (nothing made) otherwise, or when
    // a step fails here (an asset this World lacks), so that the JSON build names the error.
    GameObject* Splice(const Template& t, Transform* parent);

    World& m_world;
    ContentReader m_reader;
    const ContentLibrary* m_library;
    std::vector<const Template*> m_stack;
    PreparedTemplate* m_rec;
    std::vector<int32_t> m_placeOf;
};

// What a replay hands the field codecs (see Replay below).
class ReplayReader final : public FieldReader {
public:
    ReplayReader(const ContentLibrary* library, World& world)
        : m_library(library), m_world(world) {}
    bool Failed() const { return m_failed; }
    std::vector<std::function<void(Object*)>>& Deferred() { return m_deferred; }

    void Fail(std::string) override { m_failed = true; }
    void PushPath(std::string_view) override {}
    void PopPath() override {}
    void DeferRef(const nlohmann::json&, const TypeInfo&,
                  std::function<void(Object*)> assign) override {
        m_deferred.push_back(std::move(assign));
    }
    Object* FindAsset(const nlohmann::json& node, const TypeInfo& wanted) override {
        const nlohmann::json& name = node["asset"];
        Asset* found = name.is_string()
                           ? m_world.Assets().Find(name.get_ref<const std::string&>(), wanted)
                           : nullptr;
        if (!found) m_failed = true;
        return found;
    }
    const Template* FindTemplate(const nlohmann::json& node) override {
        const nlohmann::json* name = &node;
        if (node.is_object() && node.contains("template")) name = &node["template"];
        const Template* t = name->is_string() && m_library
                                ? m_library->FindTemplate(name->get_ref<const std::string&>())
                                : nullptr;
        if (!t) m_failed = true;
        return t;
    }

private:
    const ContentLibrary* m_library;
    World& m_world;
    std::vector<std::function<void(Object*)>> m_deferred;
    bool m_failed = false;
};

// Runs a prepared template's steps in `world` under `parent`, objects under construction.
// `nodes` and `components` receive what was made, in the order the steps made them; the
// deferred references are left in `reader`. False when a step failed.
// Runs a prepared template's steps in `world` under `parent`, objects under construction, its
// nodes from `nodes[base]` on; its components are appended to `components`.
void RunStepsAt(World& world, const PreparedTemplate& p, Transform* parent, ReplayReader& reader,
                std::vector<GameObject*>& nodes, std::vector<Component*>& components, size_t base) {
    using Op = PreparedTemplate::Op;
    const size_t first = components.size();
    auto node = [&](int32_t i) { return nodes[base + size_t(i)]; };
    for (const PreparedTemplate::Step& s : p.Steps) {
        switch (s.Kind) {
        case Op::Create: {
            Transform* under = s.Node < 0 ? parent : &node(s.Node)->GetTransform();
            GameObject& go = world.CreateUnderConstruction(p.Strings[size_t(s.Text)], under);
            nodes[base + size_t(s.Index)] = &go;
            components.push_back(&go.GetTransform());
            break;
        }
        case Op::Name:
            node(s.Node)->SetName(p.Strings[size_t(s.Text)]);
            break;
        case Op::Tag:
            node(s.Node)->SetTag(p.Strings[size_t(s.Text)]);
            break;
        case Op::Layer:
            node(s.Node)->SetLayer(s.Index);
            break;
        case Op::Active:
            node(s.Node)->SetActive(s.Flag);
            break;
        case Op::Position:
            node(s.Node)->GetTransform().SetLocalPosition(s.Vec);
            break;
        case Op::Rotation:
            node(s.Node)->GetTransform().SetLocalEulerAngles(s.Vec);
            break;
        case Op::Scale:
            node(s.Node)->GetTransform().SetLocalScale(s.Vec);
            break;
        case Op::Add:
            components.push_back(&node(s.Node)->AddComponent(*s.Type));
            break;
        case Op::Field: {
            Component* c = components[first + size_t(s.Index)];
            s.Field->Codec->Read(p.Values[size_t(s.Value)],
                                 s.Field->Address(static_cast<Object*>(c)), reader);
            break;
        }
        case Op::Enabled:
            components[first + size_t(s.Index)]->SetEnabled(s.Flag);
            break;
        case Op::Nest: {
            Transform* under = s.Node < 0 ? parent : &node(s.Node)->GetTransform();
            RunStepsAt(world, *p.Nested[size_t(s.Text)], under, reader, nodes, components,
                       base + size_t(s.Index));
            break;
        }
        }
    }
}

// The same for a whole build: `nodes` and `components` receive what was made, in the order the
// steps made them; the deferred references are left in `reader`. False when a step failed.
bool RunSteps(World& world, const PreparedTemplate& p, Transform* parent, ReplayReader& reader,
              std::vector<GameObject*>& nodes, std::vector<Component*>& components) {
    nodes.assign(size_t(p.Nodes), nullptr);
    components.clear();
    components.reserve(size_t(p.Components));
    RunStepsAt(world, p, parent, reader, nodes, components, 0);
    return !nodes.empty() && !reader.Failed() && reader.Deferred().size() == p.References.size();
}

GameObject* Builder::Splice(const Template& t, Transform* parent) {
    const PreparedTemplate* p = t.Prepared.get();
    if (!p || p->Library != m_library) return nullptr;
    // The JSON build would meet a template already being built, or nest too deep: it says so.
    for (const Template* used : p->Uses)
        if (std::find(m_stack.begin(), m_stack.end(), used) != m_stack.end()) return nullptr;
    if (m_stack.size() + p->Depth > MaxTemplateNesting) return nullptr;

    ReplayReader reader(m_library, m_world);
    std::vector<GameObject*> nodes;
    std::vector<Component*> components;
    if (!RunSteps(m_world, *p, parent, reader, nodes, components)) {
        if (!nodes.empty() && nodes[0]) m_world.DestroyImmediate(*nodes[0]);
        return nullptr;
    }
    // Its references resolve with the rest of this build, by path as written, from where they
    // started: this build's changes to the nested objects count, as they do for a JSON build.
    auto& deferred = reader.Deferred();
    for (size_t i = 0; i < deferred.size(); ++i) {
        const PreparedTemplate::Reference& r = p->References[i];
        m_reader.AddPending({r.Written, r.Wanted, std::move(deferred[i]),
                             r.Context < 0 ? nullptr : nodes[size_t(r.Context)]});
    }
    if (m_rec) {
        const int32_t nodeBase = m_rec->Nodes, componentBase = m_rec->Components;
        const int32_t parentNode = parent ? NodeOf(parent->GetGameObject()) : -1;
        m_rec->Nested.push_back(t.Prepared);
        Note({.Kind = Op::Nest,
              .Node = parentNode,
              .Index = nodeBase,
              .Text = int32_t(m_rec->Nested.size() - 1)});
        for (size_t i = 0; i < nodes.size(); ++i)
            SetPlace(*nodes[i], nodeBase + int32_t(i));
        for (size_t i = 0; i < components.size(); ++i)
            SetPlace(*components[i], componentBase + int32_t(i));
        m_rec->Nodes += p->Nodes;
        m_rec->Components += p->Components;
        m_rec->Depth = std::max(m_rec->Depth, m_stack.size() + p->Depth);
        for (const Template* used : p->Uses)
            Use(*used);
    }
    return nodes[0];
}

} // namespace

void SetActiveContent(const ContentLibrary* library) {
    s_active = library;
}
const ContentLibrary* ActiveContent() {
    return s_active;
}

namespace {

// Builds a prepared template's objects under construction. Null when a step failed, with
// nothing left behind.
GameObject* Replay(World& world, const PreparedTemplate& p, Transform* parent) {
    ReplayReader reader(p.Library, world);
    std::vector<GameObject*> nodes;
    std::vector<Component*> components;
    bool ok = RunSteps(world, p, parent, reader, nodes, components);
    if (ok) {
        auto& deferred = reader.Deferred();
        std::vector<ContentError> errors;
        ContentReader byPath(p.Library, world, errors);
        for (size_t i = 0; i < deferred.size(); ++i) {
            const PreparedTemplate::Reference& r = p.References[i];
            if (r.Node >= 0) {
                GameObject* go = nodes[size_t(r.Node)];
                deferred[i](r.Ordinal < 0 ? static_cast<Object*>(go)
                                          : go->Components()[size_t(r.Ordinal)].get());
            } else {
                byPath.AddPending({r.Written, r.Wanted, std::move(deferred[i]),
                                   r.Context < 0 ? nullptr : nodes[size_t(r.Context)]});
            }
        }
        ok = byPath.ResolvePending();
    }
    if (!ok) {
        if (!nodes.empty() && nodes[0]) world.DestroyImmediate(*nodes[0]);
        return nullptr;
    }
    return nodes[0];
}

// The template's objects under construction, references resolved: replayed when it has been
// prepared with the same library, else built from its JSON (and prepared, if that went well).
GameObject* Construct(World& world, const Template& t, Transform* parent,
                      std::vector<ContentError>& errors) {
    if (t.Prepared && t.Prepared->Library == s_active)
        if (GameObject* root = Replay(world, *t.Prepared, parent)) return root;
    auto prepared = std::make_shared<PreparedTemplate>();
    Builder builder(s_active, world, errors, prepared.get());
    GameObject* root = builder.Build(t, parent);
    if (root) builder.ResolveReferences();
    if (root && errors.empty() && !t.Prepared) {
        t.Prepared = std::move(prepared);
        t.LetJsonGo();
    }
    return root;
}

} // namespace

GameObject* Instantiate(World& world, const Template& t, Transform* parent,
                        std::vector<ContentError>* errorsOut) {
    std::vector<ContentError> errors;
    GameObject* root = Construct(world, t, parent, errors);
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
    GameObject* root = Construct(world, t, parent, errors);
    if (root) root->GetTransform().SetPositionAndRotation(position, rotation);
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
    // Named from the template's root, only when there is something to tell.
    auto pathOf = [&](const GameObject& go) {
        std::string path(go.GetName());
        for (const GameObject* o = &go; o != &root;) {
            o = &o->GetTransform().GetParent()->GetGameObject();
            path = Str(o->GetName(), "/", path);
        }
        return path;
    };
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        for (const auto& [tag, type] : requirements)
            if (go->CompareTag(tag) && !go->GetComponent(*type))
                errors.push_back(
                    {t.File, "",
                     Str("object '", pathOf(*go), "' is tagged \"", tag, "\" but has no ",
                         type->Name, ", which the game needs on every \"", tag, "\"")});
        for (Transform* child : go->GetTransform().Children())
            stack.push_back(&child->GetGameObject());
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
    auto prepared = std::make_shared<PreparedTemplate>();
    Builder builder(&library, scratch, errors, prepared.get());
    GameObject* root = builder.Build(t, nullptr);
    if (root) builder.ResolveReferences();
    if (root && errors.size() == before) CheckTags(*root, t, errors);
    if (root) scratch.DestroyImmediate(*root);
    if (errors.size() != before) return false;
    t.Prepared = std::move(prepared);
    return true;
}

} // namespace ls
