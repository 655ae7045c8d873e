#include "platform/scene/object.hpp"

#include "platform/scene/log.hpp"

namespace ls {
namespace detail {

namespace {
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
} // namespace

} // namespace detail

Object::Object() {
    auto& slots = detail::ObjectSlots();
    auto& free = detail::FreeSlots();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = uint32_t(slots.size());
        slots.push_back({});
        detail::g_slotData = slots.data();
        detail::g_slotCount = slots.size();
    }
    slots[index].object = this;
    m_handle = {index, slots[index].generation};
}

Object::~Object() {
    auto& slot = detail::ObjectSlots()[m_handle.index];
    slot.object = nullptr;
    if (++slot.generation == 0) slot.generation = 1;
    detail::FreeSlots().push_back(m_handle.index);
}

bool Object::IsA(const TypeInfo& type) const {
    return GetType().IsA(type);
}

void ThrowMissingReference(const char* field, const char* typeName) {
    std::string message = "missing reference";
    if (field && *field) message += Str(": '", field, "'");
    if (typeName && *typeName) message += Str(" (", typeName, ")");
    message += " is not a live object";
    throw MissingReference(message);
}

} // namespace ls
