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
    for (int digits = 1; digits <= std::numeric_limits<float>::max_digits10; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, double(v));
        if (std::strtof(buf, nullptr) == v) return std::strtod(buf, nullptr);
    }
    return v;
}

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
    default:
        return "the integer " + v.dump();
    }
}

} // namespace

PreferenceStore& PreferenceStore::Current() {
    if (World* world = World::Current())
        if (PrefsSystem* system = world->GetSystem<PrefsSystem>()) return system->Store();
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

PrefType PreferenceStore::TypeOf(std::string_view key) const {
    const Value* v = Find(key);
    if (!v) return PrefType::None;
    return std::holds_alternative<int>(*v)     ? PrefType::Int
           : std::holds_alternative<float>(*v) ? PrefType::Float
                                               : PrefType::String;
}

std::vector<std::string> PreferenceStore::Keys() const {
    std::vector<std::string> out;
    for (const auto& [key, value] : m_values)
        out.push_back(key);
    return out;
}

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

bool PreferenceStore::Load(const fs::path& file) {
    m_file = file;
    m_keptAside.clear();
    m_values.clear();
    m_dirty = m_attemptPending = false;
    m_writeBlocked = false;

    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (!fs::exists(status)) return true; // a first run

    // Everything wrong with the file, each "where: what".
    std::vector<std::string> problems;
    bool unreadable = false; // nothing at all could be used
    Json root;
    if (!fs::is_regular_file(status)) {
        problems.push_back("is not a regular file");
        unreadable = true;
    } else {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        if (!in && !in.eof()) {
            problems.push_back("cannot be read");
            unreadable = true;
        } else {
            root = Json::parse(text.str(), nullptr, false);
            if (root.is_discarded()) {
                problems.push_back("is not valid JSON (truncated or damaged)");
                unreadable = true;
            } else if (!root.is_object()) {
                problems.push_back(
                    Str("expected an object of \"int\", \"float\" and \"string\", got ",
                        Describe(root)));
                unreadable = true;
            }
        }
    }

    if (!unreadable) {
        for (const auto& [section, values] : root.items())
            if (section != "int" && section != "float" && section != "string")
                problems.push_back(Str("/", section, ": unknown section"));
        // In this order, whatever order the file has, so a key found twice keeps the same value.
        for (const std::string section : {"int", "float", "string"}) {
            auto found = root.find(section);
            if (found == root.end()) continue;
            const Json& values = *found;
            if (!values.is_object()) {
                problems.push_back(
                    Str("/", section, ": expected an object, got ", Describe(values)));
                continue;
            }
            for (const auto& [key, v] : values.items()) {
                const std::string where = Str("/", section, "/", key);
                if (m_values.count(key)) {
                    problems.push_back(
                        Str(where, ": the key is already stored under another type"));
                    continue;
                }
                if (section == "int") {
                    if (v.is_number_integer() && v >= std::numeric_limits<int>::min() &&
                        v <= std::numeric_limits<int>::max())
                        m_values.emplace(key, v.get<int>());
                    else
                        problems.push_back(Str(where, ": expected an integer, got ", Describe(v)));
                } else if (section == "float") {
                    double d = v.is_number() ? v.get<double>() : 0;
                    if (v.is_number() && std::isfinite(d) &&
                        std::abs(d) <= double(std::numeric_limits<float>::max()))
                        m_values.emplace(key, float(d));
                    else
                        problems.push_back(Str(where, ": expected a number, got ", Describe(v)));
                } else {
                    if (v.is_string())
                        m_values.emplace(key, v.get<std::string>());
                    else
                        problems.push_back(Str(where, ": expected a string, got ", Describe(v)));
                }
            }
        }
    }
    if (problems.empty()) return true;

    std::string list;
    for (const auto& p : problems)
        list += (list.empty() ? "" : "; ") + p;
    std::string error;
    m_keptAside = KeepFileAside(file, "corrupt", error);
    std::string outcome;
    if (m_keptAside.empty()) {
        // Overwriting it would lose whatever it holds: keep playing, but never write over it.
        m_writeBlocked = true;
        outcome = Str("; ", error, "; preferences will not be saved this run");
    } else {
        outcome = Str("; kept as ", m_keptAside.filename().string());
    }
    // A file with any fault is not half-used: the values that did read may belong with the
    // ones that did not (a first-run marker without its level), and the file itself is kept.
    m_values.clear();
    Log::Error(
        Str("prefs: ", file.string(), ": ", list, outcome, "; starting from empty preferences"));
    return false;
}

bool PreferenceStore::Save() {
    m_attemptPending = false;
    if (m_file.empty()) {
        m_dirty = false;
        return true;
    }
    if (m_writeBlocked) return false;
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
    if (!m_attemptPending) return !m_dirty;
    return Save();
}

} // namespace ls
