#pragma once
// SingletonAsset<T>: the one loaded asset of a kind (the game configuration), found among the
// current World's assets on first use and kept.
//
// Every asset file under content/ is loaded at start-up, so there is no second, lazy load here:
// a missing asset is a missing file. The messages name T by its full name: T::FullName when the
// class declares one (its content name may be shorter), else its LS_OBJECT name.

#include <string>

#include "core/singleton.hpp"
#include "platform/scene/asset.hpp"
#include "platform/scene/world.hpp"

namespace BrindleSDK {

namespace detail {
template <class T> std::string FullNameOf() {
    if constexpr (requires { T::FullName; })
        return T::FullName;
    else
        return T::StaticType().Name;
}
} // namespace detail

template <class T> class SingletonAsset : public ls::Asset {
    LS_OBJECT_INLINE(SingletonAsset, ls::Asset, "BrindleSDK.SingletonAsset")
public:
    // The first asset of type T; empty (and an error logged) while there is none, and the next
    // read looks again.
    static InstanceRef<T> Instance();

protected:
    SingletonAsset() = default;

private:
    // A Ref, so a World that is gone (with its assets) is looked up afresh in the next one.
    static inline ls::Ref<T> s_Instance;
};

template <class T> InstanceRef<T> SingletonAsset<T>::Instance() {
    if (s_Instance) return s_Instance;
    std::vector<T*> found;
    if (ls::World* world = ls::World::Current()) found = world->Assets().template FindAll<T>();
    if (!found.empty() && found.front()) s_Instance = found.front();
    if (found.size() > 1) {
        ls::Log::Error("[SingletonAsset] You have more than 1 object of type - " +
                       detail::FullNameOf<T>() + ". Choosing first.");
    } else if (found.empty()) {
        ls::Log::Error("[SingletonAsset] Something is wrong. Can't find the object - " +
                       detail::FullNameOf<T>() + ". Put its asset file in content/config/ so it " +
                       "is loaded at start-up.");
    }
    return s_Instance;
}

} // namespace BrindleSDK
