#pragma once
// Content: the JSON files under content/ that a level designer authors, parsed once at start-up.
//
//   ContentLibrary        every template and asset definition of a content directory
//     Load(dir)           parse and validate all files; a file with an error is refused whole
//     LoadAssets(world)   create the asset objects in a World's AssetStore, refs resolved
//     FindTemplate(name)  a template by name (its file name without .json)
//   Instantiate(...)      build a template's objects in a World: Awake/OnEnable of the whole
//                         new hierarchy have run when it returns
//   LoadScene(...)        unload the World's scene (keeping kept-across-loads roots), then
//                         instantiate a scene template
//   DumpObject/DumpScene  write objects back in the content format (every reflected field)
//
// Errors name the file (relative to the content directory) and the JSON path:
//   levels/level_03.json: /children/4/components/1/Max_Speed: expected a number, got "fast"
//
// Template format: {"name", "tag", "layer", "active", "transform": {"position", "rotation" (Euler
// degrees), "scale"}, "components": [{"type": "T", <fields>}], "children": [...]}. A child may be
// {"template": "runner", ...} to nest another template: its own "name", "tag", "layer",
// "active", "transform" keys replace the nested root's, "overrides": {"path/in/nested": {"active",
// "tag", "layer", "transform", "components": {"Type" or "Type#n": {<fields>}}}} change its
// insides, and "components"/"children" add to its root. References: {"ref": "a/b", "type": "T"}
// by path from the template root ("" is the root; a leading "/" starts from the scene roots),
// {"asset": "Name"}, {"template": "name"}.
//
// Asset files (config/, materials/, sounds/ and any other folder but scenes/, templates/,
// levels/): {"type": "T", "name": "N", "fields": {...}} or {"assets": [ ... ]}. Every WAV in
// sounds/ is an AudioClip asset named after its file, when that type is registered.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/scene/scene.hpp"

namespace ls {

// Limits far above any real content (levels nest about 15 deep), so a hostile or broken file is
// refused with its place instead of exhausting the stack of the recursive loader.
inline constexpr size_t MaxContentDepth = 128;   // lists and objects inside each other, per file
inline constexpr size_t MaxTemplateNesting = 16; // templates nesting templates

// Parses one content file's text. False with `message` ("line 3: not valid JSON: ..." or
// "/children/0/children/...: nested more than 128 deep") and `path` (a JSON pointer, or "").
bool ParseContentJson(const std::string& text, nlohmann::json& out, std::string& path,
                      std::string& message);

// Game code that looks a component up from a tag ("car" -> its PathFollower) declares it here;
// content that tags an object without the component is refused when it is loaded.
void RequireComponentForTag(const std::string& tag, const TypeInfo& type);

struct ContentError {
    std::string File; // relative to the content directory
    std::string Path; // JSON pointer, "" for the whole file
    std::string Message;
    std::string ToString() const;
};

struct PreparedTemplate;

// A parsed template: immutable once loaded. `Prepared` is the form its first error-free build
// (the check at load, or the first Instantiate) left behind: later instantiations replay it.
struct Template {
    std::string Name;
    std::string File;
    // The parsed tree; read it through Json(). A template read from a file lets it go once it
    // is prepared (the tree is several times the size of the text), and a build that needs it
    // again (a replay that failed, to name the error) parses it again from Text.
    mutable nlohmann::json Root;
    std::string Text; // the file as it was read; empty for a template made in memory
    mutable std::shared_ptr<const PreparedTemplate> Prepared;

    const nlohmann::json& Json() const;
    // Lets the tree go when the template is prepared and its text is kept.
    void LetJsonGo() const;

private:
    friend class ContentLibrary;
    mutable bool m_jsonGone = false;
};

struct AssetDefinition {
    std::string File;
    std::string JsonPath; // where in the file
    const TypeInfo* Type = nullptr;
    std::string Name;
    nlohmann::json Fields;
};

class ContentLibrary {
public:
    // Parses and validates every file below `root`. Returns false when any file failed; the
    // files that passed stay usable. Types must be registered first.
    //
    // Checking the templates (each one built in a scratch World) is most of the time a load
    // takes. A caller that kept the Hash() of a folder that passed every check, with this same
    // program, passes it as `checkedBefore`: when the files hash the same, nothing in them can
    // fail, so the templates are not built (they are prepared at their first real build
    // instead). Files that do not parse and assets are still checked.
    bool Load(const std::filesystem::path& root, std::optional<uint64_t> checkedBefore = {});
    const std::vector<ContentError>& Errors() const { return m_errors; }
    const std::filesystem::path& Root() const { return m_root; }
    // A hash of what the checks read, taken by Load: every file's name below the root, the
    // bytes of each JSON file and the size of every other.
    uint64_t Hash() const { return m_hash; }
    // False when Load left the templates unchecked (see Load).
    bool TemplatesChecked() const { return m_templatesChecked; }

    // Adds parsed templates from memory (tests); `file` is used in error messages.
    bool AddTemplate(std::string name, nlohmann::json root, std::string file = "");
    bool AddAssets(const nlohmann::json& fileJson, std::string file);

    const Template* FindTemplate(std::string_view name) const;
    std::vector<const Template*> Templates() const;
    const std::vector<AssetDefinition>& AssetDefinitions() const { return m_assets; }

    // Creates every asset in `world`'s AssetStore. Returns false (and logs) on errors.
    bool LoadAssets(World& world);

private:
    friend class ContentReader;
    void Fail(const std::string& file, const std::string& path, std::string message);
    bool ParseFile(const std::string& file, const std::string& text, nlohmann::json& out);
    std::vector<Asset*> CreateAssets(World& world, std::vector<ContentError>& errors) const;
    std::vector<const Template*> NestedFirst() const; // each after the templates it nests

    std::filesystem::path m_root;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> m_templates;
    std::vector<AssetDefinition> m_assets;
    std::vector<ContentError> m_errors;
    uint64_t m_hash = 0;
    bool m_templatesChecked = false;
};

// The library instantiation and TemplateRef fields use: set once by the program (and by tests).
void SetActiveContent(const ContentLibrary* library);
const ContentLibrary* ActiveContent();

// Builds the template's objects under `parent` (or at the scene root). On an error nothing is
// left behind: the errors are logged (and returned when `errors` is given) and nullptr comes back.
GameObject* Instantiate(World& world, const Template& t, Transform* parent = nullptr,
                        std::vector<ContentError>* errors = nullptr);
GameObject* Instantiate(World& world, const Template& t, glm::vec3 position, glm::quat rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(World& world, const TemplateRef& t, Transform* parent = nullptr);
GameObject* Instantiate(World& world, const TemplateRef& t, glm::vec3 position, glm::quat rotation,
                        Transform* parent = nullptr);
const std::string& TemplateName(const TemplateRef& t);

GameObject* LoadScene(World& world, const Template& scene);

// Writes an object and its children in the content format. References to objects inside
// `context` are written relative to it, others from the scene roots ("/A/b").
nlohmann::json DumpObject(const GameObject& object, const GameObject* context = nullptr);
nlohmann::json DumpScene(const World& world);

} // namespace ls
