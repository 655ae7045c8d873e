/*
 * Turns the names and paths written in content JSON into live pointers, and gathers failures as
 * errors instead of stopping at the first. Asset and template names are looked up on the spot,
 * while DeferRef checks only the shape of an object reference and queues it with its callback;
 * ResolvePending later walks the paths and runs the callbacks. Errors and queued references copy
 * the reader's current file, path and root, so the caller must set these before reading a value.
 */
#include "platform/content/content_reader.hpp"
#include "platform/scene/world.hpp"

namespace ls {

// Works in one pass over the input, so the "~" of an escape just written is not escaped again:
// "~/" becomes "~0~1".
std::string PointerSegment(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// An empty Path is dropped along with its separator: "(content): message" when both are empty,
// "a.json: /name: message" when both are set.
std::string ContentError::ToString() const {
    std::string out = File.empty() ? std::string("(content)") : File;
    if (!Path.empty()) out += ": " + Path;
    return out + ": " + Message;
}

// Plain joining is enough because PushPath puts a slash before each segment: "/children/0"
// followed by "/Speed" gives "/children/0/Speed".
std::string ContentReader::CurrentPath() const {
    std::string out;
    for (const auto& s : m_path)
        out += s;
    return out;
}

void ContentReader::Fail(std::string message) {
    FailAt(CurrentPath(), std::move(message));
}

void ContentReader::FailAt(const std::string& path, std::string message) {
    m_errors.push_back({m_file, path, std::move(message)});
}

// The node must be an object holding "ref", since a const json lookup of a missing key is
// undefined. The type is kept by address and must outlive the queue.
void ContentReader::DeferRef(const nlohmann::json& node, const TypeInfo& wanted,
                             std::function<void(Object*)> assign) {
    if (!m_allowRefs)
        return Fail("object references are not allowed here (only assets and templates)");
    for (auto it = node.begin(); it != node.end(); ++it)
        if (it.key() != "ref" && it.key() != "type")
            return Fail(Str("unknown key \"", it.key(), "\" in a reference"));
    if (!node["ref"].is_string()) return Fail("expected the reference path as a string");
    if (node.contains("type") && !node["type"].is_string())
        return Fail("expected the reference type as a string");
    // The node, file, path and root are captured now because SetContext and PopPath will have
    // changed them by the time the reference is resolved.
    m_pending.push_back(
        {std::make_shared<const WrittenRef>(WrittenRef{node, m_file, CurrentPath()}), &wanted,
         std::move(assign), m_root});
}

Object* ContentReader::FindAsset(const nlohmann::json& node, const TypeInfo& wanted) {
    const auto& name = node["asset"];
    if (!name.is_string()) {
        Fail("expected the asset name as a string");
        return nullptr;
    }
    Asset* found = m_world.Assets().Find(name.get<std::string>(), wanted);
    if (!found) Fail(Str("unresolved asset \"", name.get<std::string>(), "\" (", wanted.Name, ")"));
    return found;
}

const Template* ContentReader::FindTemplate(const nlohmann::json& node) {
    const nlohmann::json* name = &node;
    // An object without "template" leaves name on the object itself, which then fails the string
    // test below.
    if (node.is_object() && node.contains("template")) name = &node["template"];
    if (!name->is_string()) {
        Fail("expected {\"template\": name} or a template name");
        return nullptr;
    }
    const Template* t = m_library ? m_library->FindTemplate(name->get<std::string>()) : nullptr;
    if (!t) Fail(Str("unresolved template \"", name->get<std::string>(), "\""));
    return t;
}

namespace {

// A leading "/" searches from the scene roots; other paths start at root, where ".." climbs and ""
// means root itself. From Axle, "../Door" goes to Axle's parent and then to its child Door.
GameObject* WalkPath(World& world, GameObject* root, const std::string& path) {
    if (!path.empty() && path[0] == '/') return world.FindByPath(std::string_view(path).substr(1));
    if (!root) return nullptr;
    Transform* t = &root->GetTransform();
    size_t start = 0;
    // The bound includes path.size() so that an empty path or a trailing slash yields one last
    // empty segment, which is skipped.
    while (t && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view seg = std::string_view(path).substr(
            start, slash == std::string::npos ? std::string::npos : slash - start);
        if (seg == "..")
            t = t->GetParent();
        else if (!seg.empty() && seg != ".")
            t = t->Find(seg);
        // Must come before the step below: npos + 1 wraps to 0 and would start the path again.
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return t ? &t->GetGameObject() : nullptr;
}

} // namespace

bool ContentReader::ResolvePending(std::vector<Object*>* resolved) {
    bool ok = true;
    // Sized up front so that a failed entry keeps its nullptr and later targets stay at their own
    // index.
    if (resolved) resolved->assign(m_pending.size(), nullptr);
    for (size_t i = 0; i < m_pending.size(); ++i) {
        PendingRef& p = m_pending[i];
        const WrittenRef& written = *p.Written;
        const std::string& path = written.Node["ref"].get_ref<const std::string&>();
        GameObject* go = WalkPath(m_world, p.ContextRoot, path);
        auto fail = [&](std::string message) {
            m_errors.push_back({written.File, written.Path, std::move(message)});
            ok = false;
        };
        if (!go) {
            fail(Str("unresolved reference \"", path, "\": no object there"));
            continue;
        }
        const TypeInfo* type = p.Wanted;
        if (written.Node.contains("type")) {
            const std::string& typeName = written.Node["type"].get_ref<const std::string&>();
            if (typeName == "GameObject")
                type = &GameObject::StaticType();
            else if (typeName == "Transform")
                type = &Transform::StaticType();
            else
                type = TypeRegistry::Global().Find(typeName);
            if (!type) {
                fail(Str("unknown type \"", typeName, "\" in reference \"", path, "\""));
                continue;
            }
            // A written type may only narrow the wanted one, as the callback relies on getting a
            // target of the wanted type.
            if (!type->IsA(*p.Wanted)) {
                fail(Str("reference \"", path, "\" names a ", typeName, " where a ", p.Wanted->Name,
                         " is wanted"));
                continue;
            }
        }
        Object* target = nullptr;
        if (type == &GameObject::StaticType())
            target = go;
        else
            target = go->GetComponent(*type);
        if (!target) {
            fail(Str("unresolved reference \"", path, "\": '", go->GetName(), "' has no ",
                     type->Name));
            continue;
        }
        // Runs only for a target that was found; a failed reference never reaches its callback.
        p.Assign(target);
        if (resolved) (*resolved)[i] = target;
    }
    // Failed entries are dropped too, so a second call does not report them again.
    m_pending.clear();
    return ok;
}

} // namespace ls
