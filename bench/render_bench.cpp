// Frame time of the desktop renderer on a full street: ~300 meshes, footprints, wind streaks,
// the seat label and the HUD, drawn offscreen at the window's default 720x1280.
// LASTSEAT_RENDER_PNG=/path.png also writes the last frame, to look at.
// BM_DrawLevel draws level 1 of content/ a second into the run, scene and HUD, as the window
// does; BM_DrawCubes draws the same size with the least a renderer can do (cube_program.hpp),
// in the same run, so the two compare. LASTSEAT_LEVEL_PNG and LASTSEAT_CUBES_PNG write them.
// submit_ms is the drawing thread's time in the draw calls: the rest of the wall time is the
// rasteriser's threads finishing the pixels after the last of them.
// BM_FirstFrame is the renderer's share of the time from start to the first frame shown: a GL
// context, the shaders, the font atlas and one frame drawn. peak_rss_mb is the process's peak.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <sys/resource.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "cube_program.hpp"
#include "desktop/offscreen.hpp"
#include "desktop/png_writer.hpp"
#include "game_level.hpp"
#include "gl/figure_pose.hpp"
#include "gl/gl_renderer.hpp"
#include "platform/render/render.hpp"
#include "platform/scene/scene.hpp"

namespace {

using namespace ls;

// The HUD font from the game's own content, as the program finds it.
gl::RendererOptions BenchRendererOptions() {
    return {std::string(LASTSEAT_CONTENT_DIR) + "/" + gl::ContentFontFile};
}

glm::mat4 Place(glm::vec3 p, glm::vec3 s, float yawDeg = 0) {
    glm::mat4 m = glm::translate(glm::mat4(1), p);
    m = glm::rotate(m, glm::radians(yawDeg), glm::vec3(0, 1, 0));
    return glm::scale(m, s);
}

void Figure(RenderFrame& f, glm::vec3 feet, Color shirt, Color trousers, float swing) {
    const Color skin = Color::FromHex(0xF1C27D);
    f.meshes.push_back(
        {PrimitiveMesh::Capsule, Place(feet + glm::vec3(0, 1.1f, 0), {0.5f, 0.35f, 0.35f}), shirt});
    f.meshes.push_back(
        {PrimitiveMesh::Sphere, Place(feet + glm::vec3(0, 1.62f, 0), {0.34f, 0.34f, 0.34f}), skin});
    for (float side : {-1.0f, 1.0f}) {
        glm::mat4 leg = glm::translate(glm::mat4(1), feet + glm::vec3(0.12f * side, 0.75f, 0));
        leg = glm::rotate(leg, glm::radians(swing * side), glm::vec3(1, 0, 0));
        f.meshes.push_back({PrimitiveMesh::Box,
                            glm::scale(glm::translate(leg, {0, -0.37f, 0}), {0.16f, 0.75f, 0.18f}),
                            trousers});
        glm::mat4 arm = glm::translate(glm::mat4(1), feet + glm::vec3(0.33f * side, 1.35f, 0));
        arm = glm::rotate(arm, glm::radians(-swing * side), glm::vec3(1, 0, 0));
        f.meshes.push_back({PrimitiveMesh::Box,
                            glm::scale(glm::translate(arm, {0, -0.3f, 0}), {0.12f, 0.6f, 0.12f}),
                            shirt});
    }
}

void Car(RenderFrame& f, glm::vec3 at, float yaw, Color paint) {
    const Color glass = Color::FromHex(0x2B3440), tyre = Color::FromHex(0x8A8F98);
    f.meshes.push_back(
        {PrimitiveMesh::Box, Place(at + glm::vec3(0, 0.7f, 0), {1.8f, 0.8f, 4.0f}, yaw), paint});
    f.meshes.push_back(
        {PrimitiveMesh::Box, Place(at + glm::vec3(0, 1.4f, 0), {1.6f, 0.65f, 2.2f}, yaw), glass});
    const glm::mat4 base = Place(at, {1, 1, 1}, yaw);
    for (float x : {-0.9f, 0.9f})
        for (float z : {-1.3f, 1.3f}) {
            glm::mat4 w = glm::translate(base, {x, 0.35f, z});
            w = glm::rotate(w, glm::radians(90.0f), glm::vec3(0, 0, 1));
            f.meshes.push_back({PrimitiveMesh::Cylinder, glm::scale(w, {0.7f, 0.25f, 0.7f}), tyre});
        }
}

// CPU time of the whole process, every thread: a software rasteriser shades on threads of its
// own, so this is the frame's real cost where the wall time also says how busy the machine is.
double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
            double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3);
}

// Each call of a benchmark makes and drops a GL context (Google Benchmark calls it once to size
// its loop, then again for each repetition), and glibc keeps the heap a dropped context freed, in
// pieces the next context's blocks fit badly: every call after the first would peak a few MB
// higher than the first, the one a player's window is like. Called first in each benchmark that
// reports peak_rss_mb, it gives that heap back, so every call peaks as the first does.
void ReturnFreedHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Milliseconds since some fixed point, for timing a stretch of one iteration.
double NowMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

RenderFrame StreetFrame() {
    RenderFrame f;
    const Color road = Color::FromHex(0x5C6470), path = Color::FromHex(0xE7D7BE),
                kerb = Color::FromHex(0xB9A27F), ground = Color::FromHex(0x8BCB6A);
    f.sky = {Color::FromHex(0x5AA9F0), 1.0f, Color::FromHex(0xCDE8FF), Color::FromHex(0xF2F7FF),
             1.0f};
    f.fog = {true, Color::FromHex(0xCDE8FF), 30, 160};
    const glm::vec3 player(5.6f, 0.25f, 8);
    f.camera.position = player + glm::vec3(0, 5, -7);
    f.camera.rotation = glm::angleAxis(glm::radians(24.0f), glm::vec3(1, 0, 0));

    f.meshes.push_back({PrimitiveMesh::Plane, Place({0, -0.02f, 110}, {8, 1, 26}), ground});
    f.meshes.push_back({PrimitiveMesh::Box, Place({0, -0.05f, 110}, {8, 0.1f, 240}), road});
    const float crossings[] = {45, 100, 155};
    float start = -10;
    for (float cz : {45.0f, 100.0f, 155.0f, 230.0f}) {
        const float end = cz - 4, len = end - start, mid = (start + end) / 2;
        for (float side : {-1.0f, 1.0f}) {
            f.meshes.push_back(
                {PrimitiveMesh::Box, Place({5.8f * side, 0.12f, mid}, {3.4f, 0.25f, len}), path});
            f.meshes.push_back(
                {PrimitiveMesh::Box, Place({4.05f * side, 0.15f, mid}, {0.3f, 0.3f, len}), kerb});
            // Building blocks behind the footpath.
            for (int b = 0; b < 3; ++b) {
                const float bz = start + len * (float(b) + 0.5f) / 3;
                const float h = 6 + float((b * 5 + int(cz)) % 9);
                const Color wall = b % 3 == 0   ? Color::FromHex(0xF4B6A6)
                                   : b % 3 == 1 ? Color::FromHex(0xA8D0E6)
                                                : Color::FromHex(0xF6E3A1);
                f.meshes.push_back({PrimitiveMesh::Box,
                                    Place({13 * side, h / 2, bz}, {9, h, len / 3 - 1.5f}), wall});
                f.meshes.push_back({PrimitiveMesh::Box,
                                    Place({13 * side, h + 0.2f, bz}, {9.4f, 0.4f, len / 3 - 1.1f}),
                                    kerb});
            }
            // Trees along the kerb.
            for (float tz = start + 4; tz < end - 2; tz += 9) {
                f.meshes.push_back({PrimitiveMesh::Cylinder,
                                    Place({7.2f * side, 1.0f, tz}, {0.25f, 2.0f, 0.25f}),
                                    Color::FromHex(0x8B5E3C)});
                f.meshes.push_back({PrimitiveMesh::Sphere,
                                    Place({7.2f * side, 2.6f, tz}, {1.6f, 1.6f, 1.6f}),
                                    Color::FromHex(0x4FA85A)});
            }
        }
        start = cz + 4;
    }
    for (float cz : crossings) {
        f.meshes.push_back({PrimitiveMesh::Box, Place({0, -0.04f, cz}, {80, 0.1f, 8}), road});
        for (int s = 0; s < 6; ++s)
            f.meshes.push_back({PrimitiveMesh::Box,
                                Place({5.8f, 0.01f, cz - 3.2f + float(s) * 1.3f}, {3, 0.02f, 0.6f}),
                                Color::White()});
        for (float side : {-1.0f, 1.0f}) {
            const glm::vec3 pole(4.6f * side, 0, cz - 4.6f);
            f.meshes.push_back({PrimitiveMesh::Cylinder,
                                Place(pole + glm::vec3(0, 1.6f, 0), {0.15f, 3.2f, 0.15f}),
                                Color::FromHex(0x3A3F47)});
            f.meshes.push_back({PrimitiveMesh::Box,
                                Place(pole + glm::vec3(0, 3.5f, 0), {0.45f, 0.9f, 0.35f}),
                                Color::FromHex(0x3A3F47)});
            f.meshes.push_back({PrimitiveMesh::Sphere,
                                Place(pole + glm::vec3(0, 3.75f, -0.2f), {0.26f, 0.26f, 0.1f}),
                                Color::FromHex(0x2BD46A)});
            f.meshes.push_back({PrimitiveMesh::Sphere,
                                Place(pole + glm::vec3(0, 3.25f, -0.2f), {0.26f, 0.26f, 0.1f}),
                                Color::FromHex(0x7D828A)});
        }
        Car(f, {-12, 0, cz - 1.8f}, 90, Color::FromHex(0xE63946));
        Car(f, {9, 0, cz + 1.8f}, -90, Color::FromHex(0x2A9DF4));
        Car(f, {22, 0, cz - 1.8f}, 90, Color::FromHex(0xF4A261));
    }
    // The player, rivals on the paths beside, and people walking further on.
    Figure(f, player, Color::FromHex(0x2F6BFF), Color::White(), 30);
    Figure(f, {2.5f, 0, 11}, Color::FromHex(0xE53935), Color::FromHex(0x37474F), -25);
    Figure(f, {-1.0f, 0, 14}, Color::FromHex(0xFB8C00), Color::FromHex(0x37474F), 20);
    Figure(f, {-4.0f, 0, 10}, Color::FromHex(0x8E24AA), Color::FromHex(0x37474F), -30);
    for (int i = 0; i < 8; ++i)
        Figure(f, {(i % 2 ? -6.0f : 6.3f), 0.25f, 30 + float(i) * 19},
               Color::FromHex(i % 2 ? 0x8D8D8D : 0x8D6E63), Color::FromHex(0x5D4037), 5);
    // The bus at the far end, door towards the paths.
    const glm::vec3 bus(3, 0, 215);
    f.meshes.push_back({PrimitiveMesh::Box, Place(bus + glm::vec3(0, 1.9f, 0), {3, 3, 11}),
                        Color::FromHex(0xFFC619)});
    f.meshes.push_back({PrimitiveMesh::Box,
                        Place(bus + glm::vec3(0, 2.5f, -5.52f), {2.6f, 1.1f, 0.05f}),
                        Color::FromHex(0x2B3440)});
    f.meshes.push_back({PrimitiveMesh::Box,
                        Place(bus + glm::vec3(-1.52f, 2.5f, 0), {0.05f, 1.0f, 9}),
                        Color::FromHex(0x2B3440)});
    f.meshes.push_back({PrimitiveMesh::Box,
                        Place(bus + glm::vec3(1.52f, 2.5f, 0), {0.05f, 1.0f, 9}),
                        Color::FromHex(0x2B3440)});
    f.texts.push_back({bus + glm::vec3(0, 4.6f, 0), "12", 2.2f, Color::White()});
    // Pick-ups: a skateboard ahead of the player.
    f.meshes.push_back({PrimitiveMesh::Box, Place({5.6f, 0.45f, 18}, {0.5f, 0.08f, 1.4f}),
                        Color::FromHex(0xE91E8C)});
    for (float z : {17.5f, 18.5f})
        for (float x : {5.4f, 5.8f}) {
            glm::mat4 w = glm::translate(glm::mat4(1), {x, 0.34f, z});
            w = glm::rotate(w, glm::radians(90.0f), glm::vec3(0, 0, 1));
            f.meshes.push_back({PrimitiveMesh::Cylinder, glm::scale(w, {0.14f, 0.08f, 0.14f}),
                                Color::FromHex(0xFFD600)});
        }

    // Footprints behind the player and wind streaks rushing past.
    for (int i = 0; i < 10; ++i) {
        const float side = i % 2 ? 0.15f : -0.15f;
        glm::mat4 m = glm::translate(glm::mat4(1),
                                     {player.x + side, 0.26f, player.z - 0.8f - float(i) * 0.7f});
        m = glm::rotate(m, glm::radians(90.0f), glm::vec3(1, 0, 0));
        f.sprites.push_back({glm::scale(m, glm::vec3(0.32f)), Color::FromHex(0x3A3A3A, 0.6f),
                             SpriteShape::Footprint});
    }
    for (int i = 0; i < 10; ++i) {
        const glm::vec3 p = player + glm::vec3(float(i % 5) * 0.9f - 1.8f,
                                               0.6f + float(i % 3) * 0.7f, float(i) * 0.8f - 2);
        f.billboards.push_back({p, {0, 0, -25}, 0.03f, 0.05f, Color(1, 1, 1, 0.7f)});
    }

    // The HUD of a level in play.
    auto rect = [&](glm::vec2 c, glm::vec2 s, Color col, UiShape shape, float fill = 1) {
        f.uiRects.push_back({c, s, 0, col, fill, shape});
        f.ui.push_back({UiItem::Rect, uint32_t(f.uiRects.size() - 1)});
    };
    auto text = [&](glm::vec2 c, glm::vec2 s, float size, const char* t, TextAlign a) {
        f.uiTexts.push_back({c, s, size, t, Color::White(), a, true});
        f.ui.push_back({UiItem::Text, uint32_t(f.uiTexts.size() - 1)});
    };
    text({540, 120}, {600, 100}, 72, "Level 3", TextAlign::Center);
    rect({540, 205}, {600, 36}, Color(0, 0, 0, 0.3f), UiShape::Pill);
    rect({540, 205}, {600, 36}, Color::FromHex(0x2F6BFF), UiShape::Pill, 0.35f);
    rect({960, 70}, {64, 64}, Color::FromHex(0xFFC107), UiShape::Circle);
    text({830, 70}, {180, 64}, 48, "125", TextAlign::Right);
    rect({90, 90}, {110, 110}, Color(1, 1, 1, 0.85f), UiShape::Circle);
    rect({90, 90}, {44, 44}, Color::FromHex(0x607D8B), UiShape::Circle);
    rect({540, 1480}, {1080, 420}, Color(0, 0, 0, 0.22f), UiShape::Rect);
    rect({540, 1480}, {560, 170}, Color::FromHex(0x3CC85A), UiShape::RoundedRect);
    text({540, 1480}, {560, 170}, 64, "TAP TO RUN", TextAlign::Center);
    rect({960, 1780}, {150, 150}, Color::FromHex(0xFF7043), UiShape::Circle);
    text({960, 1780}, {150, 150}, 40, "RUN", TextAlign::Center);
    return f;
}

void BM_DrawStreet(benchmark::State& state) {
    ReturnFreedHeap();
    const int width = 720, height = 1280;
    const int samples = int(state.range(0));
    std::string error;
    auto context =
        desktop::OffscreenContext::Create(width, height, error, desktop::GlApi::Desktop, samples);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    gl::GlRenderer renderer;
    if (!renderer.Init(error, BenchRendererOptions())) {
        state.SkipWithError(error.c_str());
        return;
    }
    const RenderFrame frame = StreetFrame();
    for (auto _ : state) {
        renderer.Draw(frame, width, height);
        glFinish(); // llvmpipe draws on its own threads: wait for the pixels
    }
    const gl::RenderStats stats = renderer.LastStats();
    state.counters["draw_calls"] = stats.DrawCalls;
    state.counters["meshes"] = stats.MeshInstances;
    state.counters["triangles"] = stats.Triangles;
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_rss_mb"] = PeakRssMb();
    if (const char* png = std::getenv("LASTSEAT_RENDER_PNG"); png && samples > 1) {
        if (!desktop::WritePng(png, width, height, context->ReadRgba(), error))
            state.SkipWithError(error.c_str());
    }
}
// Single-sampled (what tests read back) and 4x multisampled (what the window asks for).
BENCHMARK(BM_DrawStreet)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

// Level 1 of the game, running, as the window draws it: the scene and the HUD gathered, the
// figures posed.
std::unique_ptr<bench::Game> RunningLevel(std::string& error) {
    auto game = std::make_unique<bench::Game>(true);
    ls::gl::FigurePoser::Install(*game->World);
    if (!game->Ok() || !game->StartLevel()) {
        error = "level 1 of " LASTSEAT_CONTENT_DIR " did not start";
        return nullptr;
    }
    for (int i = 0; i < 60; ++i) // a second into the run: the runners are on their way
        game->Frame();
    return game;
}

void BM_DrawLevel(benchmark::State& state) {
    ReturnFreedHeap();
    const int width = 720, height = 1280;
    std::string error;
    auto level = RunningLevel(error);
    if (!level) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto context = desktop::OffscreenContext::Create(width, height, error);
    gl::GlRenderer renderer;
    if (!context || !renderer.Init(error, BenchRendererOptions())) {
        state.SkipWithError(error.c_str());
        return;
    }
    const RenderFrame& frame = level->World->GetSystem<RenderGather>()->Frame();
    const double cpuBefore = ProcessCpuMs();
    double submitMs = 0;
    for (auto _ : state) {
        const double start = NowMs();
        renderer.Draw(frame, width, height);
        submitMs += NowMs() - start;
        glFinish();
    }
    state.counters["cpu_ms"] = (ProcessCpuMs() - cpuBefore) / double(state.iterations());
    state.counters["submit_ms"] = submitMs / double(state.iterations());
    const gl::RenderStats stats = renderer.LastStats();
    state.counters["draw_calls"] = stats.DrawCalls;
    state.counters["meshes"] = stats.MeshInstances;
    state.counters["triangles"] = stats.Triangles;
    state.counters["peak_rss_mb"] = PeakRssMb();
    if (const char* png = std::getenv("LASTSEAT_LEVEL_PNG")) {
        if (!desktop::WritePng(png, width, height, context->ReadRgba(), error))
            state.SkipWithError(error.c_str());
    }
    context->Bind();
}
BENCHMARK(BM_DrawLevel)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

// The same size of frame with the least a renderer can do: what BM_DrawLevel is measured against.
void BM_DrawCubes(benchmark::State& state) {
    ReturnFreedHeap();
    const int width = 720, height = 1280;
    std::string error;
    auto context = desktop::OffscreenContext::Create(width, height, error);
    bench::CubeProgram cubes;
    if (!context || !cubes.Init(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const double cpuBefore = ProcessCpuMs();
    double submitMs = 0;
    for (auto _ : state) {
        const double start = NowMs();
        cubes.Draw(width, height);
        submitMs += NowMs() - start;
        glFinish();
    }
    state.counters["cpu_ms"] = (ProcessCpuMs() - cpuBefore) / double(state.iterations());
    state.counters["submit_ms"] = submitMs / double(state.iterations());
    state.counters["cubes"] = bench::CubeProgram::kCubes;
    state.counters["peak_rss_mb"] = PeakRssMb(); // alone (--benchmark_filter) for its own figure
    if (const char* png = std::getenv("LASTSEAT_CUBES_PNG")) {
        if (!desktop::WritePng(png, width, height, context->ReadRgba(), error))
            state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_DrawCubes)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();

// From the scene to the level's first frame: scene, GL context, renderer, one frame.
void BM_LevelFirstFrame(benchmark::State& state) {
    const int width = 720, height = 1280;
    for (auto _ : state) {
        std::string error;
        auto level = RunningLevel(error);
        auto context = desktop::OffscreenContext::Create(width, height, error);
        if (!level || !context) {
            state.SkipWithError(error.c_str());
            return;
        }
        gl::GlRenderer renderer;
        if (!renderer.Init(error, BenchRendererOptions())) {
            state.SkipWithError(error.c_str());
            return;
        }
        renderer.Draw(level->World->GetSystem<RenderGather>()->Frame(), width, height);
        glFinish();
        context->Bind();
    }
}
BENCHMARK(BM_LevelFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_FirstFrame(benchmark::State& state) {
    const int width = 720, height = 1280;
    const RenderFrame frame = StreetFrame();
    for (auto _ : state) {
        std::string error;
        auto context = desktop::OffscreenContext::Create(width, height, error);
        if (!context) {
            state.SkipWithError(error.c_str());
            return;
        }
        gl::GlRenderer renderer;
        if (!renderer.Init(error, BenchRendererOptions())) {
            state.SkipWithError(error.c_str());
            return;
        }
        renderer.Draw(frame, width, height);
        glFinish();
        context->Bind(); // the renderer frees its GL objects in its own context
    }
    state.counters["peak_rss_mb"] = PeakRssMb();
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
