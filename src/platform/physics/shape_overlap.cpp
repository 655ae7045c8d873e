// Whether two placed shapes overlap, for the trigger pairs. Only a yes or no is wanted, so every
// pair of box, sphere and capsule gets an exact closed-form test instead of Bullet's contact
// generation (GJK and EPA), which works out contact points and depths nobody reads.

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/physics_body.hpp"

namespace ls::detail {

namespace {

struct Segment {
    glm::vec3 A, B;
};

Segment CoreSegment(const WorldShape& s) {
    glm::vec3 half = s.Basis[s.Axis] * s.HalfSegment;
    return {s.Position - half, s.Position + half};
}

float PointSegmentDistance2(glm::vec3 p, const Segment& s) {
    glm::vec3 ab = s.B - s.A;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 0 ? std::clamp(glm::dot(p - s.A, ab) / len2, 0.0f, 1.0f) : 0.0f;
    glm::vec3 d = p - (s.A + ab * t);
    return glm::dot(d, d);
}

// Closest distance between two segments, squared (the standard clamped solution).
float SegmentSegmentDistance2(const Segment& s1, const Segment& s2) {
    const glm::vec3 d1 = s1.B - s1.A, d2 = s2.B - s2.A, r = s1.A - s2.A;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    constexpr float eps = 1e-12f;
    float s = 0, t = 0;
    if (a <= eps && e <= eps) {
        glm::vec3 d = s1.A - s2.A;
        return glm::dot(d, d);
    }
    if (a <= eps) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= eps) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            s = denom > eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    glm::vec3 d = (s1.A + d1 * s) - (s2.A + d2 * t);
    return glm::dot(d, d);
}

// Squared distance from a point to a box (zero inside).
float PointBoxDistance2(glm::vec3 p, const WorldShape& box) {
    glm::vec3 local = glm::transpose(box.Basis) * (p - box.Position);
    glm::vec3 outside = glm::max(glm::abs(local) - box.HalfExtents, glm::vec3(0.0f));
    return glm::dot(outside, outside);
}

// Separating axis test of two oriented boxes: the 3 + 3 face axes and the 9 edge crossings.
bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    glm::mat3 r, absR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[j][i] = glm::dot(a.Basis[i], b.Basis[j]); // r[i][j] in row-major terms
            absR[j][i] = std::abs(r[j][i]) + 1e-6f;
        }
    const glm::vec3 dw = b.Position - a.Position;
    const glm::vec3 t(glm::dot(dw, a.Basis[0]), glm::dot(dw, a.Basis[1]), glm::dot(dw, a.Basis[2]));
    const glm::vec3& ea = a.HalfExtents;
    const glm::vec3& eb = b.HalfExtents;
    auto R = [&](int i, int j) { return r[j][i]; };
    auto AR = [&](int i, int j) { return absR[j][i]; };
    for (int i = 0; i < 3; ++i) {
        float rb = eb.x * AR(i, 0) + eb.y * AR(i, 1) + eb.z * AR(i, 2);
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea.x * AR(0, j) + ea.y * AR(1, j) + ea.z * AR(2, j);
        float proj = t.x * R(0, j) + t.y * R(1, j) + t.z * R(2, j);
        if (std::abs(proj) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * AR(i2, j) + ea[i2] * AR(i1, j);
            float rb = eb[j1] * AR(i, j2) + eb[j2] * AR(i, j1);
            float proj = t[i2] * R(i1, j) - t[i1] * R(i2, j);
            if (std::abs(proj) > ra + rb) return false;
        }
    }
    return true;
}

// Squared distance from a segment to a box: along the segment it is a convex piecewise
// quadratic, smooth between the points where a coordinate crosses a face plane, so each piece
// is minimised exactly.
float SegmentBoxDistance2(const Segment& seg, const WorldShape& box) {
    const glm::mat3 toLocal = glm::transpose(box.Basis);
    const glm::vec3 p = toLocal * (seg.A - box.Position);
    const glm::vec3 d = toLocal * (seg.B - seg.A);
    const glm::vec3& h = box.HalfExtents;
    float cuts[8];
    int count = 0;
    cuts[count++] = 0;
    cuts[count++] = 1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-12f) continue;
        for (float face : {-h[i], h[i]}) {
            float t = (face - p[i]) / d[i];
            if (t > 0 && t < 1) cuts[count++] = t;
        }
    }
    for (int k = 1; k < count; ++k) // at most eight: an insertion sort
        for (int m = k; m > 0 && cuts[m - 1] > cuts[m]; --m)
            std::swap(cuts[m - 1], cuts[m]);
    float best = std::numeric_limits<float>::max();
    for (int k = 0; k + 1 < count; ++k) {
        const float lo = cuts[k], hi = cuts[k + 1], mid = 0.5f * (lo + hi);
        // On this piece each axis is inside its slab (no term) or beyond one face (a square).
        float qa = 0, qb = 0;
        for (int i = 0; i < 3; ++i) {
            float x = p[i] + d[i] * mid;
            float face = x > h[i] ? h[i] : (x < -h[i] ? -h[i] : x);
            if (face == x) continue;
            float off = p[i] - face; // term (off + d t)^2
            qa += d[i] * d[i];
            qb += 2 * off * d[i];
        }
        float t = qa > 0 ? std::clamp(-qb / (2 * qa), lo, hi) : lo;
        glm::vec3 at = p + d * t;
        glm::vec3 outside = glm::max(glm::abs(at) - h, glm::vec3(0.0f));
        best = std::min(best, glm::dot(outside, outside));
        if (best == 0) break;
    }
    return best;
}

} // namespace

bool ShapesOverlap(const PhysicsBody& a, const PhysicsBody& b) {
    const WorldShape& x = a.World;
    const WorldShape& y = b.World;
    using S = ColliderShape;
    // Order the pair so each combination has one case.
    if (int(x.Kind) > int(y.Kind)) return ShapesOverlap(b, a);
    const float reach = x.Radius + y.Radius;
    switch (x.Kind) {
    case S::Box:
        if (y.Kind == S::Box) return BoxesOverlap(x, y);
        if (y.Kind == S::Sphere) return PointBoxDistance2(y.Position, x) <= y.Radius * y.Radius;
        return SegmentBoxDistance2(CoreSegment(y), x) <= y.Radius * y.Radius; // capsule
    case S::Sphere:
        if (y.Kind == S::Sphere) {
            glm::vec3 d = x.Position - y.Position;
            return glm::dot(d, d) <= reach * reach;
        }
        return PointSegmentDistance2(x.Position, CoreSegment(y)) <= reach * reach; // capsule
    case S::Capsule:
        return SegmentSegmentDistance2(CoreSegment(x), CoreSegment(y)) <= reach * reach;
    }
    return false;
}

} // namespace ls::detail
