#pragma once
// Path: a smooth curve through authored points, on a scene object (content type "Path").
//
//   Points              authored, local to the path's object; world = the object's transform
//   Evaluate(p)         world position and unit direction at percent p
//   CalculateLength(a,b) arc length from percent a to percent b (negative when b < a)
//   Length()            the whole arc length, CalculateLength(0, 1)
//   Travel(p, d)        the percent reached going d units along the curve from p (d < 0: back)
//   Project(point)      the percent of the curve point nearest to a world point
//   PercentAt(s)        the percent at arc length s from the start
//
// The curve is a centripetal Catmull-Rom spline (alpha 0.5) through every point; the two ends
// get tangents from mirrored phantom points. Percent is the curve parameter, uniform per
// segment: with n points segment i covers [i/(n-1), (i+1)/(n-1)]. So on unevenly spaced points
// percent does not grow evenly with distance; use CalculateLength or Travel for distances.
//
// Lengths come from a table of cumulative arc length (SamplesPerSegment entries per segment)
// built on first use and rebuilt when the points change or the object's transform moves.
// Percents outside [0, 1] are clamped. With fewer than two points the curve is a single point
// (the only point, or the object's position) of length 0 facing the object's forward.

#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/component.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/reflect.hpp"
#include "platform/scene/transform.hpp"

namespace ls {

struct PathSample {
    glm::vec3 Position{0.0f};
    glm::vec3 Direction{0.0f, 0.0f, 1.0f}; // unit tangent, in the direction of growing percent
};

class Path : public Component {
    LS_OBJECT(Path, Component, "Path")
public:
    // Table entries per segment. Lengths on the game's street paths come within 0.01 units of
    // the true arc length from 4 on (3 misses on short segments next to long ones); 8 keeps a
    // margin for sharper corners.
    static constexpr int SamplesPerSegment = 8;

    // ---- points ------------------------------------------------------------------------------
    const std::vector<glm::vec3>& GetPoints() const { return m_points; }
    void SetPoints(std::vector<glm::vec3> points); // local to this object
    int PointCount() const { return int(m_points.size()); }
    int SegmentCount() const { return m_points.size() < 2 ? 0 : int(m_points.size()) - 1; }

    // ---- queries (world space) -----------------------------------------------------------------
    PathSample Evaluate(double percent) const;
    glm::vec3 EvaluatePosition(double percent) const { return Evaluate(percent).Position; }
    double CalculateLength(double from = 0.0, double to = 1.0) const;
    double Length() const {
        Validate();
        return m_samples.empty() ? 0.0 : m_samples.back().Arc;
    }
    double Travel(double fromPercent, double distance) const;
    // The same, also telling the distance it could not go for hitting an end (>= 0).
    double Travel(double fromPercent, double distance, double& beyond) const;
    double PercentAt(double arcLength) const;
    // The same for callers that walk the curve a little at a time (followers): the table search
    // starts from `hint` and leaves it at the entry found, so a step costs no search.
    double PercentAt(double arcLength, int& hint) const;
    // Both at once, for a follower's step: the percent at `arcLength` and the curve there.
    PathSample EvaluateAtArc(double arcLength, int& hint, double& percent) const;
    double Project(glm::vec3 worldPoint) const;

    // Bumped whenever the curve changes (points set, transform moved); followers compare it.
    uint32_t CurveVersion() const {
        Validate();
        return m_curveVersion;
    }

    void Awake() override;

    static void Reflect(FieldTable<Path>& t) { t.Field("Points", &Path::m_points); }

private:
    // One segment as a cubic in world space: p(u) = ((A u + B) u + C) u + D, u in [0, 1].
    // Fallback: the direction where the tangent vanishes (a repeated point).
    struct Segment {
        glm::vec3 A, B, C, D;
        glm::vec3 Chord, Fallback;
    };
    // One sub-interval of the table: arc length from the start of the path to its start, its
    // length, and arc length within it as a cubic Hermite of the sub-interval's parameter t
    // (ends 0 and Length, end slopes from the curve's speed), kept as Horner coefficients:
    // s(t) = ((S3 t + S2) t + S1) t. Then the inverse model, t over the share of the length
    // gone, the same way, so going from a distance to a percent needs no search.
    struct Sample {
        double Arc, Length, InvLength;
        double S3, S2, S1;
        double T3, T2, T1;
    };

    void Validate() const {
        if (m_stale || GetGameObject().GetTransform().Version() != m_builtTransformVersion)
            Rebuild();
    }
    void Rebuild() const;
    // Rebuild's steps: the cubic segments, their fallback directions, the arc-length table.
    void BuildSegments(const glm::mat4& toWorld) const;
    void BuildFallbacks(const glm::mat3& linear) const;
    void BuildArcTable() const;
    PathSample EvaluateBuilt(double percent) const; // Evaluate on a valid cache
    double ArcAt(double percent) const;
    // The percent at `arc`; `hint` ends at the table entry, `within` (if given) at the place in it.
    double PercentFromArc(double arc, int& hint, double* within = nullptr) const;
    PathSample EvaluateSegment(int segment, float u) const;

    std::vector<glm::vec3> m_points;

    // The cache: world-space cubics and the arc-length table.
    mutable std::vector<Segment> m_segments;
    mutable std::vector<Sample> m_samples; // SamplesPerSegment per segment, then the end
    mutable glm::vec3 m_single{0.0f};      // the curve's only point when there is no segment
    mutable glm::vec3 m_forward{0.0f, 0.0f, 1.0f};
    mutable uint32_t m_builtTransformVersion = 0;
    mutable uint32_t m_curveVersion = 1;
    mutable bool m_stale = true;
};

} // namespace ls
