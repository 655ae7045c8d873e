#include "platform/path/path.hpp"

#include <algorithm>
#include <cmath>

#include "platform/scene/game_object.hpp"
#include "platform/scene/transform.hpp"

namespace ls {

namespace {

constexpr int kSamples = Path::SamplesPerSegment;

// Five-point Gauss-Legendre on [0, 1]: nodes and weights.
constexpr double kGaussX[5] = {0.04691007703066800, 0.23076534494715845, 0.5, 0.76923465505284155,
                               0.95308992296933200};
constexpr double kGaussW[5] = {0.11846344252809454, 0.23931433524968324, 0.28444444444444444,
                               0.23931433524968324, 0.11846344252809454};

glm::dvec3 Derivative(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c, double u) {
    return (3.0 * a * u + 2.0 * b) * u + c;
}

// A cubic Hermite from 0 to `length` with end slopes m0 and m1, as Horner coefficients
// (t^3, t^2, t); and the cubic and its slope at t.
struct Cubic {
    double C3, C2, C1;
};
Cubic HermiteCubic(double length, double m0, double m1) {
    return {m0 + m1 - 2 * length, 3 * length - 2 * m0 - m1, m0};
}
inline double CubicAt(double t, double c3, double c2, double c1) {
    return ((c3 * t + c2) * t + c1) * t;
}
inline double CubicSlope(double t, double c3, double c2, double c1) {
    return (3 * c3 * t + 2 * c2) * t + c1;
}

} // namespace

// ---- points -----------------------------------------------------------------------------------

void Path::SetPoints(std::vector<glm::vec3> points) {
    m_points = std::move(points);
    m_stale = true;
}

void Path::Awake() {
    m_stale = true;
} // content wrote Points behind our back

// ---- the cache --------------------------------------------------------------------------------

void Path::Rebuild() const {
    const Transform& transform = GetTransform();
    const glm::mat4& toWorld = transform.LocalToWorld();
    m_builtTransformVersion = transform.Version();
    m_stale = false;
    ++m_curveVersion;
    m_forward = glm::normalize(glm::vec3(toWorld[2]));
    if (!std::isfinite(m_forward.x)) m_forward = {0, 0, 1};
    m_segments.clear();
    m_samples.clear();

    const size_t n = m_points.size();
    if (n < 2) {
        m_single =
            n == 1 ? glm::vec3(toWorld * glm::vec4(m_points[0], 1.0f)) : glm::vec3(toWorld[3]);
        return;
    }
    BuildSegments(toWorld);
    BuildFallbacks(glm::mat3(toWorld));
    BuildArcTable();
}

// Centripetal Catmull-Rom as cubic Hermite segments: knot intervals are the square roots of the
// point distances, and a zero interval (repeated points) borrows its neighbour's.
void Path::BuildSegments(const glm::mat4& toWorld) const {
    const glm::mat3 linear(toWorld);
    const size_t n = m_points.size();
    m_segments.reserve(n - 1);
    auto point = [&](ptrdiff_t i) -> glm::dvec3 {
        if (i < 0) return 2.0 * glm::dvec3(m_points[0]) - glm::dvec3(m_points[1]);
        if (size_t(i) >= n) return 2.0 * glm::dvec3(m_points[n - 1]) - glm::dvec3(m_points[n - 2]);
        return glm::dvec3(m_points[size_t(i)]);
    };
    constexpr double eps = 1e-6;
    for (size_t i = 0; i + 1 < n; ++i) {
        glm::dvec3 p0 = point(ptrdiff_t(i) - 1), p1 = point(ptrdiff_t(i)),
                   p2 = point(ptrdiff_t(i) + 1), p3 = point(ptrdiff_t(i) + 2);
        double d1 = std::sqrt(glm::length(p2 - p1));
        Segment s{};
        s.D = glm::vec3(toWorld * glm::vec4(glm::vec3(p1), 1.0f));
        if (d1 < eps) { // a repeated point: the segment stays where it is
            s.A = s.B = s.C = glm::vec3(0.0f);
        } else {
            double d0 = std::sqrt(glm::length(p1 - p0));
            double d2 = std::sqrt(glm::length(p3 - p2));
            if (d0 < eps) d0 = d1;
            if (d2 < eps) d2 = d1;
            glm::dvec3 m1 = ((p1 - p0) / d0 - (p2 - p0) / (d0 + d1) + (p2 - p1) / d1) * d1;
            glm::dvec3 m2 = ((p2 - p1) / d1 - (p3 - p1) / (d1 + d2) + (p3 - p2) / d2) * d1;
            glm::dvec3 a = 2.0 * p1 - 2.0 * p2 + m1 + m2;
            glm::dvec3 b = -3.0 * p1 + 3.0 * p2 - 2.0 * m1 - m2;
            s.A = linear * glm::vec3(a);
            s.B = linear * glm::vec3(b);
            s.C = linear * glm::vec3(m1);
        }
        m_segments.push_back(s);
    }
}

// Each segment's fallback direction where the tangent vanishes: its chord, else the nearest
// segment's, else the object's forward.
void Path::BuildFallbacks(const glm::mat3& linear) const {
    for (size_t i = 0; i < m_segments.size(); ++i) {
        glm::vec3 chord = linear * (m_points[i + 1] - m_points[i]);
        float len = glm::length(chord);
        m_segments[i].Chord = len > 1e-6f ? chord / len : glm::vec3(0.0f);
    }
    for (size_t i = 0; i < m_segments.size(); ++i) {
        if (m_segments[i].Chord != glm::vec3(0.0f)) continue;
        glm::vec3 found = m_forward;
        for (size_t d = 1; d < m_segments.size(); ++d) {
            if (i >= d && m_segments[i - d].Chord != glm::vec3(0.0f)) {
                found = m_segments[i - d].Chord;
                break;
            }
            if (i + d < m_segments.size() && m_segments[i + d].Chord != glm::vec3(0.0f)) {
                found = m_segments[i + d].Chord;
                break;
            }
        }
        m_segments[i].Fallback = found;
    }
    for (Segment& s : m_segments)
        if (s.Chord != glm::vec3(0.0f)) s.Fallback = s.Chord;
}

// The arc-length table: each sub-interval's length by Gauss-Legendre on |dp/du|, plus the speeds
// at its ends, which shape the cubic model of s(u) inside it.
void Path::BuildArcTable() const {
    m_samples.reserve(m_segments.size() * kSamples + 1);
    double arc = 0;
    const double h = 1.0 / kSamples;
    for (const Segment& s : m_segments) {
        glm::dvec3 a(s.A), b(s.B), c(s.C);
        for (int k = 0; k < kSamples; ++k) {
            double u0 = k * h;
            double length = 0;
            for (int g = 0; g < 5; ++g)
                length += kGaussW[g] * glm::length(Derivative(a, b, c, u0 + kGaussX[g] * h));
            length *= h;
            // Slopes of s over the sub-interval; capped at 3x the mean so the model stays monotone.
            double m0 = std::min(glm::length(Derivative(a, b, c, u0)) * h, 3 * length);
            double m1 = std::min(glm::length(Derivative(a, b, c, u0 + h)) * h, 3 * length);
            // The inverse slopes, capped the same way.
            double n0 = m0 > length / 3 ? length / m0 : 3.0;
            double n1 = m1 > length / 3 ? length / m1 : 3.0;
            const Cubic forward = HermiteCubic(length, m0, m1);
            const Cubic inverse = HermiteCubic(1.0, n0, n1);
            m_samples.push_back({arc, length, length > 0 ? 1 / length : 0.0, forward.C3, forward.C2,
                                 forward.C1, inverse.C3, inverse.C2, inverse.C1});
            arc += length;
        }
    }
    m_samples.push_back({arc, 0, 0, 0, 0, 0, 0, 0, 0});
}

// ---- queries ----------------------------------------------------------------------------------

PathSample Path::Evaluate(double percent) const {
    Validate();
    return EvaluateBuilt(percent);
}

PathSample Path::EvaluateAtArc(double arcLength, int& hint, double& percent) const {
    Validate();
    if (m_segments.empty()) {
        percent = 0;
        return {m_single, m_forward};
    }
    double t = 0;
    percent = PercentFromArc(arcLength, hint, &t);
    // Straight from the table entry to its segment: no detour through the percent.
    return EvaluateSegment(hint / kSamples, float((hint % kSamples + t) * (1.0 / kSamples)));
}

PathSample Path::EvaluateBuilt(double percent) const {
    if (m_segments.empty()) return {m_single, m_forward};
    const int count = int(m_segments.size());
    double x = std::clamp(percent, 0.0, 1.0) * count;
    int i = std::min(int(x), count - 1);
    float u = float(x - i);
    return EvaluateSegment(i, u);
}

PathSample Path::EvaluateSegment(int segment, float u) const {
    const Segment& s = m_segments[size_t(segment)];
    PathSample out;
    out.Position = ((s.A * u + s.B) * u + s.C) * u + s.D;
    glm::vec3 d = (3.0f * s.A * u + 2.0f * s.B) * u + s.C;
    float len2 = glm::dot(d, d);
    out.Direction = len2 > 1e-12f ? d * (1 / std::sqrt(len2)) : s.Fallback;
    return out;
}

double Path::ArcAt(double percent) const {
    if (m_segments.empty()) return 0;
    const int count = int(m_segments.size());
    double x = std::clamp(percent, 0.0, 1.0) * count * kSamples;
    int idx = std::min(int(x), count * kSamples - 1);
    const Sample& s = m_samples[size_t(idx)];
    return s.Arc + CubicAt(x - idx, s.S3, s.S2, s.S1);
}

double Path::PercentFromArc(double arc, int& hint, double* within) const {
    if (m_segments.empty()) return 0;
    const int last = int(m_samples.size()) - 2; // the last sub-interval
    if (arc <= 0) {
        hint = 0;
        if (within) *within = 0;
        return 0;
    }
    if (arc >= m_samples.back().Arc) {
        hint = last;
        if (within) *within = 1;
        return 1;
    }
    int idx = std::clamp(hint, 0, last);
    // Followers move a little each frame: a step or two from the hint beats a binary search,
    // which is what a far hint gets.
    for (int walk = 0; walk < 2 && idx < last && m_samples[size_t(idx) + 1].Arc <= arc; ++walk)
        ++idx;
    if (m_samples[size_t(idx)].Arc > arc || (idx < last && m_samples[size_t(idx) + 1].Arc <= arc)) {
        auto it = std::upper_bound(m_samples.begin(), m_samples.end() - 1, arc,
                                   [](double a, const Sample& s) { return a < s.Arc; });
        idx = std::clamp(int(it - m_samples.begin()) - 1, 0, last);
    }
    hint = idx;
    const Sample& s = m_samples[size_t(idx)];
    const double want = arc - s.Arc;
    // The inverse model gives a close start (within 1e-4 units on smooth stretches); Newton
    // steps on the forward model then make the two agree, usually after one.
    double t = std::clamp(CubicAt(want * s.InvLength, s.T3, s.T2, s.T1), 0.0, 1.0);
    for (int iter = 0; iter < 3 && s.Length > 0; ++iter) {
        const double f = CubicAt(t, s.S3, s.S2, s.S1) - want;
        if (std::abs(f) < 1e-9) break;
        const double slope = CubicSlope(t, s.S3, s.S2, s.S1);
        if (slope <= 1e-12) break;
        t = std::clamp(t - f / slope, 0.0, 1.0);
        // Newton squares the error: from within a micrometre the next miss is far below 1e-9.
        if (std::abs(f) < 1e-6) break;
    }
    if (within) *within = t;
    return (idx + t) / (double(m_segments.size()) * kSamples);
}

double Path::CalculateLength(double from, double to) const {
    Validate();
    return ArcAt(to) - ArcAt(from);
}

double Path::PercentAt(double arcLength) const {
    int hint = 0; // a far hint: the table is searched
    return PercentAt(arcLength, hint);
}

double Path::PercentAt(double arcLength, int& hint) const {
    Validate();
    return PercentFromArc(arcLength, hint);
}

double Path::Travel(double fromPercent, double distance) const {
    double beyond;
    return Travel(fromPercent, distance, beyond);
}

double Path::Travel(double fromPercent, double distance, double& beyond) const {
    Validate();
    fromPercent = std::clamp(fromPercent, 0.0, 1.0);
    beyond = 0;
    if (m_segments.empty()) {
        beyond = std::abs(distance);
        return fromPercent;
    }
    if (distance == 0) return fromPercent;
    double target = ArcAt(fromPercent) + distance;
    double total = m_samples.back().Arc;
    if (target >= total) {
        beyond = target - total;
        return 1;
    }
    if (target <= 0) {
        beyond = -target;
        return 0;
    }
    int hint = int(fromPercent * double(m_segments.size()) * kSamples);
    return PercentFromArc(target, hint);
}

double Path::Project(glm::vec3 worldPoint) const {
    Validate();
    if (m_segments.empty()) return 0;
    const int steps = int(m_segments.size()) * kSamples;
    auto dist2 = [&](double p) {
        glm::vec3 d = Evaluate(p).Position - worldPoint;
        return glm::dot(d, d);
    };
    int best = 0;
    float bestD = dist2(0);
    for (int k = 1; k <= steps; ++k) {
        float d = dist2(double(k) / steps);
        if (d < bestD) {
            bestD = d;
            best = k;
        }
    }
    // Golden-section search over the neighbouring table steps.
    double lo = double(std::max(best - 1, 0)) / steps,
           hi = double(std::min(best + 1, steps)) / steps;
    const double r = 0.6180339887498949;
    double x1 = hi - r * (hi - lo), x2 = lo + r * (hi - lo);
    double f1 = dist2(x1), f2 = dist2(x2);
    for (int iter = 0; iter < 40; ++iter) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - r * (hi - lo);
            f1 = dist2(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + r * (hi - lo);
            f2 = dist2(x2);
        }
    }
    double mid = 0.5 * (lo + hi);
    double atBest = double(best) / steps; // nearer when the point lies beyond an end
    return dist2(atBest) < dist2(mid) ? atBest : mid;
}

} // namespace ls
