#pragma once
// Assets: shared, read-mostly objects loaded at start-up (configuration, materials, sounds,
// colour schemes). The AssetStore owns them and finds them by type or by name.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/reflect.hpp"

namespace ls {

class Asset : public Object {
public:
    static const TypeInfo& StaticType();
    const TypeInfo& GetType() const override { return StaticType(); }
    std::string_view GetName() const override { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    // Called once all assets are loaded and references between them resolved.
    virtual void OnLoaded() {}

private:
    std::string m_name;
};

class AssetStore {
public:
    Asset& Add(std::unique_ptr<Asset> asset);
    void Clear();

    Asset* Find(std::string_view name, const TypeInfo& type) const;
    template <class T> T* Find(std::string_view name) const {
        return static_cast<T*>(Find(name, T::StaticType()));
    }
    // Every loaded asset of the type (subtypes included), in load order.
    std::vector<Asset*> FindAll(const TypeInfo& type) const;
    template <class T> std::vector<T*> FindAll() const {
        std::vector<T*> out;
        for (Asset* a : FindAll(T::StaticType()))
            out.push_back(static_cast<T*>(a));
        return out;
    }
    const std::vector<std::unique_ptr<Asset>>& All() const { return m_assets; }

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::vector<std::unique_ptr<Asset>> m_assets;
    // Assets by the name they had when added (they are named before that), in load order.
    std::unordered_map<std::string, std::vector<Asset*>, NameHash, std::equal_to<>> m_byName;
};

} // namespace ls
