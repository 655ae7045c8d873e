#pragma once
// Run-time type information for Objects and authored records: a name, a base, a factory and the
// table of authored fields. The content loader reads and writes fields through it; the World
// uses the type ids for its registry of active components.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace ls {

class Object;
struct TypeInfo;
struct Template;

// What a codec needs from the content loader while reading a field.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    // Records an error at the current JSON path (the loader adds file and path).
    virtual void Fail(std::string message) = 0;
    virtual void PushPath(std::string_view segment) = 0;
    virtual void PopPath() = 0;
    // {"ref": "a/b", "type": "T"}: resolved once the whole tree exists, then `assign` is called
    // with the target (already checked to be a `wanted`).
    virtual void DeferRef(const nlohmann::json& node, const TypeInfo& wanted,
                          std::function<void(Object*)> assign) = 0;
    // {"asset": "Name"}: an asset of the wanted type, or nullptr after Fail.
    virtual Object* FindAsset(const nlohmann::json& node, const TypeInfo& wanted) = 0;
    // {"template": "Name"} or "Name".
    virtual const Template* FindTemplate(const nlohmann::json& node) = 0;
};

// What a codec needs while writing a field out (dumps, authoring tools).
class FieldWriter {
public:
    virtual ~FieldWriter() = default;
    virtual nlohmann::json DescribeRef(const Object* target) = 0;
    virtual nlohmann::json DescribeTemplate(const Template* target) = 0;
};

// Reads and writes one C++ type from and to JSON.
class FieldCodec {
public:
    virtual ~FieldCodec() = default;
    virtual void Read(const nlohmann::json& value, void* address, FieldReader& reader) const = 0;
    virtual nlohmann::json Write(const void* address, FieldWriter& writer) const = 0;
    virtual std::string TypeName() const = 0;
};

struct FieldInfo {
    std::string Name;
    const FieldCodec* Codec = nullptr;
    // Address of the field inside an instance (an Object* for object types, the record itself
    // for records), passed as void*.
    std::function<void*(void*)> Address;
    // The authored range of a number (or of every number of a vector or list); content beyond
    // it is refused. Unbounded unless the field table says otherwise.
    double Min = -std::numeric_limits<double>::infinity();
    double Max = std::numeric_limits<double>::infinity();
};

// The per-frame hooks a component class overrides: the World visits a component only in the
// phases it has work in. A bit set without an override costs a call to an empty hook, never more.
namespace ComponentHook {
constexpr uint8_t Start = 1, FixedUpdate = 2, Update = 4, LateUpdate = 8, All = 15;
} // namespace ComponentHook

struct TypeInfo {
    std::string Name; // full name as authored, e.g. "BrindleSDK.GameManager"
    const TypeInfo* Base = nullptr;
    uint32_t Id = 0; // dense, from 1, in order of first use
    bool IsComponent = false;
    bool IsAsset = false;
    std::function<std::unique_ptr<Object>()> Create; // empty for abstract types and records
    // The C++ class that declared this type, and the hooks it overrides. An object whose class
    // declares no type of its own (a subclass without LS_OBJECT) counts as overriding them all.
    const std::type_info* CppType = nullptr;
    uint8_t Hooks = ComponentHook::All;
    std::vector<FieldInfo> Fields; // own fields, in declaration order
    // Every type that derives from this one, itself first. Filled as types come into use.
    mutable std::vector<const TypeInfo*> Descendants;

    bool IsA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->Base)
            if (t == &other) return true;
        return false;
    }
    // Own and inherited fields, base first.
    std::vector<const FieldInfo*> AllFields() const;
    const FieldInfo* FindField(std::string_view name) const;

    static uint32_t NextId();
    static uint32_t IdCount(); // one past the highest id handed out
};

// Types that content can name, found by name. Modules register theirs explicitly at start-up
// (see platform/register), so there is no hidden static-initialisation order.
class TypeRegistry {
public:
    static TypeRegistry& Global();
    void Register(const TypeInfo& type);
    const TypeInfo* Find(std::string_view name) const;
    std::vector<const TypeInfo*> All() const { return m_types; }

private:
    std::vector<const TypeInfo*> m_types;
};

} // namespace ls
