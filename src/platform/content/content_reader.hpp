#pragma once
// The FieldReader the loader hands to field codecs: tracks the JSON path for errors, resolves
// assets and templates at once and object references after the whole tree exists.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/content.hpp"

namespace ls {

// Escapes a key for a JSON pointer ("a/b" -> "a~1b").
std::string PointerSegment(std::string_view key);

class ContentReader final : public FieldReader {
public:
    // A reference as written, and where: one copy, shared by the pending reference and by
    // every prepared template that keeps it (a level keeps those of each template it nests).
    struct WrittenRef {
        nlohmann::json Node;
        std::string File;
        std::string Path;
    };
    struct PendingRef {
        std::shared_ptr<const WrittenRef> Written;
        const TypeInfo* Wanted;
        std::function<void(Object*)> Assign;
        GameObject* ContextRoot;
    };

    ContentReader(const ContentLibrary* library, World& world, std::vector<ContentError>& errors)
        : m_library(library), m_world(world), m_errors(errors) {}

    // Where values are read from now: errors name this file, refs resolve from this root.
    void SetContext(std::string file, GameObject* root) {
        m_file = std::move(file);
        m_root = root;
    }
    const std::string& File() const { return m_file; }
    GameObject* ContextRoot() const { return m_root; }
    void SetAllowObjectRefs(bool allow) { m_allowRefs = allow; }

    void Fail(std::string message) override;
    void FailAt(const std::string& path, std::string message);
    void PushPath(std::string_view segment) override {
        m_path.push_back("/" + PointerSegment(segment));
    }
    // A JSON pointer already joined ("/children/0/components/1/Speed").
    void PushPointer(std::string pointer) { m_path.push_back(std::move(pointer)); }
    void PopPath() override { m_path.pop_back(); }
    std::string CurrentPath() const;

    void DeferRef(const nlohmann::json& node, const TypeInfo& wanted,
                  std::function<void(Object*)> assign) override;
    Object* FindAsset(const nlohmann::json& node, const TypeInfo& wanted) override;
    const Template* FindTemplate(const nlohmann::json& node) override;

    // Resolves every deferred reference; false when any failed. With `resolved`, also hands
    // back each one's target in the order they were deferred (nullptr where it failed).
    bool ResolvePending(std::vector<Object*>* resolved = nullptr);
    const std::vector<PendingRef>& Pending() const { return m_pending; }
    void AddPending(PendingRef ref) { m_pending.push_back(std::move(ref)); }
    size_t ErrorCount() const { return m_errors.size(); }

private:
    const ContentLibrary* m_library;
    World& m_world;
    std::vector<ContentError>& m_errors;
    std::vector<std::string> m_path;
    std::string m_file;
    GameObject* m_root = nullptr;
    bool m_allowRefs = true;
    std::vector<PendingRef> m_pending;
};

} // namespace ls
