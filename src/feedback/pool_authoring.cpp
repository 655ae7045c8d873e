#include "feedback/pool_authoring.hpp"

#include <cmath>
#include <map>

#include "feedback/json_text.hpp"
#include "feedback/pool_manager.hpp"
#include "platform/audio/audio_device.hpp"
#include "platform/register/install.hpp"

namespace PoolAuthoring {

namespace {

using OrderedJson = nlohmann::ordered_json;

// Where the pool manager's object sits in the scene file.
struct PoolNode {
    std::vector<std::string> Pointer;      // JSON path tokens: "children", "4", ...
    std::vector<const OrderedJson*> Chain; // the scene root down to the pool object itself
};

std::string PointerText(const std::vector<std::string>& tokens) {
    std::string out;
    for (const auto& t : tokens)
        out += "/" + t;
    return out.empty() ? "/" : out;
}

bool HasPoolManager(const OrderedJson& node) {
    if (!node.contains("components") || !node["components"].is_array()) return false;
    for (const auto& c : node["components"])
        if (c.is_object() && c.value("type", "") == "PoolManager") return true;
    return false;
}

void FindPoolNodes(const OrderedJson& node, std::vector<std::string>& pointer,
                   std::vector<const OrderedJson*>& chain, std::vector<PoolNode>& found) {
    chain.push_back(&node);
    if (HasPoolManager(node)) found.push_back({pointer, chain});
    if (node.contains("children") && node["children"].is_array()) {
        const auto& children = node["children"];
        for (size_t i = 0; i < children.size(); ++i) {
            if (!children[i].is_object()) continue;
            pointer.push_back("children");
            pointer.push_back(std::to_string(i));
            FindPoolNodes(children[i], pointer, chain, found);
            pointer.resize(pointer.size() - 2);
        }
    }
    chain.pop_back();
}

bool LocatePool(const OrderedJson& scene, std::string_view file, PoolNode& out,
                std::string& error) {
    std::vector<PoolNode> found;
    std::vector<std::string> pointer;
    std::vector<const OrderedJson*> chain;
    FindPoolNodes(scene, pointer, chain, found);
    if (found.empty()) {
        error = std::string(file) + ": no object has a PoolManager component";
        return false;
    }
    if (found.size() > 1) {
        error = std::string(file) + ": " + std::to_string(found.size()) +
                " objects have a PoolManager component (" + PointerText(found[0].Pointer) + ", " +
                PointerText(found[1].Pointer) + "); keep one";
        return false;
    }
    if (found[0].Chain.back()->contains("template")) {
        error = std::string(file) + ": " + PointerText(found[0].Pointer) +
                ": the PoolManager is added to a nested template; give it an object of its own";
        return false;
    }
    out = found[0];
    return true;
}

// Parses a scene file and finds its one pool; `pool` points into `scene`, which must outlive it.
bool ReadPool(const std::string& text, std::string_view file, OrderedJson& scene, PoolNode& pool,
              std::string& error) {
    try {
        scene = OrderedJson::parse(text);
    } catch (const OrderedJson::parse_error& e) {
        error = std::string(file) + ": " + e.what();
        return false;
    }
    return LocatePool(scene, file, pool, error);
}

// The pool object with just its ancestors' names and placements around it, so references
// written from the scene root resolve as they do in the game.
nlohmann::json ChainTemplate(const PoolNode& pool) {
    nlohmann::json inner = nlohmann::json::parse(pool.Chain.back()->dump());
    for (size_t i = pool.Chain.size() - 1; i-- > 0;) {
        const OrderedJson& ancestor = *pool.Chain[i];
        nlohmann::json wrapper;
        if (ancestor.contains("name"))
            wrapper["name"] = nlohmann::json::parse(ancestor["name"].dump());
        if (ancestor.contains("transform"))
            wrapper["transform"] = nlohmann::json::parse(ancestor["transform"].dump());
        if (ancestor.contains("active"))
            wrapper["active"] = nlohmann::json::parse(ancestor["active"].dump());
        wrapper["children"] = nlohmann::json::array({std::move(inner)});
        inner = std::move(wrapper);
    }
    return inner;
}

// The path by which the scene's references name the pool object ("" when it is the root).
std::string PoolRefPath(const PoolNode& pool) {
    std::string path;
    for (size_t i = 1; i < pool.Chain.size(); ++i) {
        if (!path.empty()) path += "/";
        path += pool.Chain[i]->value("name", "GameObject");
    }
    return path;
}

// A scratch World that holds the pool while it is worked on; it leaves the program's current
// World and active content as it found them.
class ScratchWorld {
public:
    explicit ScratchWorld(ls::ContentLibrary& library)
        : m_previousWorld(ls::World::Current()), m_previousContent(ls::ActiveContent()) {
        m_world.MakeCurrent();
        ls::SetActiveContent(&library);
        ls::PlatformSetup setup;
        setup.GatherRender = false;
        ls::InstallPlatformSystems(m_world, std::move(setup));
        library.LoadAssets(m_world);
    }
    ~ScratchWorld() {
        ls::SetActiveContent(m_previousContent);
        if (m_previousWorld) m_previousWorld->MakeCurrent();
    }
    ls::World& World() { return m_world; }

private:
    ls::World* m_previousWorld;
    const ls::ContentLibrary* m_previousContent;
    ls::World m_world;
};

// Builds the pool in `world`; errors name the scene file and the place in it.
PoolManager* BuildPool(ls::World& world, std::string_view file, const PoolNode& pool,
                       std::string& error) {
    ls::Template chain;
    chain.Name = "pool authoring";
    chain.File = std::string(file);
    chain.Root = ChainTemplate(pool);
    std::vector<ls::ContentError> errors;
    if (!ls::Instantiate(world, chain, nullptr, &errors)) {
        // Paths inside the scratch chain start with one "/children/0" per ancestor.
        std::string chainPrefix;
        for (size_t i = 1; i < pool.Chain.size(); ++i)
            chainPrefix += "/children/0";
        const std::string filePrefix = pool.Pointer.empty() ? "" : PointerText(pool.Pointer);
        error.clear();
        for (auto e : errors) {
            if (e.File == file && e.Path.rfind(chainPrefix, 0) == 0)
                e.Path = filePrefix + e.Path.substr(chainPrefix.size());
            error += (error.empty() ? "" : "\n") + e.ToString();
        }
        if (error.empty()) error = std::string(file) + ": the pool's object could not be built";
        return nullptr;
    }
    for (ls::GameObject* root : world.Roots())
        if (auto* manager = root->GetComponentInChildren<PoolManager>(true)) return manager;
    error = std::string(file) + ": the PoolManager did not come up";
    return nullptr;
}

// Numbers as a designer would write them: whole numbers without ".0", no float noise.
OrderedJson Number(float value) {
    double rounded = std::round(double(value) * 1e4) / 1e4;
    if (rounded == 0) rounded = 0; // no "-0"
    if (std::fabs(rounded - std::round(rounded)) < 1e-9) return int64_t(std::llround(rounded));
    return rounded;
}
OrderedJson Vec(glm::vec3 v) {
    return OrderedJson::array({Number(v.x), Number(v.y), Number(v.z)});
}

glm::vec3 TemplateVec(const ls::Template& t, const char* key, glm::vec3 fallback) {
    const auto& root = t.Json();
    if (!root.contains("transform") || !root["transform"].contains(key)) return fallback;
    const auto& v = root["transform"][key];
    if (!v.is_array() || v.size() != 3) return fallback;
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// A copy as a nested template: its name, its idle state and its place under the holder. The
// template's own rotation and scale are written only where the copy differs from them.
OrderedJson CopyNode(const ls::GameObject& copy, const ls::TemplateRef& prefab) {
    OrderedJson node;
    node["template"] = ls::TemplateName(prefab);
    node["name"] = std::string(copy.GetName());
    node["active"] = copy.ActiveSelf();
    const ls::Transform& t = copy.GetTransform();
    OrderedJson transform;
    transform["position"] = Vec(t.GetLocalPosition());
    const glm::quat authored =
        ls::EulerToQuat(TemplateVec(*prefab.Target, "rotation", glm::vec3(0)));
    if (std::fabs(glm::dot(authored, t.GetLocalRotation())) < 1 - 1e-6f)
        transform["rotation"] = Vec(t.GetLocalEulerAngles());
    const glm::vec3 scale = TemplateVec(*prefab.Target, "scale", glm::vec3(1));
    if (glm::length(scale - t.GetLocalScale()) > 1e-5f) transform["scale"] = Vec(t.GetLocalScale());
    node["transform"] = std::move(transform);
    return node;
}

OrderedJson HolderNode(const Holders& holder, const ls::TemplateRef& prefab,
                       const std::string& refPath) {
    OrderedJson node;
    node["name"] = std::string(holder.GetGameObject().GetName());
    node["components"] = OrderedJson::array({OrderedJson{
        {"type", "Holders"}, {"Key", ToString(holder.Key)}, {"Holder", {{"ref", refPath}}}}});
    OrderedJson children = OrderedJson::array();
    for (const ls::Transform* child : holder.GetTransform().Children())
        children.push_back(CopyNode(child->GetGameObject(), prefab));
    if (!children.empty()) node["children"] = std::move(children);
    return node;
}

// Two holders of one kind would share one name, and the saved references could not tell them
// apart: the second holder would be lost on the next load.
bool CheckKeysUnique(const PoolManager& pool, std::string_view file, const std::string& where,
                     std::string& error) {
    std::map<ePoolType, size_t> seen;
    for (size_t i = 0; i < pool.Items.size(); ++i) {
        auto [it, fresh] = seen.emplace(pool.Items[i].Key, i);
        if (fresh) continue;
        error = std::string(file) + ": " + where + "/Items: entries " + std::to_string(it->second) +
                " and " + std::to_string(i) + " both have the key " + ToString(pool.Items[i].Key) +
                "; their holders would both be named \"" + ToString(pool.Items[i].Key) +
                " Holder\" and the scene could not tell them apart: give each kind one entry";
        return false;
    }
    return true;
}

std::string ComponentPointer(const PoolNode& pool) {
    const OrderedJson& node = *pool.Chain.back();
    const auto& comps = node["components"];
    for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].is_object() && comps[i].value("type", "") == "PoolManager")
            return (pool.Pointer.empty() ? "" : PointerText(pool.Pointer)) + "/components/" +
                   std::to_string(i);
    return PointerText(pool.Pointer);
}

// Saved references find a holder by name: an unlisted object of the same name (a holder left
// from a bake whose HoldersInfo was edited away) would take the new holder's place.
bool CheckNoUnlistedNamesakes(PoolManager& manager, std::string_view file, const PoolNode& pool,
                              std::string& error) {
    for (const HolderData& data : manager.HoldersInfo) {
        const std::string_view name = data.Holder->GetName();
        int same = 0;
        for (const ls::Transform* child : manager.GetTransform().Children())
            same += child->GetGameObject().GetName() == name;
        if (same > 1) {
            error = std::string(file) + ": " + PointerText(pool.Pointer) +
                    ": the pool object has a child \"" + std::string(name) +
                    "\" that HoldersInfo does not list; remove it, or list it " +
                    "in HoldersInfo so that baking replaces it";
            return false;
        }
    }
    return true;
}

// What the baked or cleared pool counts, for the summary line.
struct BakeCount {
    int Copies = 0;
    std::string Kinds; // "ChangePuff 4, LeftFoot 8"
};

// The pool object's node as the manager now stands: the children that survived (`before`, in
// the authored order) and one node per holder, with HoldersInfo pointing at them.
OrderedJson RebuiltPoolNode(PoolManager& manager, const PoolNode& pool,
                            const std::vector<ls::Ref<ls::GameObject>>& before, BakeCount& count) {
    const std::string poolPath = PoolRefPath(pool);
    OrderedJson node = *pool.Chain.back();
    OrderedJson children = OrderedJson::array();
    if (node.contains("children") && node["children"].is_array())
        for (size_t i = 0; i < node["children"].size() && i < before.size(); ++i)
            if (before[i]) children.push_back(node["children"][i]);

    OrderedJson holdersInfo = OrderedJson::array();
    for (size_t i = 0; i < manager.HoldersInfo.size(); ++i) {
        const HolderData& data = manager.HoldersInfo[i];
        if (!data.HolderScript) continue;
        const std::string name(data.Holder->GetName());
        const std::string refPath = poolPath.empty() ? name : poolPath + "/" + name;
        children.push_back(HolderNode(*data.HolderScript, manager.Items[i].Prefab, refPath));
        holdersInfo.push_back({{"HolderScript", {{"ref", refPath}, {"type", "Holders"}}},
                               {"Holder", {{"ref", refPath}}}});
        const int copies = int(data.HolderScript->GetTransform().Children().size());
        count.Copies += copies;
        count.Kinds += std::string(count.Kinds.empty() ? "" : ", ") +
                       ToString(data.HolderScript->Key) + " " + std::to_string(copies);
    }
    if (children.empty())
        node.erase("children");
    else
        node["children"] = std::move(children);
    for (auto& c : node["components"])
        if (c.is_object() && c.value("type", "") == "PoolManager") c["HoldersInfo"] = holdersInfo;
    return node;
}

// `text` with the pool object's node replaced by `node`, indented where the old one stood.
bool SpliceNode(const std::string& text, std::string_view file, const PoolNode& pool,
                const OrderedJson& node, std::string& newText, std::string& error) {
    JsonText::Span span;
    if (!JsonText::FindValueSpan(text, pool.Pointer, span, error)) {
        error = std::string(file) + ": " + error;
        return false;
    }
    const size_t lineStart = text.rfind('\n', span.Begin == 0 ? 0 : span.Begin - 1);
    const size_t lineBegin = lineStart == std::string::npos ? 0 : lineStart + 1;
    size_t indent = 0;
    while (lineBegin + indent < span.Begin && text[lineBegin + indent] == ' ')
        ++indent;
    newText = text.substr(0, span.Begin) +
              JsonText::FormatJson(node, indent, span.Begin - lineBegin) + text.substr(span.End);
    return true;
}

} // namespace

bool RewriteScene(ls::ContentLibrary& library, std::string_view file, const std::string& text,
                  Action action, std::string& newText, std::string& summary, std::string& error) {
    OrderedJson scene;
    PoolNode pool;
    if (!ReadPool(text, file, scene, pool, error)) return false;

    ScratchWorld scratch(library);
    PoolManager* manager = BuildPool(scratch.World(), file, pool, error);
    if (!manager) return false;
    if (action == Action::PreBake &&
        !CheckKeysUnique(*manager, file, ComponentPointer(pool), error))
        return false;

    // The object's own children as built, to tell which survive (holders not listed in
    // HoldersInfo are the designer's and stay).
    std::vector<ls::Ref<ls::GameObject>> before;
    for (ls::Transform* child : manager->GetTransform().Children())
        before.emplace_back(&child->GetGameObject());

    if (action == Action::PreBake)
        manager->PreBake();
    else
        manager->Clear();
    if (!CheckNoUnlistedNamesakes(*manager, file, pool, error)) return false;

    BakeCount count;
    const OrderedJson node = RebuiltPoolNode(*manager, pool, before, count);
    if (!SpliceNode(text, file, pool, node, newText, error)) return false;

    if (manager->HoldersInfo.empty())
        summary = "no holders";
    else
        summary = std::to_string(manager->HoldersInfo.size()) + " holder(s), " +
                  std::to_string(count.Copies) + " copies (" + count.Kinds + ")";
    return true;
}

bool TestKind(ls::ContentLibrary& library, std::string_view file, const std::string& text,
              ePoolType kind, std::string& report, std::string& error) {
    OrderedJson scene;
    PoolNode pool;
    if (!ReadPool(text, file, scene, pool, error)) return false;
    ScratchWorld scratch(library);
    ls::World& world = scratch.World();
    PoolManager* manager = BuildPool(world, file, pool, error);
    if (!manager) return false;

    const float dt = 1.0f / 60.0f;
    world.Step(dt); // the holders collect their copies before their first frame

    std::vector<ls::Ref<Holders>> holders;
    for (const HolderData& data : manager->HoldersInfo)
        if (data.HolderScript && data.HolderScript->Key == kind)
            holders.emplace_back(data.HolderScript);
    if (holders.empty()) {
        error = std::string(file) + ": the pool has no holder of " + ToString(kind) +
                " (run `lastseat pool prebake` after adding an Item for it)";
        return false;
    }
    auto counts = [&](const char* moment) {
        std::string line = std::string(moment) + ":";
        for (const auto& h : holders)
            line += " " + std::string(h->GetGameObject().GetName()) + " " +
                    std::to_string(h->AvailableItems.size()) + " idle, " +
                    std::to_string(h->PooledItems.size()) + " out;";
        line.back() = '\n';
        return line;
    };
    std::vector<size_t> idleBefore;
    for (const auto& h : holders)
        idleBefore.push_back(h->AvailableItems.size());

    report = "pool test " + std::string(ToString(kind)) + ", DequeueDelay " +
             OrderedJson(Number(manager->DequeueDelay)).dump() + " s\n";
    report += counts("before");
    holders.front()->Pooltest();
    report += counts("taken");
    const int frames = int(std::ceil(manager->DequeueDelay / dt)) + 2;
    for (int i = 0; i < frames; ++i)
        world.Step(dt);
    report += counts("after the delay");

    bool restored = true;
    for (size_t i = 0; i < holders.size(); ++i)
        restored = restored && holders[i]->PooledItems.empty() &&
                   holders[i]->AvailableItems.size() == idleBefore[i];
    report += restored ? "every copy came back\n" : "NOT every copy came back\n";
    return restored;
}

} // namespace PoolAuthoring
