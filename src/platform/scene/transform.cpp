/*
 * Keeps the parent links between transforms and turns local position, rotation and scale into
 * cached world values. A setter stores a local value and marks this transform and its descendants
 * dirty; nothing is worked out until a world value is read, when UpdateWorld refreshes the
 * ancestors first and then this one. World setters convert into the parent's space and store the
 * result locally. SetParent also keeps the World's root list and object order in step and rechecks
 * activation.
 */
#include "platform/scene/transform.hpp"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/world.hpp"

LS_DEFINE_OBJECT(ls::Transform)

namespace ls {

namespace {
// Rotations that are already unit (composed by code, read back) skip the square root; a zero or
// broken one becomes no rotation rather than NaNs in every child.
glm::quat Normalised(const glm::quat& q) {
    const float n2 = glm::dot(q, q);
    if (std::abs(n2 - 1.0f) < 1e-6f) return q;
    // Written as !(n2 > ...) so that a NaN, which fails every comparison, takes this branch too.
    if (!(n2 > 1e-12f) || !std::isfinite(n2)) return glm::quat(1, 0, 0, 0);
    return q / std::sqrt(n2);
}
} // namespace

float Repeat360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative such as -1e-9 rounds to exactly 360, which must read as 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

glm::quat EulerToQuat(glm::vec3 d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz; // Z first, then X, then Y
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // In double and split on cos(x) itself: near x = ±90 float noise (or an early cut-over to
    // the locked case) would fold Z into Y and turn the object by a tenth of a degree.
    glm::dquat dq = glm::normalize(glm::dquat(q.w, q.x, q.y, q.z));
    glm::dmat3 m = glm::mat3_cast(dq); // m[column][row]
    // For Y * X * Z the third column is (sin y cos x, -sin x, cos y cos x), so X and Y come from
    // it alone. cx is a square root and not negative, so X lands in [-90, 90]: a turn of 120 about
    // X reads back as (60, 180, 180), which is the same rotation.
    double sx = -m[2][1];
    double cx = std::sqrt(m[2][0] * m[2][0] + m[2][2] * m[2][2]);
    double x = std::atan2(sx, cx);
    double y, z;
    if (cx > 1e-6) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // At x = ±90, Y and Z turn about the same line and only their combination can be
        // recovered. All of it goes to Y: (90, 30, 10) reads back as (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    glm::vec3 e = glm::vec3(glm::degrees(glm::dvec3(x, y, z)));
    // Snap tiny float noise so 360 - 1e-5 reads as 0.
    for (int i = 0; i < 3; ++i) {
        e[i] = Repeat360(e[i]);
        if (e[i] > 359.9995f) e[i] = 0;
    }
    return e;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(m_children.size())) return nullptr;
    return m_children[size_t(index)];
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : m_children)
        if (c->GetGameObject().GetName() == name) return c;
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (m_parent) {
        for (size_t i = 0; i < m_parent->m_children.size(); ++i)
            if (m_parent->m_children[i] == this) return int(i);
        return -1;
    }
    const auto& roots = GetWorld().Roots();
    for (size_t i = 0; i < roots.size(); ++i)
        if (&roots[i]->GetTransform() == this) return int(i);
    return -1;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return *t;
}

// A clean transform has clean ancestors, because UpdateWorld refreshes them first. So everything
// below a dirty one is dirty already, and the walk can stop there.
void Transform::MarkDirty() {
    ++m_version;
    if (m_dirty) return; // children were marked when this one was
    m_dirty = true;
    for (Transform* c : m_children)
        c->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!m_dirty) return;
    glm::mat4 local = glm::translate(glm::mat4(1.0f), m_localPosition) *
                      glm::mat4_cast(m_localRotation) * glm::scale(glm::mat4(1.0f), m_localScale);
    // LocalToWorld refreshes the parent, and through it the whole chain, before its matrix is
    // used. Rotation is carried beside the matrix because the matrix also holds scale.
    if (m_parent) {
        m_world = m_parent->LocalToWorld() * local;
        m_worldRotation = m_parent->GetRotation() * m_localRotation;
    } else {
        m_world = local;
        m_worldRotation = m_localRotation;
    }
    m_inverseCurrent = false;
    m_rotationInverseCurrent = false;
    m_dirty = false;
}

const glm::quat& Transform::InverseRotation() const {
    UpdateWorld();
    if (!m_rotationInverseCurrent) {
        m_worldRotationInverse = glm::inverse(m_worldRotation);
        m_rotationInverseCurrent = true;
    }
    return m_worldRotationInverse;
}

const glm::mat4& Transform::LocalToWorld() const {
    UpdateWorld();
    return m_world;
}

void Transform::SetLocalPosition(glm::vec3 p) {
    m_localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    m_localRotation = Normalised(q);
    MarkDirty();
}
void Transform::SetLocalScale(glm::vec3 s) {
    m_localScale = s;
    MarkDirty();
}

glm::vec3 Transform::GetPosition() const {
    return glm::vec3(LocalToWorld()[3]);
}

void Transform::SetPosition(glm::vec3 p) {
    // Under an unrotated parent at x = 10 with scale 2, world x = 14 is stored as local x = 2.
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(p) : p;
    MarkDirty();
}

glm::quat Transform::GetRotation() const {
    UpdateWorld();
    return m_worldRotation;
}

void Transform::SetRotation(const glm::quat& q) {
    glm::quat local = m_parent ? m_parent->InverseRotation() * q : q;
    SetLocalRotation(local);
}

void Transform::SetPositionAndRotation(glm::vec3 p, const glm::quat& q) {
    if (m_parent) {
        SetPosition(p);
        SetRotation(q);
        return;
    }
    // A root, as runners and cars on their paths are: one write, one dirty mark.
    m_localPosition = p;
    m_localRotation = Normalised(q);
    MarkDirty();
}

glm::vec3 Transform::GetLossyScale() const {
    glm::vec3 s = m_localScale;
    for (const Transform* t = m_parent; t; t = t->m_parent)
        s *= t->m_localScale;
    return s;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    const glm::mat4& toWorld = LocalToWorld();
    if (!m_inverseCurrent) {
        m_worldInverse = glm::inverse(toWorld);
        m_inverseCurrent = true;
    }
    return glm::vec3(m_worldInverse * glm::vec4(world, 1.0f));
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space relativeTo) {
    glm::quat delta = EulerToQuat(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (relativeTo == Space::Self)
        SetLocalRotation(m_localRotation * delta);
    else
        SetRotation(delta * GetRotation());
}

void Transform::Translate(glm::vec3 delta, Space relativeTo) {
    if (relativeTo == Space::Self) delta = GetRotation() * delta;
    SetPosition(GetPosition() + delta);
}

void Transform::LookAt(glm::vec3 worldTarget, glm::vec3 worldUp) {
    glm::vec3 dir = worldTarget - GetPosition();
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    // quatLookAtLH gives a rotation whose +Z looks along dir.
    SetRotation(glm::quatLookAtLH(dir, worldUp));
}

// Cuts both links but neither marks anything dirty nor touches the World's roots, so the caller
// must then give the object a new place or destroy it.
void Transform::DetachFromParent() {
    if (!m_parent) return;
    auto& siblings = m_parent->m_children;
    std::erase(siblings, this);
    m_parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    // IsChildOf counts the object itself, so this also refuses to make it its own parent. A loop
    // would leave the walks up the parents without an end.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error(Str("SetParent: '", GetName(), "' cannot become a child of its own descendant"));
        return;
    }
    // Read before the links change; afterwards the same values would have to come from the new
    // parent.
    glm::vec3 pos = GetPosition();
    glm::quat rot = GetRotation();
    glm::vec3 scale = GetLossyScale();

    GameObject& self = GetGameObject();
    World& world = GetWorld();
    if (m_parent)
        DetachFromParent();
    else
        std::erase(world.m_roots, &self);
    world.MoveInOrder(self, parent);
    m_parent = parent;
    if (parent)
        parent->m_children.push_back(this);
    else
        world.m_roots.push_back(&self);

    if (worldPositionStays) {
        m_localPosition = parent ? parent->InverseTransformPoint(pos) : pos;
        m_localRotation = parent ? glm::normalize(glm::inverse(parent->GetRotation()) * rot) : rot;
        glm::vec3 parentScale = parent ? parent->GetLossyScale() : glm::vec3(1.0f);
        // A world scale of 4 under a parent scale of 2 becomes a local 2. Where the parent's scale
        // is 0 there is nothing to divide by, so the world scale is taken as it is.
        for (int i = 0; i < 3; ++i)
            m_localScale[i] = parentScale[i] != 0 ? scale[i] / parentScale[i] : scale[i];
    }
    m_dirty = false; // force the walk below to reach every child
    MarkDirty();
    // The new parent may differ from the old one in being active, which can switch this object on
    // or off. Objects under construction wait for FinishConstruction.
    if (!self.IsUnderConstruction()) world.UpdateActivation(self);
}

} // namespace ls
