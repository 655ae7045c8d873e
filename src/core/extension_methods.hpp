#pragma once
// Helpers the game's set-up code shares: a descendant by name, and bool to int.

#include <string_view>
#include <type_traits>

#include "platform/scene/scene.hpp"

class ExtensionMethods {
public:
    // The descendant of `parent` named exactly `name`. At every node its direct children are
    // compared first, in sibling order, and only then is each child's subtree searched the same
    // way; the first match wins. `parent` itself is never compared; inactive objects count.
    // Empty when nothing matches or `parent` is empty; logs nothing.
    static ls::Ref<ls::Transform> FindDeepChild(const ls::Transform* parent, std::string_view name);

    // The same descendant's component T (its GameObject when T is GameObject). Logs an error
    // and returns empty when there is no such descendant or it has no T.
    template <class T>
    static ls::Ref<T> FindDeepChild(const ls::Transform* parent, std::string_view name);

    static int ToInt(bool value) { return value ? 1 : 0; }

private:
    static void LogNotFound(const ls::Transform* parent, std::string_view name);
};

template <class T>
ls::Ref<T> ExtensionMethods::FindDeepChild(const ls::Transform* parent, std::string_view name) {
    if (ls::Transform* node = FindDeepChild(parent, name).Get()) {
        if constexpr (std::is_same_v<T, ls::GameObject>)
            return &node->GetGameObject();
        else if (T* component = node->GetGameObject().GetComponent<T>())
            return component;
    }
    LogNotFound(parent, name);
    return {};
}
