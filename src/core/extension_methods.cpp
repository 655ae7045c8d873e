/*
 * Walks a transform's subtree for a named node and words the error the typed lookup reports.
 */
#include "core/extension_methods.hpp"

ls::Ref<ls::Transform> ExtensionMethods::FindDeepChild(const ls::Transform* parent,
                                                       std::string_view name) {
    if (!parent) return {};
    if (ls::Transform* direct = parent->Find(name)) return direct;
    for (ls::Transform* child : parent->Children())
        if (ls::Ref<ls::Transform> found = FindDeepChild(child, name)) return found;
    return {};
}

void ExtensionMethods::LogNotFound(const ls::Transform* parent, std::string_view name) {
    // The typed lookup also lands here when its parent is null, so there may be no name to read.
    std::string_view parentName = parent ? parent->GetName() : std::string_view("(none)");
    ls::Log::Error(ls::Str("FindDeepChild didn't find: '", name, "' in parent '", parentName, "'"));
}
