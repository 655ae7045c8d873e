/*
 * Keeps typed preferences in a map in memory and mirrors them to a JSON file with one section per
 * type. The setters go through Put, which marks the store changed only when a value really
 * differs; Load replaces the whole map, and Save writes it all back through a temp file. Two flags
 * drive saving: m_dirty says the map holds changes that are not on disk, m_attemptPending that
 * something changed since the last attempt to save. A file with bad content is renamed aside
 * before anything is written in its place, and if that rename fails, saving stays blocked until
 * the next Load.
 */
#include "platform/prefs/preference_store.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/prefs/atomic_file.hpp"
#include "platform/prefs/prefs_system.hpp"
#include "platform/scene/log.hpp"
#include "platform/scene/world.hpp"

namespace ls {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// The shortest decimal that reads back as the same float, as a double: 0.1f is written "0.1",
// not 0.10000000149011612.
// Written with printf rather than std::to_chars: clang 14's library has no float to_chars.
double FloatForJson(float v) {
    if (!std::isfinite(v)) return v;
    char buf[32];
    // Tries 1, 2, 3... significant digits until the text reads back as v. 0.1f stops at one digit,
    // while a third needs eight (0.33333334). Nine digits are enough for any finite float, so the
    // loop is expected to return.
    for (int digits = 1; digits <= std::numeric_limits<float>::max_digits10; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(v));
        if (std::strtof(buf, nullptr) == v) return std::strtod(buf, nullptr);
    }
    return v;
}

// dump() throws on a string that is not valid UTF-8, so a trial dump serves as the check. Put and
// SetString refuse such text up front, because Save calls dump() with no handler around it.
bool IsValidUtf8(std::string_view text) {
    try {
        (void)Json(std::string(text)).dump();
        return true;
    } catch (const Json::exception&) {
        return false;
    }
}

std::string Describe(const Json& v) {
    switch (v.type()) {
    case Json::value_t::string:
        return "a string " + v.dump();
    case Json::value_t::boolean:
        return v.dump();
    case Json::value_t::null:
        return "null";
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return "a list";
    case Json::value_t::number_float:
        return "the number " + v.dump();
    // Signed and unsigned integers are separate types in the JSON library; both end up here.
    default:
        return "the integer " + v.dump();
    }
}

} // namespace

PreferenceStore& PreferenceStore::Current() {
    if (World* world = World::Current())
        if (PrefsSystem* system = world->GetSystem<PrefsSystem>()) return system->Store();
    // One store shared by every call that finds no PrefsSystem. While no file has been loaded into
    // it, Save writes nothing and still reports success.
    static PreferenceStore fallback;
    static bool warned = false;
    if (!warned) {
        warned = true;
        Log::Warning("prefs: the World has no PrefsSystem; preferences are kept in memory only");
    }
    return fallback;
}

// ---- values
// ----------------------------------------------------------------------------------------

const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

// None means the key is absent; a stored key has exactly one type.
PrefType PreferenceStore::TypeOf(std::string_view key) const {
    const Value* v = Find(key);
    if (!v) return PrefType::None;
    return std::holds_alternative<int>(*v)     ? PrefType::Int
           : std::holds_alternative<float>(*v) ? PrefType::Float
                                               : PrefType::String;
}

// Returns copies, in the map's sorted order, so the caller may delete keys while going through the
// list.
std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> out;
    for (const auto& [key, value] : m_values)
        out.push_back(key);
    return out;
}

// The getters do not convert between types: a key stored as the float 2.0 gives GetInt its
// default, just like a missing key.
int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* v = Find(key);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* v = Find(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = Find(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v)
                                                        : std::string(defaultValue);
}

void PreferenceStore::Put(std::string_view key, Value value) {
    if (!IsValidUtf8(key)) {
        Log::Error("prefs: a key that is not valid UTF-8 was not stored");
        return;
    }
    auto it = m_values.find(key);
    if (it != m_values.end()) {
        // Variants are equal only when both type and value match, so setting the same value again
        // causes no save, while replacing the int 1 with the float 1.0 changes the key's type and
        // does.
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        m_values.emplace(std::string(key), std::move(value));
    }
    m_dirty = m_attemptPending = true;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Put(key, value);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    // JSON has no notation for infinity or NaN, so such a value could not be read back as a
    // number.
    if (!std::isfinite(value)) {
        Log::Error(Str("prefs: \"", key, "\": ", value, " is not a finite number; not stored"));
        return;
    }
    Put(key, value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (!IsValidUtf8(value)) {
        Log::Error(Str("prefs: \"", key, "\": the text is not valid UTF-8; not stored"));
        return;
    }
    Put(key, std::string(value));
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = m_values.find(key);
    if (it == m_values.end()) return;
    m_values.erase(it);
    m_dirty = m_attemptPending = true;
}

void PreferenceStore::DeleteAll() {
    if (m_values.empty()) return;
    m_values.clear();
    m_dirty = m_attemptPending = true;
}

// ---- the file
// ------------------------------------------------------------------------------------------

// ---- loading, step by step
// -----------------------------------------------------------------------

namespace {

// What reading the file gave: its text, or why there is none to use at all.
struct PrefsFileRead {
    bool Missing = false; // a first run
    std::string Text;
    std::string Unusable; // set when the file as a whole cannot be used
};

PrefsFileRead ReadPrefsFile(const fs::path& file) {
    PrefsFileRead read;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) {
        read.Missing = true;
    } else if (!fs::is_regular_file(status)) {
        read.Unusable = "is not a regular file";
    } else {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // A file that cannot be opened leaves the stream failed without reaching its end. An empty
        // file passes here with empty text and is turned down later by the JSON parser.
        if (!in && !in.eof())
            read.Unusable = "cannot be read";
        else
            read.Text = text.str();
    }
    return read;
}

// The file's JSON when it has the store's shape (an object); otherwise why not.
bool ParsePrefsRoot(const std::string& text, Json& root, std::string& unusable) {
    // With exceptions switched off, bad JSON comes back as a discarded value, not as a throw.
    root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        unusable = "is not valid JSON (truncated or damaged)";
        return false;
    }
    if (!root.is_object()) {
        unusable =
            Str("expected an object of \"int\", \"float\" and \"string\", got ", Describe(root));
        return false;
    }
    return true;
}

using StoredValue = std::variant<int, float, std::string>;

// One entry of a section as the store keeps it; false with `problem` when it is out of type or
// range.
bool ReadPrefsEntry(const std::string& section, const Json& v, StoredValue& out,
                    std::string& problem) {
    if (section == "int") {
        // The range is checked on the JSON value before narrowing: 3000000000 is an integer but
        // lies above 2147483647, so it is reported instead of wrapping. 5.0 is refused too, since
        // JSON holds it as a floating-point number.
        if (v.is_number_integer() && v >= std::numeric_limits<int>::min() &&
            v <= std::numeric_limits<int>::max()) {
            out = v.get<int>();
            return true;
        }
        problem = Str("expected an integer, got ", Describe(v));
        return false;
    }
    if (section == "float") {
        const double d = v.is_number() ? v.get<double>() : 0;
        // Whole numbers such as 3 are accepted as floats. The limit comes before the cast because
        // a double like 1e39 does not fit in a float.
        if (v.is_number() && std::isfinite(d) &&
            std::abs(d) <= double(std::numeric_limits<float>::max())) {
            out = float(d);
            return true;
        }
        problem = Str("expected a number, got ", Describe(v));
        return false;
    }
    if (v.is_string()) {
        out = v.get<std::string>();
        return true;
    }
    problem = Str("expected a string, got ", Describe(v));
    return false;
}

// The good entries of every section into `values`; each bad one (or bad section) is a problem.
void ReadPrefsSections(const Json& root, std::map<std::string, StoredValue, std::less<>>& values,
                       std::vector<std::string>& problems) {
    for (const auto& [section, unused] : root.items())
        if (section != "int" && section != "float" && section != "string")
            problems.push_back(Str("/", section, ": unknown section"));
    // In this order, whatever order the file has, so a key found twice keeps the same value.
    for (const std::string section : {"int", "float", "string"}) {
        auto found = root.find(section);
        // A section that is absent is not a problem; it simply adds no entries.
        if (found == root.end()) continue;
        if (!found->is_object()) {
            problems.push_back(Str("/", section, ": expected an object, got ", Describe(*found)));
            continue;
        }
        for (const auto& [key, v] : found->items()) {
            const std::string where = Str("/", section, "/", key);
            StoredValue value;
            std::string problem;
            // A key has one type across the whole store. If "level" is under both "int" and
            // "float", the int is kept and the float is reported.
            if (values.count(key))
                problems.push_back(Str(where, ": the key is already stored under another type"));
            else if (!ReadPrefsEntry(section, v, value, problem))
                problems.push_back(Str(where, ": ", problem));
            else
                values.emplace(key, std::move(value));
        }
    }
}

std::string JoinProblems(const std::vector<std::string>& problems) {
    std::string list;
    for (const auto& p : problems)
        list += (list.empty() ? "" : "; ") + p;
    return list;
}

} // namespace

// Returns true for a clean load or a missing file, and false when anything had to be dropped, even
// though the good entries are then in use. State from an earlier Load is cleared first, including
// the block on saving.
bool PreferenceStore::Load(const fs::path& file) {
    m_file = file;
    m_keptAside.clear();
    m_values.clear();
    m_dirty = m_attemptPending = false;
    m_writeBlocked = false;

    const PrefsFileRead read = ReadPrefsFile(file);
    if (read.Missing) return true;
    Json root;
    std::string unusable = read.Unusable;
    // The result can be ignored because a failure always fills `unusable`, which the next test
    // reads.
    if (unusable.empty()) ParsePrefsRoot(read.Text, root, unusable);
    if (!unusable.empty()) {
        KeepAside(unusable, "; starting from empty preferences");
        return false;
    }
    std::vector<std::string> problems;
    ReadPrefsSections(root, m_values, problems);
    if (problems.empty()) return true;
    // A few bad entries: the good ones are kept, so one bad value never costs a player their
    // progress; the file as it was is kept aside, and the next save writes the good entries.
    const size_t kept = m_values.size();
    KeepAside(JoinProblems(problems),
              Str("; the bad entries are dropped, the other ", kept, " kept"));
    // The rename has left nothing under the original name, so the store counts as changed and the
    // next save puts the good entries there. When the rename failed, the old file is still in
    // place and must not be written over.
    if (!m_writeBlocked) m_dirty = m_attemptPending = true;
    return false;
}

// Needs m_file to be set already. Moves the file out of the way, or blocks saving when that fails,
// and logs the problems, the file's fate and the outcome in one message.
void PreferenceStore::KeepAside(const std::string& problems, const std::string& outcome) {
    std::string error;
    m_keptAside = KeepFileAside(m_file, "corrupt", error);
    std::string where;
    if (m_keptAside.empty()) {
        // Overwriting it would lose whatever it holds: keep playing, but never write over it.
        m_writeBlocked = true;
        where = Str("; ", error, "; preferences will not be saved this run");
    } else {
        where = Str("; kept as ", m_keptAside.filename().string());
    }
    Log::Error(Str("prefs: ", m_file.string(), ": ", problems, where, outcome));
}

bool PreferenceStore::Save() {
    // Cleared before the outcome is known, so that after a failure SaveIfChanged does not try
    // again until another value changes. m_dirty stays set in that case.
    m_attemptPending = false;
    // With no file there is nowhere to write, so the memory-only store counts as saved.
    if (m_file.empty()) {
        m_dirty = false;
        return true;
    }
    if (m_writeBlocked) return false;
    // All three sections are written even when empty. The section is what records the type, so an
    // int 3 and a float 3 come back as what they were.
    Json root = {{"int", Json::object()}, {"float", Json::object()}, {"string", Json::object()}};
    for (const auto& [key, value] : m_values) {
        if (auto* i = std::get_if<int>(&value))
            root["int"][key] = *i;
        else if (auto* f = std::get_if<float>(&value))
            root["float"][key] = FloatForJson(*f);
        else
            root["string"][key] = std::get<std::string>(value);
    }
    std::string error;
    if (!WriteFileAtomically(m_file, root.dump(2) + "\n", error)) {
        Log::Error(Str("prefs: not saved: ", error));
        return false;
    }
    m_dirty = false;
    return true;
}

bool PreferenceStore::SaveIfChanged() {
    // Nothing new to try: true when everything is on disk, false when the last attempt failed and
    // its changes are still unsaved.
    if (!m_attemptPending) return !m_dirty;
    return Save();
}

} // namespace ls
