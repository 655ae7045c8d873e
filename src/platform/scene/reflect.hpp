#pragma once
// Declaring authored fields and the types that carry them.
//
//   class PlayerV2 : public ls::Component {
//       LS_OBJECT(PlayerV2, ls::Component, "PlayerV2")
//   public:
//       float MaxSpeed = 0;
//       ls::Ref<ls::PathFollower> m_Follower;
//       static void Reflect(ls::FieldTable<PlayerV2>& t) {
//           t.Field("MaxSpeed", &PlayerV2::MaxSpeed).Field("m_Follower", &PlayerV2::m_Follower);
//       }
//   };
//   LS_DEFINE_OBJECT(PlayerV2)   // once, in the folder's register file (register_*.cpp)
//
// Records (plain structs inside components or assets) declare `static void Reflect(...)` the same
// way and need no macro. Enumerations are named with LS_ENUM_NAMES. Field types: bool, int,
// float, double, std::string, glm::vec2/3/4, Color, enums, Ref<T>, TemplateRef, records and
// std::vector of any of these.

#include <array>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/scene/color.hpp"
#include "platform/scene/object.hpp"
#include "platform/scene/template_ref.hpp"
#include "platform/scene/type_info.hpp"

namespace ls {

using Json = nlohmann::json;
class Component;

template <class C> class FieldTable;

template <class E> struct EnumEntry {
    E Value;
    const char* Name;
};
// Specialise with LS_ENUM_NAMES(Enum, {Enum::A, "A"}, ...).
template <class E> struct EnumNames;

template <class T> const FieldCodec& CodecFor();

namespace detail {

std::string Describe(const Json& value); // "a string \"fast\"" style, for errors

// Numbers as the codecs accept them: within the C++ type's range, so a value never wraps or
// becomes infinite on the way in. False after reader.Fail naming the range.
bool ReadInt(const Json& v, int& out, FieldReader& r);
bool ReadFloat(const Json& v, float& out, FieldReader& r);
// An enumeration's number must be one of its named values.
bool IsNamedValue(long long value, const long long* values, size_t count);
// Refuses numbers of `v` (or of its lists, however nested) outside the field's Min..Max.
void CheckFieldRange(const FieldInfo& field, const Json& v, FieldReader& r);

template <class C>
concept HasOwnReflect = requires(FieldTable<C>& table) {
    C::Reflect(table);
};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::Entries;
};

struct BoolCodec final : FieldCodec {
    void Read(const Json& v, void* a, FieldReader& r) const override;
    Json Write(const void* a, FieldWriter&) const override;
    std::string TypeName() const override { return "bool"; }
};
struct IntCodec final : FieldCodec {
    void Read(const Json& v, void* a, FieldReader& r) const override;
    Json Write(const void* a, FieldWriter&) const override;
    std::string TypeName() const override { return "int"; }
};
struct FloatCodec final : FieldCodec {
    void Read(const Json& v, void* a, FieldReader& r) const override;
    Json Write(const void* a, FieldWriter&) const override;
    std::string TypeName() const override { return "float"; }
};
struct DoubleCodec final : FieldCodec {
    void Read(const Json& v, void* a, FieldReader& r) const override;
    Json Write(const void* a, FieldWriter&) const override;
    std::string TypeName() const override { return "double"; }
};
struct StringCodec final : FieldCodec {
    void Read(const Json& v, void* a, FieldReader& r) const override;
    Json Write(const void* a, FieldWriter&) const override;
    std::string TypeName() const override { return "string"; }
};
template <int N> struct VecCodec final : FieldCodec {
    void Read(const Json& v, void* a, FieldReader& r) const override;
    Json Write(const void* a, FieldWriter&) const override;
    std::string TypeName() const override { return "vec" + std::to_string(N); }
};
struct ColorCodec final : FieldCodec {
    void Read(const Json& v, void* a, FieldReader& r) const override;
    Json Write(const void* a, FieldWriter&) const override;
    std::string TypeName() const override { return "color"; }
};
struct TemplateRefCodec final : FieldCodec {
    void Read(const Json& v, void* a, FieldReader& r) const override;
    Json Write(const void* a, FieldWriter& w) const override;
    std::string TypeName() const override { return "template"; }
};

// The codecs below are plain classes with their bodies in reflect.cpp, so that declaring fields
// costs no JSON parsing in every component's file: what depends on the field's C++ type reaches
// them as a few small functions made by the *CodecFor<T> templates.

// An enumeration by the names of LS_ENUM_NAMES; a whole number must be one of its values.
struct EnumCodec final : FieldCodec {
    struct Entry {
        long long Value;
        const char* Name;
    };
    using Get = long long (*)(const void* address);
    using Set = void (*)(void* address, long long value);
    EnumCodec(std::vector<Entry> entries, Get get, Set set)
        : m_entries(std::move(entries)), m_get(get), m_set(set) {}
    void Read(const Json& v, void* a, FieldReader& r) const override;
    Json Write(const void* a, FieldWriter&) const override;
    std::string TypeName() const override;

private:
    std::vector<Entry> m_entries;
    Get m_get;
    Set m_set;
};

// A Ref<T>: {"ref": path}, {"asset": name} or null.
struct RefCodec final : FieldCodec {
    using Wanted = const TypeInfo& (*)();
    // Sets the field to `target` (already checked to be a Wanted) or to empty.
    using Assign = void (*)(void* address, Object* target);
    using Get = const Object* (*)(const void* address);
    RefCodec(Wanted wanted, Assign assign, Get get)
        : m_wanted(wanted), m_assign(assign), m_get(get) {}
    void Read(const Json& v, void* a, FieldReader& r) const override;
    Json Write(const void* a, FieldWriter& w) const override;
    std::string TypeName() const override;

private:
    Wanted m_wanted;
    Assign m_assign;
    Get m_get;
};

// A std::vector of any field type.
struct ListCodec final : FieldCodec {
    struct Ops {
        const FieldCodec& (*Element)();
        size_t (*Size)(const void* list);
        void (*Reset)(void* list, size_t size); // clear, then `size` default elements
        void* (*At)(void* list, size_t index);
    };
    explicit ListCodec(Ops ops) : m_ops(ops) {}
    void Read(const Json& v, void* a, FieldReader& r) const override;
    Json Write(const void* a, FieldWriter& w) const override;
    std::string TypeName() const override;

private:
    Ops m_ops;
};

// Reads a JSON object into fields: unknown keys are errors, absent keys keep their values.
void ReadFieldObject(const Json& v, const std::vector<const FieldInfo*>& fields, void* instance,
                     FieldReader& r, std::string_view typeName);
Json WriteFieldObject(const std::vector<const FieldInfo*>& fields, const void* instance,
                      FieldWriter& w);

// A record (a plain struct with its own Reflect), as an object of its fields.
struct RecordCodec final : FieldCodec {
    explicit RecordCodec(void (*reflect)(std::vector<FieldInfo>& out)) {
        reflect(m_fields);
        for (const auto& f : m_fields)
            m_view.push_back(&f);
    }
    void Read(const Json& v, void* a, FieldReader& r) const override;
    Json Write(const void* a, FieldWriter& w) const override;
    std::string TypeName() const override { return "record"; }

private:
    std::vector<FieldInfo> m_fields;
    std::vector<const FieldInfo*> m_view;
};

template <class E> const FieldCodec& EnumCodecFor() {
    static const EnumCodec c(
        [] {
            std::vector<EnumCodec::Entry> entries;
            for (const auto& e : EnumNames<E>::Entries)
                entries.push_back({static_cast<long long>(e.Value), e.Name});
            return entries;
        }(),
        [](const void* a) { return static_cast<long long>(*static_cast<const E*>(a)); },
        [](void* a, long long value) { *static_cast<E*>(a) = static_cast<E>(value); });
    return c;
}

template <class T> const FieldCodec& RefCodecFor() {
    static const RefCodec c(
        &T::StaticType,
        [](void* a, Object* target) {
            *static_cast<Ref<T>*>(a) = Ref<T>(target ? target->template As<T>() : nullptr);
        },
        [](const void* a) -> const Object* { return static_cast<const Ref<T>*>(a)->Get(); });
    return c;
}

template <class T> const FieldCodec& ListCodecFor() {
    static const ListCodec c({
        &CodecFor<T>,
        [](const void* list) { return static_cast<const std::vector<T>*>(list)->size(); },
        [](void* list, size_t size) {
            auto& out = *static_cast<std::vector<T>*>(list);
            out.clear();
            out.resize(size);
        },
        [](void* list, size_t index) -> void* {
            return &(*static_cast<std::vector<T>*>(list))[index];
        },
    });
    return c;
}

template <class R> const FieldCodec& RecordCodecFor() {
    static const RecordCodec c([](std::vector<FieldInfo>& out) {
        FieldTable<R> table(out);
        R::Reflect(table);
    });
    return c;
}

template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type { using Element = T; };
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };

} // namespace detail

template <class T> const FieldCodec& CodecFor() {
    using namespace detail;
    if constexpr (std::is_same_v<T, bool>) {
        static const BoolCodec c;
        return c;
    } else if constexpr (std::is_same_v<T, int>) {
        static const IntCodec c;
        return c;
    } else if constexpr (std::is_same_v<T, float>) {
        static const FloatCodec c;
        return c;
    } else if constexpr (std::is_same_v<T, double>) {
        static const DoubleCodec c;
        return c;
    } else if constexpr (std::is_same_v<T, std::string>) {
        static const StringCodec c;
        return c;
    } else if constexpr (std::is_same_v<T, glm::vec2>) {
        static const VecCodec<2> c;
        return c;
    } else if constexpr (std::is_same_v<T, glm::vec3>) {
        static const VecCodec<3> c;
        return c;
    } else if constexpr (std::is_same_v<T, glm::vec4>) {
        static const VecCodec<4> c;
        return c;
    } else if constexpr (std::is_same_v<T, Color>) {
        static const ColorCodec c;
        return c;
    } else if constexpr (std::is_same_v<T, TemplateRef>) {
        static const TemplateRefCodec c;
        return c;
    } else if constexpr (NamedEnum<T>) {
        return EnumCodecFor<T>();
    } else if constexpr (IsRef<T>::value) {
        return RefCodecFor<typename IsRef<T>::Target>();
    } else if constexpr (IsVector<T>::value) {
        return ListCodecFor<typename IsVector<T>::Element>();
    } else if constexpr (HasOwnReflect<T>) {
        return RecordCodecFor<T>();
    } else
        static_assert(sizeof(T) == 0,
                      "this field type has no codec: declare Reflect or LS_ENUM_NAMES");
}

template <class C> class FieldTable {
public:
    explicit FieldTable(std::vector<FieldInfo>& out) : m_out(out) {}

    template <class M, class Owner> FieldTable& Field(const char* name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C> || std::is_same_v<Owner, C>);
        const FieldCodec* codec = &CodecFor<M>();
        m_out.push_back({name, codec, [member](void* p) -> void* { return &(Cast(p)->*member); }});
        return *this;
    }
    // The authored range of the field declared last (numbers, vectors and lists of them).
    FieldTable& Range(double min, double max) {
        m_out.back().Min = min;
        m_out.back().Max = max;
        return *this;
    }

private:
    static C* Cast(void* p) {
        if constexpr (std::is_base_of_v<Object, C>)
            return static_cast<C*>(static_cast<Object*>(p));
        else
            return static_cast<C*>(p);
    }
    std::vector<FieldInfo>& m_out;
};

namespace detail {
TypeInfo& NewType(std::string name, const TypeInfo* base);
}

template <class C, class B> const TypeInfo& MakeType(const char* name, uint8_t hooks) {
    TypeInfo& type = detail::NewType(name, &B::StaticType());
    type.CppType = &typeid(C);
    type.Hooks = hooks;
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>)
        type.Create = [] { return std::unique_ptr<Object>(new C()); };
    if constexpr (detail::HasOwnReflect<C>) {
        FieldTable<C> table(type.Fields);
        C::Reflect(table);
    }
    return type;
}

} // namespace ls

// Whether Class overrides Component::Hook, as a ComponentHook bit. Written out in the class's
// own scope (StaticType's body), so a private override counts; a hook Class cannot name (hidden
// privately by a base) counts as overridden.
#define LS_HOOK_BIT(Class, Hook, Bit)                                                              \
    ([]<class C_>() constexpr                                                                      \
         ->uint8_t {                                                                               \
             if constexpr (requires { &C_::Hook; })                                                \
                 return std::is_same_v<decltype(&C_::Hook), void (::ls::Component::*)()> ? 0       \
                                                                                         : (Bit);  \
             else                                                                                  \
                 return (Bit);                                                                     \
         }                                                                                         \
         .template operator()<Class>())

// Which per-frame hooks Class overrides, as ComponentHook bits.
#define LS_HOOK_BITS(Class)                                                                        \
    uint8_t(LS_HOOK_BIT(Class, Start, ::ls::ComponentHook::Start) |                                \
            LS_HOOK_BIT(Class, FixedUpdate, ::ls::ComponentHook::FixedUpdate) |                    \
            LS_HOOK_BIT(Class, Update, ::ls::ComponentHook::Update) |                              \
            LS_HOOK_BIT(Class, LateUpdate, ::ls::ComponentHook::LateUpdate))

// Inside a class derived from Object: its run-time type, named as content writes it. The type
// (its factory and field table) is built by LS_DEFINE_OBJECT(Class) in one .cpp, the folder's
// register file, so that the files using the class do not compile its fields again; a missing
// definition is a link error.
#define LS_OBJECT(Class, BaseClass, FullName)                                                      \
public:                                                                                            \
    using Super = BaseClass;                                                                       \
    static constexpr const char* StaticTypeName = FullName;                                        \
    static const ::ls::TypeInfo& StaticType();                                                     \
    const ::ls::TypeInfo& GetType() const override {                                               \
        return StaticType();                                                                       \
    }                                                                                              \
                                                                                                   \
private:

// At namespace scope in one .cpp, with the class's qualified name: LS_DEFINE_OBJECT(ls::Path).
#define LS_DEFINE_OBJECT(Class)                                                                    \
    const ::ls::TypeInfo& Class::StaticType() {                                                    \
        static const ::ls::TypeInfo& s_type =                                                      \
            ::ls::MakeType<Class, Class::Super>(Class::StaticTypeName, LS_HOOK_BITS(Class));       \
        return s_type;                                                                             \
    }

// LS_OBJECT with the type built where it is used: for class templates, and for classes that
// live in one .cpp (tests, benchmarks).
#define LS_OBJECT_INLINE(Class, BaseClass, FullName)                                               \
public:                                                                                            \
    using Super = BaseClass;                                                                       \
    static const ::ls::TypeInfo& StaticType() {                                                    \
        static const ::ls::TypeInfo& s_type =                                                      \
            ::ls::MakeType<Class, BaseClass>(FullName, LS_HOOK_BITS(Class));                       \
        return s_type;                                                                             \
    }                                                                                              \
    const ::ls::TypeInfo& GetType() const override {                                               \
        return StaticType();                                                                       \
    }                                                                                              \
                                                                                                   \
private:

// At namespace scope: names for an enumeration's values, as content writes them.
#define LS_ENUM_NAMES(Enum, ...)                                                                   \
    template <> struct ls::EnumNames<Enum> {                                                       \
        static constexpr ::ls::EnumEntry<Enum> Entries[] = {__VA_ARGS__};                          \
    };
