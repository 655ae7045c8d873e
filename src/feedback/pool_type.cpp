/*
 * Converts pool types to and from their names by scanning the one table LS_ENUM_NAMES fills; a
 * failed parse leaves `out` untouched.
 */
#include "feedback/pool_type.hpp"

const char* ToString(ePoolType type) {
    for (const auto& e : ls::EnumNames<ePoolType>::Entries)
        if (e.Value == type) return e.Name;
    return "";
}

bool ParsePoolType(std::string_view name, ePoolType& out) {
    for (const auto& e : ls::EnumNames<ePoolType>::Entries)
        if (name == e.Name) {
            out = e.Value;
            return true;
        }
    return false;
}
