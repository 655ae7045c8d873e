// Path: the curve through its points, arc lengths from the table against the true length, and
// percent as the curve parameter rather than a share of the distance.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/path/path.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/world.hpp"

namespace {

using PointList = std::vector<glm::vec3>;

// The length of the curve itself: a chord sum over a very fine walk of Evaluate.
double TrueLength(const ls::Path& path, double from, double to, int steps = 20000) {
    double length = 0;
    glm::dvec3 last(path.EvaluatePosition(from));
    for (int k = 1; k <= steps; ++k) {
        glm::dvec3 p(path.EvaluatePosition(from + (to - from) * k / steps));
        length += glm::length(p - last);
        last = p;
    }
    return length;
}

// Street paths shaped like the levels': 150-300 units forward, unevenly spaced points, jogs over
// crossings, a sharp corner onto a side road, and a long winding one.
struct StreetPath {
    std::string Name;
    PointList Points;
};
std::vector<StreetPath> StreetPaths() {
    std::vector<StreetPath> out;
    out.push_back({"footpath with crossings",
                   {{-4, 0, 0},
                    {-4, 0, 30},
                    {-3, 0, 34},
                    {-3, 0, 60},
                    {-4, 0, 64},
                    {-4, 0, 120},
                    {-2, 0, 122},
                    {-2, 0, 149},
                    {0, 0, 150}}});
    out.push_back({"rival lane",
                   {{-6, 0, 0},
                    {-6, 0, 2},
                    {-6, 0, 90},
                    {-5, 0, 95},
                    {-5, 0, 200},
                    {-2, 0, 204},
                    {0, 0, 205}}});
    out.push_back({"side road corner",
                   {{30, 0, 60}, {10, 0, 60}, {2, 0, 60}, {0, 0, 62}, {0, 0, 64}, {0, 0, 120}}});
    PointList winding;
    for (int i = 0; i <= 60; ++i) {
        float z = 4.0f * float(i) + (i % 3 == 0 ? 1.5f : 0.0f);
        winding.push_back({3.0f * std::sin(float(i) * 0.4f), 0.5f * std::sin(float(i) * 0.1f), z});
    }
    out.push_back({"winding 60 segments", winding});
    return out;
}

// Paths authored in the shipped levels, read straight from their JSON (local points).
std::vector<StreetPath> ShippedPaths() {
    std::vector<StreetPath> out;
    std::filesystem::path dir = std::filesystem::path(LASTSEAT_CONTENT_DIR) / "levels";
    if (!std::filesystem::is_directory(dir)) return out;
    std::function<void(const nlohmann::json&, const std::string&)> walk;
    walk = [&](const nlohmann::json& j, const std::string& where) {
        if (j.is_object()) {
            if (j.value("type", "") == "Path" && j.contains("Points") && j["Points"].is_array()) {
                PointList points;
                for (const auto& p : j["Points"])
                    if (p.is_array() && p.size() == 3)
                        points.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
                if (points.size() >= 2) out.push_back({where, points});
            }
            for (const auto& [key, value] : j.items())
                walk(value, where);
        } else if (j.is_array()) {
            for (const auto& value : j)
                walk(value, where);
        }
    };
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (!j.is_discarded()) walk(j, entry.path().filename().string());
    }
    return out;
}

class PathTest : public ::testing::Test {
protected:
    ls::Path& MakePath(const PointList& points) {
        auto& path = world.CreateGameObject("path").AddComponent<ls::Path>();
        path.SetPoints(points);
        return path;
    }
    ls::World world;
};

TEST_F(PathTest, PassesThroughItsPointsAtEvenPercentsInWorldSpace) {
    PointList points{{0, 0, 0}, {0, 0, 1}, {2, 0, 5}, {2, 1, 30}};
    ls::Path& path = MakePath(points);
    path.GetTransform().SetPosition({10, 0, 0});
    path.GetTransform().SetEulerAngles({0, 90, 0});
    for (size_t i = 0; i < points.size(); ++i) {
        glm::vec3 expected = path.GetTransform().TransformPoint(points[i]);
        glm::vec3 at = path.EvaluatePosition(double(i) / double(points.size() - 1));
        EXPECT_NEAR(glm::distance(at, expected), 0.0f, 1e-3f) << "point " << i;
    }
    // Turned 90 degrees about Y, the first straight stretch runs along world +X.
    EXPECT_NEAR(path.Evaluate(0.0).Direction.x, 1.0f, 1e-3f);
}

// The table holds Path::SamplesPerSegment entries per segment; the game needs 0.01 units.
TEST_F(PathTest, LengthsAreWithinOneHundredthOfTheTrueArcLength) {
    std::vector<StreetPath> paths = StreetPaths();
    for (StreetPath& shipped : ShippedPaths())
        paths.push_back(shipped);
    for (const StreetPath& street : paths) {
        SCOPED_TRACE(street.Name);
        ls::Path& path = MakePath(street.Points);
        EXPECT_NEAR(path.Length(), TrueLength(path, 0, 1), 0.01);
        // Every point-to-point stretch, and ranges that start and end inside segments.
        const int n = path.SegmentCount();
        for (int i = 0; i < n; ++i) {
            double a = double(i) / n, b = double(i + 1) / n;
            EXPECT_NEAR(path.CalculateLength(a, b), TrueLength(path, a, b, 4000), 0.01) << i;
        }
        for (double a : {0.013, 0.25, 0.377, 0.5, 0.91})
            for (double b : {0.0, 0.121, 0.6, 0.999, 1.0})
                EXPECT_NEAR(path.CalculateLength(a, b),
                            (b > a ? 1 : -1) * TrueLength(path, std::min(a, b), std::max(a, b)),
                            0.01)
                    << a << " to " << b;
    }
}

TEST_F(PathTest, PercentIsTheCurveParameterSoHalfTheDistanceIsNotHalfThePercent) {
    // Two segments of very different lengths: each takes half the percent range.
    ls::Path& path = MakePath({{0, 0, 0}, {0, 0, 1}, {0, 0, 10}});
    EXPECT_NEAR(path.EvaluatePosition(0.5).z, 1.0f, 1e-4f);
    EXPECT_NEAR(path.CalculateLength(0, 0.5), 1.0, 0.01);
    EXPECT_NEAR(path.CalculateLength(0.5, 1), 9.0, 0.01);
    // Half the distance lies far into the second half of the percent range.
    double half = path.PercentAt(path.Length() / 2);
    EXPECT_GT(half, 0.7);
    EXPECT_NEAR(path.EvaluatePosition(half).z, 5.0f, 0.01f);
    EXPECT_NEAR(path.CalculateLength(0, half), path.Length() / 2, 1e-6);
    // Travel goes by distance and stops at the ends, telling what is left over.
    double beyond = 0;
    EXPECT_NEAR(path.Travel(0.5, 4.0), path.PercentAt(5.0), 1e-9);
    EXPECT_EQ(path.Travel(0.9, 50.0, beyond), 1.0);
    EXPECT_NEAR(beyond, 50.0 - path.CalculateLength(0.9, 1.0), 1e-6);
}

TEST_F(PathTest, DegenerateCurvesStayFiniteAndFollowTheirObject) {
    struct Case {
        const char* Name;
        PointList Points;
        double Length;
    };
    const Case cases[] = {
        {"no points", {}, 0},
        {"one point", {{1, 2, 3}}, 0},
        {"repeated point", {{0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {0, 0, 10}}, 10},
        {"all the same", {{2, 0, 2}, {2, 0, 2}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ls::Path& path = MakePath(c.Points);
        EXPECT_NEAR(path.Length(), c.Length, 0.01);
        for (double p : {0.0, 0.3, 0.5, 0.75, 1.0}) {
            ls::PathSample s = path.Evaluate(p);
            EXPECT_TRUE(std::isfinite(s.Position.x) && std::isfinite(s.Direction.x));
            EXPECT_NEAR(glm::length(s.Direction), 1.0f, 1e-4f);
        }
    }
    // Moving the path's object moves the curve: the cache notices.
    ls::Path& path = MakePath({{0, 0, 0}, {0, 0, 10}});
    uint32_t version = path.CurveVersion();
    path.GetTransform().SetPosition({0, 3, 0});
    EXPECT_NE(path.CurveVersion(), version);
    EXPECT_NEAR(path.EvaluatePosition(1).y, 3.0f, 1e-5f);
}

} // namespace
