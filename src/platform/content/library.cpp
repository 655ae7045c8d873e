/*
 * Loads a content folder into templates and asset definitions, and checks both by building them in
 * a scratch World. Load reads and hashes the files in sorted order, then parses them into
 * m_templates and m_assets. Assets are tried first, because templates are checked in a World that
 * already holds them, and whatever fails is dropped and the rest tried again. When the hash equals
 * the one passed in and no error came up, templates stay as text until Json() is called. Problems
 * collect in m_errors, which also decides Load's result.
 */
#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "platform/content/content.hpp"
#include "platform/content/content_reader.hpp"
#include "platform/scene/hash.hpp"
#include "platform/scene/world.hpp"

namespace ls {

bool CheckTemplate(const ContentLibrary& library, World& scratch, const Template& t,
                   std::vector<ContentError>& errors);

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Compares the top folder's name exactly, case included. Load hands JSON files under any other
// folder, or directly in the root, to AddAssets.
bool IsTemplateFolder(const std::string& first) {
    return first == "scenes" || first == "templates" || first == "levels";
}

// Restores the current World after a scratch World has been used for checks.
class ScratchWorld {
public:
    // m_previous is declared before m_world, so it is initialised first: the current World is
    // noted before the scratch one is constructed.
    ScratchWorld() : m_previous(World::Current()) {}
    ~ScratchWorld() {
        // The scratch World is destroyed before the previous one is made current, so its teardown
        // cannot undo that last step. With no World current beforehand, there is nothing to
        // restore.
        m_world.reset();
        if (m_previous) m_previous->MakeCurrent();
    }
    World& Get() { return *m_world; }

private:
    World* m_previous;
    std::unique_ptr<World> m_world = std::make_unique<World>();
};

} // namespace

void ContentLibrary::Fail(const std::string& file, const std::string& path, std::string message) {
    m_errors.push_back({file, path, std::move(message)});
}

namespace {

// Walks a file's structure before the real parse and stops at the first place nested deeper
// than MaxContentDepth, keeping the JSON pointer to it.
class DepthProbe final : public nlohmann::json_sax<Json> {
public:
    std::string TooDeepAt; // set when the limit was passed
    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    bool key(string_t& k) override {
        // Key events come only inside an object, so the stack has a level here. The key stays
        // until the next one replaces it and names the value being read.
        m_stack.back().Key = k;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false; // the real parse reports it
    }

private:
    // One open array or object. Index counts the values already finished in an array, which makes
    // it the index of the value now being read; Key plays that part for objects.
    struct Level {
        bool Array;
        size_t Index = 0;
        std::string Key;
    };
    bool Value() {
        if (!m_stack.empty() && m_stack.back().Array) ++m_stack.back().Index;
        return true;
    }
    bool Open(bool array) {
        // Refuses a container when MaxContentDepth others are already open around it. The path is
        // built from the levels around it: in {"a":[5,{"b":[ the 5 has raised Index to 1, so if
        // the last array is one too deep the path is "/a/1/b". Returning false stops the parse.
        if (m_stack.size() >= MaxContentDepth) {
            for (const Level& l : m_stack)
                TooDeepAt += "/" + (l.Array ? std::to_string(l.Index) : PointerSegment(l.Key));
            return false;
        }
        m_stack.push_back({array, 0, {}});
        return true;
    }
    bool Close() {
        // The level is popped first, so that Value() counts the closed container as one finished
        // element of its parent array. Open() does not count it, or it would count twice.
        m_stack.pop_back();
        return Value();
    }
    std::vector<Level> m_stack;
};

} // namespace

// On failure, message says why, and path is filled only when the nesting is too deep; a syntax
// error gives a line number in message instead. The depth probe runs first, so a text that is too
// deep is reported as such even if it is also broken further on. When parsing throws, out keeps
// its old value.
bool ParseContentJson(const std::string& text, Json& out, std::string& path, std::string& message) {
    path.clear();
    DepthProbe probe;
    Json::sax_parse(text, &probe);
    if (!probe.TooDeepAt.empty()) {
        path = probe.TooDeepAt;
        message = Str("nested more than ", MaxContentDepth, " deep");
        return false;
    }
    try {
        out = Json::parse(text);
    } catch (const Json::parse_error& e) {
        // nlohmann reports a byte offset; turn it into a line for people.
        size_t upto = std::min<size_t>(e.byte, text.size());
        int line = 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(upto), '\n'));
        std::string what = e.what();
        size_t detailAt = what.find("error while");
        if (detailAt != std::string::npos && detailAt >= 7) detailAt -= 7; // keep "syntax "
        message =
            Str("line ", line,
                ": not valid JSON: ", detailAt == std::string::npos ? what : what.substr(detailAt));
        return false;
    } catch (const Json::exception& e) {
        // Numbers beyond the range of a double ([1e400]) come here.
        std::string what = e.what();
        // Cuts off the library's bracketed exception id and keeps the text after it.
        size_t detailAt = what.find("] ");
        message = Str("not valid content JSON: ",
                      detailAt == std::string::npos ? what : what.substr(detailAt + 2));
        return false;
    }
    return true;
}

namespace {

// A file's bytes; false when it cannot be read.
bool ReadBytes(const fs::path& file, std::string& bytes) {
    // Binary mode keeps line endings as they are on disk, so the hash covers the real bytes. An
    // empty file counts as read and gives an empty string, which the JSON parser then refuses.
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) return false;
    bytes = text.str();
    return true;
}

} // namespace

bool ContentLibrary::ParseFile(const std::string& rel, const std::string& bytes, Json& out) {
    std::string path, message;
    if (!ParseContentJson(bytes, out, path, message)) {
        Fail(rel, path, message);
        return false;
    }
    return true;
}

bool ContentLibrary::AddTemplate(std::string name, Json root, std::string file) {
    // Names are file stems without their folder, so levels/a.json and scenes/a.json clash. The
    // first one added stays, and the later one is refused with an error naming the file that holds
    // the name.
    if (m_templates.count(name)) {
        Fail(file, "",
             Str("a template named \"", name, "\" exists already (", m_templates[name]->File, ")"));
        return false;
    }
    auto t = std::make_unique<Template>();
    t->Name = name;
    t->File = file.empty() ? name : file;
    t->Root = std::move(root);
    m_templates[name] = std::move(t);
    return true;
}

bool ContentLibrary::AddAssets(const Json& j, std::string file) {
    // Accepts a file with an "assets" list or a file that is itself one asset. The entries point
    // into j, so j must stay unchanged while they are used. The string is the JSON pointer put
    // before error paths, such as "/assets/2", or empty for a single asset.
    std::vector<std::pair<const Json*, std::string>> entries;
    if (j.is_object() && j.contains("assets")) {
        if (!j["assets"].is_array()) {
            Fail(file, "/assets", "expected a list of assets");
            return false;
        }
        for (size_t i = 0; i < j["assets"].size(); ++i)
            entries.push_back({&j["assets"][i], "/assets/" + std::to_string(i)});
    } else {
        entries.push_back({&j, ""});
    }
    std::vector<AssetDefinition> parsed;
    bool ok = true;
    for (const auto& entry : entries) {
        // Named copies, not a structured binding: clang 14 cannot capture those in a lambda.
        const Json* e = entry.first;
        const std::string& path = entry.second;
        // Records the error and lets the loop go on, so one pass reports problems in several
        // entries of the file.
        auto fail = [&](const std::string& where, std::string msg) {
            Fail(file, path + where, std::move(msg));
            ok = false;
        };
        if (!e->is_object()) {
            fail("", "expected an asset object {\"type\", \"name\", \"fields\"}");
            continue;
        }
        for (auto it = e->begin(); it != e->end(); ++it)
            if (it.key() != "type" && it.key() != "name" && it.key() != "fields" &&
                it.key() != "comment")
                fail("/" + PointerSegment(it.key()), "unknown key");
        // contains() must come first: on a const Json, operator[] with a missing key is undefined
        // behaviour.
        if (!e->contains("type") || !(*e)["type"].is_string()) {
            fail("/type", "expected the asset type as a string");
            continue;
        }
        const std::string typeName = (*e)["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Global().Find(typeName);
        // CreateAssets calls Create without a test and casts the result to Asset, so both
        // conditions must be settled here.
        if (!type || !type->IsAsset || !type->Create) {
            fail("/type", Str("unknown asset type \"", typeName, "\""));
            continue;
        }
        if (!e->contains("name") || !(*e)["name"].is_string()) {
            fail("/name", "expected the asset name as a string");
            continue;
        }
        // Missing "fields" means an empty object, so such an asset is created with no field set
        // from the file.
        Json fields = e->contains("fields") ? (*e)["fields"] : Json::object();
        if (!fields.is_object()) {
            fail("/fields", "expected an object of fields");
            continue;
        }
        parsed.push_back({file, path, type, (*e)["name"].get<std::string>(), std::move(fields)});
    }
    if (!ok) return false; // a file that fails is refused whole
    for (auto& a : parsed)
        m_assets.push_back(std::move(a));
    return true;
}

bool ContentLibrary::Load(const fs::path& root, std::optional<uint64_t> checkedBefore) {
    m_root = root;
    m_hash = kHashStart;
    m_templatesChecked = false;
    if (!fs::is_directory(root)) {
        Fail(root.string(), "", "is not a content directory");
        return false;
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory iteration has no fixed order. Sorting makes the hash repeatable and settles which
    // of two templates with the same name is kept.
    std::sort(files.begin(), files.end());

    // Every file is read and hashed first: when the hash says the content passed every check
    // before, templates are not even parsed until something builds them.
    struct Read {
        std::string Rel;
        bool Readable = true;
        std::string Bytes; // of a JSON file
    };
    std::vector<Read> reads(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        const fs::path& file = files[i];
        Read& r = reads[i];
        r.Rel = fs::relative(file, root).generic_string();
        m_hash = HashBytes(m_hash, r.Rel);
        // The zero byte marks where the path ends and the content begins, as a path cannot contain
        // one. The length is given because a plain "\0" would become an empty view.
        m_hash = HashBytes(m_hash, std::string_view("\0", 1));
        if (file.extension() != ".json") {
            std::error_code ec;
            // Files other than JSON count by path and size only; their bytes are not read. With
            // the error code, a failing file_size returns a value instead of throwing.
            m_hash = HashBytes(m_hash, std::to_string(fs::file_size(file, ec)));
        } else if ((r.Readable = ReadBytes(file, r.Bytes))) {
            m_hash = HashBytes(m_hash, r.Bytes);
        }
    }
    // An empty checkedBefore compares unequal to any hash, so without a known hash the full check
    // is done.
    const bool passedBefore = checkedBefore == m_hash;

    const TypeInfo* clipType = TypeRegistry::Global().Find("AudioClip");
    for (size_t i = 0; i < files.size(); ++i) {
        const fs::path& file = files[i];
        const std::string& relText = reads[i].Rel;
        // For "scenes/a/b.json" this is "scenes". A file directly in the root has no slash, so
        // first is its whole name and matches no folder.
        const std::string first = relText.substr(0, relText.find('/')); // its top folder
        if (file.extension() == ".wav" || file.extension() == ".ogg") {
            if (first == "sounds" && clipType) {
                // A sound file becomes an asset without any JSON: sounds/ui/click.wav gives the
                // name "click" and the File field "ui/click.wav".
                Json fields = {{"File", fs::relative(file, root / "sounds").generic_string()}};
                m_assets.push_back({relText, "", clipType, file.stem().string(), fields});
            }
            continue;
        }
        if (file.extension() != ".json") continue;
        if (!reads[i].Readable) {
            Fail(relText, "", "cannot be read");
            continue;
        }
        std::string& text = reads[i].Bytes;
        if (IsTemplateFolder(first) && passedBefore) {
            // It parsed before, with this program: it is parsed when first built.
            if (AddTemplate(file.stem().string(), nullptr, relText)) {
                Template& t = *m_templates[file.stem().string()];
                t.Text = std::move(text);
                // Marks Root as not parsed, so the first call to Json() builds it from Text.
                t.m_jsonGone = true;
            }
            continue;
        }
        Json j;
        if (!ParseFile(relText, text, j)) continue;
        if (IsTemplateFolder(first)) {
            if (AddTemplate(file.stem().string(), std::move(j), relText))
                m_templates[file.stem().string()]->Text = std::move(text);
        } else {
            AddAssets(j, relText);
        }
    }

    // Check the assets by making them in a scratch World; drop every asset of a file that fails
    // and check again, since other assets may have referred to the dropped ones.
    {
        ScratchWorld scratch;
        for (;;) {
            std::vector<ContentError> errors;
            World& w = scratch.Get();
            // Each round makes all remaining assets again, so those of the round before must go
            // first.
            w.Assets().Clear();
            CreateAssets(w, errors);
            if (errors.empty()) break;
            std::set<std::string> bad;
            for (auto& e : errors) {
                // CreateAssets sets each definition's File as the reader's context. Errors are
                // thus grouped by file, and one bad asset takes the others of its file with it.
                bad.insert(e.File);
                m_errors.push_back(e);
            }
            std::erase_if(m_assets,
                          [&](const AssetDefinition& d) { return bad.count(d.File) > 0; });
        }
    }

    // Check every template the same way, until no more fail.
    if (m_errors.empty() && passedBefore) return true;
    m_templatesChecked = true;
    {
        ScratchWorld scratch;
        LoadAssets(scratch.Get());
        for (bool again = true; again;) {
            again = false;
            // Nested templates first, so that checking a template replays the ones it nests;
            // the errors are told in the order of the templates' names all the same.
            std::map<std::string, std::vector<ContentError>> failed;
            for (const Template* t : NestedFirst()) {
                std::vector<ContentError> errors;
                if (!CheckTemplate(*this, scratch.Get(), *t, errors))
                    failed[t->Name] = std::move(errors);
            }
            // Failed templates are erased only after the loop above, since its list holds plain
            // pointers into m_templates. Erasing one can break another that nests it, hence the
            // next round.
            for (auto& [name, errors] : failed) {
                m_errors.insert(m_errors.end(), errors.begin(), errors.end());
                m_templates.erase(name);
            }
            again = !failed.empty();
        }
    }
    // Every template that passed is prepared: builds replay that, not the tree.
    for (const auto& [name, t] : m_templates)
        t->LetJsonGo();
    // The check built the biggest level whole; the game holds one level at a time.
    Object::ReleaseFreeMemory();
    return m_errors.empty();
}

// Depth-first walk that adds a template after those it nests: if A nests B and B nests C, the
// order is C, B, A. The pointers are borrowed and last only while the templates stay in the
// library.
std::vector<const Template*> ContentLibrary::NestedFirst() const {
    std::vector<const Template*> order;
    std::set<const Template*> seen;
    // Nodes nest as deep as MaxContentDepth allows, templates as deep as the library holds.
    std::function<void(const Json&)> nestedIn;
    std::function<void(const Template&)> visit = [&](const Template& t) {
        // Marking before descending lists a template once and ends cycles: if A nests B and B
        // nests A, the second visit to A returns at once and the order is B, A.
        if (!seen.insert(&t).second) return;
        nestedIn(t.Json());
        order.push_back(&t);
    };
    // Follows a node's "template" name and its "children". Unknown names and values of another
    // shape are passed over without an error.
    nestedIn = [&](const Json& node) {
        if (!node.is_object()) return;
        if (auto it = node.find("template"); it != node.end() && it->is_string())
            if (const Template* nested = FindTemplate(it->get_ref<const std::string&>()))
                visit(*nested);
        if (auto it = node.find("children"); it != node.end() && it->is_array())
            for (const Json& child : *it)
                nestedIn(child);
    };
    for (const auto& [name, t] : m_templates)
        visit(*t);
    return order;
}

// Gives the parsed tree, building it again from Text if it was let go. Though const, it may write
// Root, and LetJsonGo later empties what the returned reference points to, so don't keep the
// reference across that call.
const nlohmann::json& Template::Json() const {
    if (m_jsonGone) {
        // The same text parses as it did when it was loaded.
        std::string path, message;
        ParseContentJson(Text, Root, path, message);
        m_jsonGone = false;
    }
    return Root;
}

void Template::LetJsonGo() const {
    // The tree goes only if the template is Prepared and has Text to parse again. One added
    // through AddTemplate without Text would lose its content for good.
    if (!Prepared || Text.empty() || m_jsonGone) return;
    Root = nullptr;
    m_jsonGone = true;
}

// Returns null for an unknown name; the library keeps ownership of the template.
const Template* ContentLibrary::FindTemplate(std::string_view name) const {
    auto it = m_templates.find(name);
    return it == m_templates.end() ? nullptr : it->second.get();
}

std::vector<const Template*> ContentLibrary::Templates() const {
    std::vector<const Template*> out;
    for (const auto& [name, t] : m_templates)
        out.push_back(t.get());
    return out;
}

// The World owns the created assets, and the returned pointers are borrowed, in the order of
// m_assets. An asset whose fields give errors is still made and returned, so callers must look at
// errors.
std::vector<Asset*> ContentLibrary::CreateAssets(World& world,
                                                 std::vector<ContentError>& errors) const {
    // Make every asset first, so references between assets resolve whatever the file order.
    ContentReader reader(this, world, errors);
    reader.SetAllowObjectRefs(false);
    std::vector<Asset*> made;
    for (const auto& def : m_assets) {
        auto obj = def.Type->Create();
        auto* asset = static_cast<Asset*>(obj.release());
        asset->SetName(def.Name);
        made.push_back(&world.Assets().Add(std::unique_ptr<Asset>(asset)));
    }
    // The second pass pairs made[i] with m_assets[i], which holds because the first pass adds one
    // asset per definition without skipping any.
    for (size_t i = 0; i < m_assets.size(); ++i) {
        const auto& def = m_assets[i];
        reader.SetContext(def.File, nullptr);
        // Error paths then point into the source file: the third entry of a list gives
        // "/assets/2/fields".
        reader.PushPointer(def.JsonPath + "/fields");
        detail::ReadFieldObject(def.Fields, def.Type->AllFields(), static_cast<Object*>(made[i]),
                                reader, def.Type->Name);
        reader.PopPath();
    }
    return made;
}

// OnLoaded runs after the fields of all assets are read, so it can rely on other assets being
// filled in. It also runs for assets with errors; those are logged and make the result false.
bool ContentLibrary::LoadAssets(World& world) {
    std::vector<ContentError> errors;
    std::vector<Asset*> made = CreateAssets(world, errors);
    for (Asset* a : made)
        Guarded(a, "OnLoaded", [&] { a->OnLoaded(); });
    for (const auto& e : errors)
        Log::Error(Str("content: ", e.ToString()));
    return errors.empty();
}

} // namespace ls
