#pragma once
// Transform: place, turn and size of a GameObject relative to its parent, and the hierarchy.
// Y up, +Z forward, +X right. Euler angles are degrees applied Z, then X, then Y; read back in
// [0, 360). World values are cached and recomputed when the transform or a parent changed.

#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/component.hpp"

namespace ls {

enum class Space { Self, World };

// Euler (degrees, Z then X then Y) to rotation and back; angles come back in [0, 360).
glm::quat EulerToQuat(glm::vec3 degrees);
glm::vec3 QuatToEuler(const glm::quat& q);
float Repeat360(float degrees);

class Transform final : public Component {
    LS_OBJECT(Transform, Component, "Transform")
public:
    // Hierarchy. Children keep their sibling order; re-parenting appends at the end.
    Transform* GetParent() const { return m_parent; }
    // Keeps the world placement when worldPositionStays (the default), else the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return int(m_children.size()); }
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view name) const; // direct child by exact name
    const std::vector<Transform*>& Children() const { return m_children; }
    int GetSiblingIndex() const;
    bool IsChildOf(const Transform& ancestor) const; // true for itself too
    Transform& Root();

    // Local.
    glm::vec3 GetLocalPosition() const { return m_localPosition; }
    void SetLocalPosition(glm::vec3 p);
    glm::quat GetLocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const glm::quat& q);
    glm::vec3 GetLocalEulerAngles() const { return QuatToEuler(m_localRotation); }
    void SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(EulerToQuat(degrees)); }
    glm::vec3 GetLocalScale() const { return m_localScale; }
    void SetLocalScale(glm::vec3 s);

    // World.
    glm::vec3 GetPosition() const;
    void SetPosition(glm::vec3 p);
    glm::quat GetRotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 GetEulerAngles() const { return QuatToEuler(GetRotation()); }
    void SetEulerAngles(glm::vec3 degrees) { SetRotation(EulerToQuat(degrees)); }
    glm::vec3 GetLossyScale() const;
    const glm::mat4& LocalToWorld() const;
    void SetPositionAndRotation(glm::vec3 p, const glm::quat& q);

    glm::vec3 Forward() const { return GetRotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return GetRotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return GetRotation() * glm::vec3(0, 1, 0); }
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;

    void Rotate(glm::vec3 eulerDegrees, Space relativeTo = Space::Self);
    void Translate(glm::vec3 delta, Space relativeTo = Space::Self);
    void LookAt(glm::vec3 worldTarget, glm::vec3 worldUp = {0, 1, 0});

    // Bumped whenever this transform's world placement may have changed (own or a parent's
    // change). Physics compares it to skip objects that did not move.
    uint32_t Version() const { return m_version; }

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void UpdateWorld() const;
    void DetachFromParent();

    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_localScale{1.0f};

    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;

    mutable glm::mat4 m_world{1.0f};
    mutable glm::quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The inverses of m_world and m_worldRotation, worked out when first asked for after they
    // changed: a parent that stays put (a lane of cars, a level's root) is asked every time a
    // child moves or turns.
    mutable glm::mat4 m_worldInverse{1.0f};
    mutable glm::quat m_worldRotationInverse{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool m_inverseCurrent = false;
    mutable bool m_rotationInverseCurrent = false;
    const glm::quat& InverseRotation() const;
    mutable bool m_dirty = true;
    uint32_t m_version = 1;
};

} // namespace ls
