/*
 * Builds the run-time type tree and moves field values between JSON and C++ objects. A type is
 * made on first use, after its base, and holds its own fields. ReadFieldObject and
 * WriteFieldObject walk a list of fields and pass each field's address to its codec; lists and
 * records call further codecs from there. Errors, the current path and lookups go through the
 * FieldReader or FieldWriter, not the codec. A reference may be filled in after Read returns, so
 * what is read into must stay at its address until then.
 */
#include "platform/scene/reflect.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/log.hpp"

namespace ls {

// ---- types -------------------------------------------------------------------------------------

namespace {
// A local static is ready on first call, even when another file's static initialiser makes a type
// before this file's own statics are set up.
uint32_t& IdCounter() {
    static uint32_t next = 1;
    return next;
}
} // namespace

uint32_t TypeInfo::NextId() {
    return IdCounter()++;
}
// One more than the highest id given out, since ids start at 1: after three types (1, 2, 3) this
// is 4, the size an array indexed by id needs.
uint32_t TypeInfo::IdCount() {
    return IdCounter();
}

// Walks up to the root, then goes through the chain backwards, so base fields come before derived
// ones. The pointers lead into each type's Fields vector and hold only while those vectors do not
// change.
std::vector<const FieldInfo*> TypeInfo::AllFields() const {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = this; t; t = t->Base)
        chain.push_back(t);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const FieldInfo& f : (*it)->Fields)
            out.push_back(&f);
    return out;
}

// Searches from the most derived type upwards, so a field that reuses a base field's name hides
// the base one.
const FieldInfo* TypeInfo::FindField(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->Base)
        for (const FieldInfo& f : t->Fields)
            if (f.Name == name) return &f;
    return nullptr;
}

namespace detail {
TypeInfo& NewType(std::string name, const TypeInfo* base) {
    auto* type = new TypeInfo(); // lives for the whole run, like the class it describes
    type->Name = std::move(name);
    type->Base = base;
    type->Id = TypeInfo::NextId();
    // The flags are copied once, here, so a base must have its own set before a type is derived
    // from it.
    if (base) {
        type->IsComponent = base->IsComponent;
        type->IsAsset = base->IsAsset;
    }
    // The walk starts at the type itself, so it is among its own Descendants, as it is among those
    // of every ancestor.
    for (const TypeInfo* t = type; t; t = t->Base)
        t->Descendants.push_back(type);
    return *type;
}
} // namespace detail

const TypeInfo& Object::StaticType() {
    static const TypeInfo& type = detail::NewType("Object", nullptr);
    return type;
}

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

// Repeats are recognised by address, not by name. Two types that share a name both stay in the
// list, and Find returns the one registered first.
void TypeRegistry::Register(const TypeInfo& type) {
    for (const TypeInfo* t : m_types)
        if (t == &type) return;
    m_types.push_back(&type);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    for (const TypeInfo* t : m_types)
        if (t->Name == name) return t;
    return nullptr;
}

// ---- codecs ------------------------------------------------------------------------------------

namespace detail {

// Strings are dumped, so they appear quoted and escaped, and the text \"5\" can be told from the
// number 5. Lists and objects are only named, which keeps messages short.
std::string Describe(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    case Json::value_t::string:
        return value.dump();
    case Json::value_t::array:
        return "a list";
    case Json::value_t::object:
        return "an object";
    default:
        return value.dump();
    }
}

void BoolCodec::Read(const Json& v, void* a, FieldReader& r) const {
    if (!v.is_boolean()) return r.Fail("expected true or false, got " + Describe(v));
    *static_cast<bool*>(a) = v.get<bool>();
}
Json BoolCodec::Write(const void* a, FieldWriter&) const {
    return *static_cast<const bool*>(a);
}

namespace {
// Shortest text that reads back as the same double, for messages.
std::string Number(double d) {
    return Json(d).dump();
}
} // namespace

bool ReadInt(const Json& v, int& out, FieldReader& r) {
    constexpr long long lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    bool inRange = false;
    // Tested first because is_number_integer is also true for unsigned values, and one above the
    // long long range would turn negative in the signed comparison below.
    if (v.is_number_unsigned())
        inRange = v.get<unsigned long long>() <= static_cast<unsigned long long>(hi);
    else if (v.is_number_integer())
        inRange = v.get<long long>() >= lo && v.get<long long>() <= hi;
    else if (v.is_number_float()) {
        const double d = v.get<double>();
        // A float that is whole is accepted: 3.0 reads as 3, while 3.5 fails here. 1e10 passes
        // this test and is refused by the range.
        if (d != std::floor(d)) {
            r.Fail("expected a whole number, got " + Describe(v));
            return false;
        }
        inRange = d >= double(lo) && d <= double(hi);
    } else {
        r.Fail("expected a whole number, got " + Describe(v));
        return false;
    }
    if (!inRange) {
        r.Fail(Str("expected a whole number from ", lo, " to ", hi, ", got ", Describe(v)));
        return false;
    }
    // Converted only after the range check, because casting a double that does not fit an int is
    // undefined. `out` is untouched on every failure, so callers may ignore the result.
    out = v.is_number_float() ? int(v.get<double>()) : int(v.get<long long>());
    return true;
}

bool ReadFloat(const Json& v, float& out, FieldReader& r) {
    if (!v.is_number()) {
        r.Fail("expected a number, got " + Describe(v));
        return false;
    }
    const double d = v.get<double>();
    constexpr double most = std::numeric_limits<float>::max();
    // Written as a negated \"inside\" test so that NaN, which fails every comparison, is refused
    // too. 1e39 is a fine double but too large for a float, so it stops here.
    if (!(d >= -most && d <= most)) {
        r.Fail(Str("expected a number from ", Number(-most), " to ", Number(most), ", got ",
                   Describe(v)));
        return false;
    }
    out = float(d);
    return true;
}

bool IsNamedValue(long long value, const long long* values, size_t count) {
    return std::find(values, values + count, value) != values + count;
}

void CheckFieldRange(const FieldInfo& field, const Json& v, FieldReader& r) {
    // A field with both bounds infinite has no range, so its value is not walked. One finite bound
    // is enough to need the check.
    if (!(field.Min > -std::numeric_limits<double>::infinity() ||
          field.Max < std::numeric_limits<double>::infinity()))
        return;
    // Lists are walked with a stack: their nesting is limited where files are read, but a
    // check must not be where the recursion happens.
    std::vector<const Json*> stack{&v};
    while (!stack.empty()) {
        // The last item pushed is looked at first, so with a maximum of 10 the list [5, 20, 30]
        // reports 30. Objects and other non-numbers are passed over; a record's fields are checked
        // against their own ranges when the record is read.
        const Json* j = stack.back();
        stack.pop_back();
        if (j->is_array()) {
            for (const Json& item : *j)
                stack.push_back(&item);
        } else if (j->is_number()) {
            const double d = j->get<double>();
            if (d < field.Min || d > field.Max) {
                r.Fail(Str("expected ", field.Name, " from ", Number(field.Min), " to ",
                           Number(field.Max), ", got ", Describe(*j)));
                return;
            }
        }
    }
}

void IntCodec::Read(const Json& v, void* a, FieldReader& r) const {
    ReadInt(v, *static_cast<int*>(a), r);
}
Json IntCodec::Write(const void* a, FieldWriter&) const {
    return *static_cast<const int*>(a);
}

void FloatCodec::Read(const Json& v, void* a, FieldReader& r) const {
    ReadFloat(v, *static_cast<float*>(a), r);
}
// The float is widened to a double in the JSON, so 0.1f is written as 0.10000000149011612, which
// reads back as the same float.
Json FloatCodec::Write(const void* a, FieldWriter&) const {
    return *static_cast<const float*>(a);
}

void DoubleCodec::Read(const Json& v, void* a, FieldReader& r) const {
    if (!v.is_number()) return r.Fail("expected a number, got " + Describe(v));
    *static_cast<double*>(a) = v.get<double>();
}
Json DoubleCodec::Write(const void* a, FieldWriter&) const {
    return *static_cast<const double*>(a);
}

void StringCodec::Read(const Json& v, void* a, FieldReader& r) const {
    if (!v.is_string()) return r.Fail("expected a string, got " + Describe(v));
    *static_cast<std::string*>(a) = v.get<std::string>();
}
Json StringCodec::Write(const void* a, FieldWriter&) const {
    return *static_cast<const std::string*>(a);
}

// Components are stored as they are read: if the third is bad, the first two have already changed.
template <int N> void VecCodec<N>::Read(const Json& v, void* a, FieldReader& r) const {
    if (!v.is_array() || v.size() != size_t(N))
        return r.Fail("expected a list of " + std::to_string(N) + " numbers, got " + Describe(v));
    auto* out = static_cast<float*>(a); // glm vectors are plain float arrays
    for (int i = 0; i < N; ++i) {
        if (!v[i].is_number())
            return r.Fail("expected a number at " + std::to_string(i) + ", got " + Describe(v[i]));
        r.PushPath(std::to_string(i));
        const bool ok = ReadFloat(v[i], out[i], r);
        // Popped before the result is looked at, so the path is balanced on the failing way out as
        // well.
        r.PopPath();
        if (!ok) return;
    }
}
template <int N> Json VecCodec<N>::Write(const void* a, FieldWriter&) const {
    const auto* in = static_cast<const float*>(a);
    Json list = Json::array();
    for (int i = 0; i < N; ++i)
        list.push_back(in[i]);
    return list;
}
// The member bodies are in this file, so other files can link only to the sizes instantiated here.
// A new size needs its own line.
template struct VecCodec<2>;
template struct VecCodec<3>;
template struct VecCodec<4>;

namespace {
bool ParseHex(const std::string& s, Color& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    unsigned value = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        char c = s[i];
        unsigned d;
        if (c >= '0' && c <= '9')
            d = unsigned(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = unsigned(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            d = unsigned(c - 'A' + 10);
        else
            return false;
        // Eight digits exactly fill the 32 bits of `value`, which is why the length is checked
        // before the loop.
        value = value * 16 + d;
    }
    if (s.size() == 7)
        out = Color::FromHex(value);
    else
        out = Color::FromHex(value >> 8, float(value & 0xFF) / 255.0f);
    return true;
}
} // namespace

void ColorCodec::Read(const Json& v, void* a, FieldReader& r) const {
    auto& out = *static_cast<Color*>(a);
    if (v.is_string()) {
        if (!ParseHex(v.get<std::string>(), out))
            r.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + Describe(v));
        return;
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Read into a copy so that a bad component leaves the field as it was. With three numbers
        // the alpha keeps its 1.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number())
                return r.Fail("expected a colour component number, got " + Describe(v[i]));
            if (!ReadFloat(v[i], c[i], r)) return;
        }
        out = {c[0], c[1], c[2], c[3]};
        return;
    }
    r.Fail("expected a colour [r, g, b, a] or \"#RRGGBB\", got " + Describe(v));
}
// Writes four numbers even when the colour was read from a hex string or from three components.
Json ColorCodec::Write(const void* a, FieldWriter&) const {
    const auto& c = *static_cast<const Color*>(a);
    return Json::array({c.r, c.g, c.b, c.a});
}

void TemplateRefCodec::Read(const Json& v, void* a, FieldReader& r) const {
    auto& out = *static_cast<TemplateRef*>(a);
    if (v.is_null()) {
        out = {};
        return;
    }
    out.Target = r.FindTemplate(v);
}
Json TemplateRefCodec::Write(const void* a, FieldWriter& w) const {
    return w.DescribeTemplate(static_cast<const TemplateRef*>(a)->Target);
}

void EnumCodec::Read(const Json& v, void* a, FieldReader& r) const {
    if (v.is_string()) {
        for (const Entry& e : m_entries)
            if (v.get_ref<const std::string&>() == e.Name) {
                m_set(a, e.Value);
                return;
            }
        r.Fail("unknown value " + Describe(v) + " for " + TypeName());
    } else if (v.is_number_integer()) {
        // ReadInt comes first, so a number too large for an int gets the range message instead of
        // being looked up. Only a number that matches an entry reaches the cast to the
        // enumeration.
        std::vector<long long> values;
        for (const Entry& e : m_entries)
            values.push_back(e.Value);
        int number = 0;
        if (!ReadInt(v, number, r)) return;
        if (!IsNamedValue(number, values.data(), values.size()))
            return r.Fail("no value " + Describe(v) + " in " + TypeName());
        m_set(a, number);
    } else {
        r.Fail("expected a name of " + TypeName() + ", got " + Describe(v));
    }
}
// When two names share a value, the first entry gives the name. A value without a name is written
// as its number.
Json EnumCodec::Write(const void* a, FieldWriter&) const {
    const long long value = m_get(a);
    for (const Entry& e : m_entries)
        if (e.Value == value) return e.Name;
    return static_cast<int>(value);
}
std::string EnumCodec::TypeName() const {
    std::string names;
    for (const Entry& e : m_entries)
        names += (names.empty() ? "" : "|") + std::string(e.Name);
    return "enum(" + names + ")";
}

void RefCodec::Read(const Json& v, void* a, FieldReader& r) const {
    if (v.is_null()) {
        m_assign(a, nullptr);
        return;
    }
    // Asked for here and not when the codec is made: a class may hold a Ref to its own type, and
    // its StaticType is still running while its fields are declared.
    const TypeInfo& wanted = m_wanted();
    // An object with both keys is read as an asset. If the lookup finds nothing, the field keeps
    // its value.
    if (v.is_object() && v.contains("asset")) {
        if (Object* found = r.FindAsset(v, wanted)) m_assign(a, found);
        return;
    }
    if (v.is_object() && v.contains("ref")) {
        // The callback keeps the field's raw address, so the object or list that holds the field
        // must not move or die before the reference is resolved.
        r.DeferRef(v, wanted, [a, assign = m_assign](Object* target) { assign(a, target); });
        return;
    }
    r.Fail("expected {\"ref\": path} or {\"asset\": name} or null, got " + Describe(v));
}
Json RefCodec::Write(const void* a, FieldWriter& w) const {
    return w.DescribeRef(m_get(a));
}
std::string RefCodec::TypeName() const {
    return "ref(" + m_wanted().Name + ")";
}

void ListCodec::Read(const Json& v, void* a, FieldReader& r) const {
    if (!v.is_array()) {
        r.Fail("expected a list, got " + Describe(v));
        return;
    }
    // Sized in full before any element is read, because growing the vector later would move
    // elements whose addresses deferred references already hold. Old elements are dropped, so a
    // record's absent keys get defaults, not earlier values.
    m_ops.Reset(a, v.size());
    const FieldCodec& element = m_ops.Element();
    for (size_t i = 0; i < v.size(); ++i) {
        r.PushPath(std::to_string(i));
        element.Read(v[i], m_ops.At(a, i), r);
        r.PopPath();
    }
}
Json ListCodec::Write(const void* a, FieldWriter& w) const {
    Json list = Json::array();
    const FieldCodec& element = m_ops.Element();
    void* items = const_cast<void*>(a); // At only hands out the addresses; nothing is written
    for (size_t i = 0, n = m_ops.Size(a); i < n; ++i)
        list.push_back(element.Write(m_ops.At(items, i), w));
    return list;
}
std::string ListCodec::TypeName() const {
    return "list(" + m_ops.Element().TypeName() + ")";
}

void RecordCodec::Read(const Json& v, void* a, FieldReader& r) const {
    ReadFieldObject(v, m_view, a, r, TypeName());
}
Json RecordCodec::Write(const void* a, FieldWriter& w) const {
    return WriteFieldObject(m_view, a, w);
}

// For a class derived from Object, `instance` must be its Object pointer turned into void*, since
// the field's accessor casts back through Object; for a record it is the struct's own address.
void ReadFieldObject(const Json& v, const std::vector<const FieldInfo*>& fields, void* instance,
                     FieldReader& r, std::string_view typeName) {
    if (!v.is_object()) return r.Fail("expected an object of fields, got " + Describe(v));
    for (auto it = v.begin(); it != v.end(); ++it) {
        const FieldInfo* field = nullptr;
        // There is no early exit, so the last field of that name wins. With AllFields' base-first
        // order this is the derived one, as in FindField.
        for (const FieldInfo* f : fields)
            if (f->Name == it.key()) field = f;
        r.PushPath(it.key());
        if (!field) {
            r.Fail(Str("unknown field of ", typeName));
        } else {
            field->Codec->Read(it.value(), field->Address(instance), r);
            CheckFieldRange(*field, it.value(), r);
        }
        r.PopPath();
    }
}

// Json objects are sorted by key, so the output does not follow declaration order. The const is
// cast away only because Address takes a plain void*; the codecs' Write gets it back as const.
Json WriteFieldObject(const std::vector<const FieldInfo*>& fields, const void* instance,
                      FieldWriter& w) {
    Json out = Json::object();
    for (const FieldInfo* f : fields)
        out[f->Name] = f->Codec->Write(f->Address(const_cast<void*>(instance)), w);
    return out;
}

} // namespace detail
} // namespace ls
