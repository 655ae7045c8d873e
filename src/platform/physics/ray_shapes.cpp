// Exact ray tests against boxes, spheres and capsules, in the shape's own frame. Bullet's ray
// test is not used for the shapes themselves: its box has rounded corners (the collision margin)
// and it reports a hit for a ray that starts inside, which we must pass through.

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/physics_body.hpp"

namespace ls::detail {

namespace {

constexpr float Parallel = 1e-12f;

// Entry distance into a sphere at `centre` (relative to the origin given), or < 0 for none.
float SphereEntry(glm::vec3 fromCentre, glm::vec3 direction, float radius) {
    float b = glm::dot(fromCentre, direction);
    float c = glm::dot(fromCentre, fromCentre) - radius * radius;
    float disc = b * b - c;
    if (disc < 0) return -1;
    return -b - std::sqrt(disc);
}

bool RayBox(glm::vec3 origin, glm::vec3 direction, glm::vec3 halfExtents, RayEntry& out) {
    // Plain arrays: a glm vector indexed by a variable is a switch per read.
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {direction.x, direction.y, direction.z};
    const float half[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    if (std::abs(o[0]) < half[0] && std::abs(o[1]) < half[1] && std::abs(o[2]) < half[2])
        return false;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < Parallel) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t0 = (-half[i] - o[i]) * inv;
        float t1 = (half[i] - o[i]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    if (axis < 0 || enter < 0) return false;
    out.Distance = enter;
    out.Normal = glm::vec3(0.0f);
    out.Normal[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    return true;
}

bool RaySphere(glm::vec3 o, glm::vec3 d, float radius, RayEntry& out) {
    if (glm::dot(o, o) < radius * radius) return false;
    float t = SphereEntry(o, d, radius);
    if (t < 0) return false;
    out.Distance = t;
    glm::vec3 n = o + d * t;
    float len = glm::length(n);
    out.Normal = len > 0 ? n / len : -d;
    return true;
}

// The capsule is the union of a finite cylinder and two cap spheres, so its entry is the first
// entry into any of them; the cylinder's flat ends lie inside the caps and need no test.
bool RayCapsule(glm::vec3 o, glm::vec3 d, int axis, float half, float radius, RayEntry& out) {
    glm::vec3 nearest(0.0f);
    nearest[axis] = std::clamp(o[axis], -half, half);
    glm::vec3 away = o - nearest;
    if (glm::dot(away, away) < radius * radius) return false;

    float best = std::numeric_limits<float>::infinity();
    glm::vec3 normal(0.0f);
    glm::vec3 op = o, dp = d;
    op[axis] = 0;
    dp[axis] = 0;
    float a = glm::dot(dp, dp);
    if (a > Parallel) {
        float b = glm::dot(op, dp);
        float c = glm::dot(op, op) - radius * radius;
        float disc = b * b - a * c;
        if (disc >= 0) {
            float t = (-b - std::sqrt(disc)) / a;
            float y = o[axis] + t * d[axis];
            if (t >= 0 && y >= -half && y <= half) {
                best = t;
                normal = op + dp * t;
            }
        }
    }
    for (float end : {-half, half}) {
        glm::vec3 centre(0.0f);
        centre[axis] = end;
        float t = SphereEntry(o - centre, d, radius);
        if (t >= 0 && t < best) {
            best = t;
            normal = o + d * t - centre;
        }
    }
    if (best == std::numeric_limits<float>::infinity()) return false;
    out.Distance = best;
    float len = glm::length(normal);
    out.Normal = len > 0 ? normal / len : -d;
    return true;
}

} // namespace

bool RayEnters(const WorldShape& shape, glm::vec3 origin, glm::vec3 direction, RayEntry& out) {
    // Into the shape's frame: the basis is a pure rotation, so its transpose inverts it.
    glm::mat3 toLocal = glm::transpose(shape.Basis);
    glm::vec3 o = toLocal * (origin - shape.Position);
    glm::vec3 d = toLocal * direction;
    bool hit = false;
    switch (shape.Kind) {
    case ColliderShape::Box:
        hit = RayBox(o, d, shape.HalfExtents, out);
        break;
    case ColliderShape::Sphere:
        hit = RaySphere(o, d, shape.Radius, out);
        break;
    case ColliderShape::Capsule:
        hit = RayCapsule(o, d, shape.Axis, shape.HalfSegment, shape.Radius, out);
        break;
    }
    if (hit) out.Normal = shape.Basis * out.Normal;
    return hit;
}

} // namespace ls::detail
