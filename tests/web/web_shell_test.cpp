// The browser shell's plain parts: fingers to pointers, the canvas's pixel count, and noticing
// writes to the data directory (what decides when IndexedDB is brought up to date).
#include <fstream>

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"
#include "web/canvas_size.hpp"
#include "web/data_watcher.hpp"
#include "web/pointer_tracker.hpp"

namespace ls::web {
namespace {

TEST(PointerTracker, FirstFingerIsPrimaryAndEveryFingerHasItsOwnPointer) {
    PointerTracker t;
    EXPECT_EQ(t.Down(7), 0);            // first finger: the primary pointer
    EXPECT_EQ(t.Down(9), 1);            // a second finger: a pointer of its own
    EXPECT_EQ(t.Down(7), std::nullopt); // the same finger again is not a new press
    EXPECT_EQ(t.Find(9), 1);
    EXPECT_EQ(t.Up(7), 0);
    EXPECT_EQ(t.Up(7), std::nullopt); // released once only
    EXPECT_EQ(t.Find(7), std::nullopt);
    // With the primary free again, the next finger takes it; the mouse is one more source.
    EXPECT_EQ(t.Down(PointerTracker::MouseKey), 0);
    EXPECT_EQ(t.Down(11), 2);
    EXPECT_EQ(t.HeldCount(), 3);
}

TEST(PointerTracker, ReleaseAllLetsGoOfEveryHeldPointerOnce) {
    PointerTracker t;
    t.Down(1);
    t.Down(2);
    std::vector<int> released = t.ReleaseAll();
    EXPECT_EQ(released, (std::vector<int>{0, 1}));
    EXPECT_EQ(t.HeldCount(), 0);
    EXPECT_TRUE(t.ReleaseAll().empty());
    // The touchend the browser may still send afterwards changes nothing.
    EXPECT_EQ(t.Up(1), std::nullopt);
}

TEST(CanvasSize, DevicePixelsUnderTheBudget) {
    struct Case {
        double W, H, Ratio;
        glm::ivec2 Drawable;
    };
    const double budget = DefaultPixelBudget;
    for (const Case& c : {
             Case{360, 640, 2, {720, 1280}},   // a phone at 2x: full resolution
             Case{360, 640, 3, {1080, 1920}},  // at 3x: exactly the budget
             Case{412, 915, 3.5, {966, 2145}}, // beyond: scaled down to fit the budget
             Case{1280, 720, 1, {1280, 720}},  // landscape desktop: letterboxed by the renderer
             Case{360, 640, 0, {360, 640}},    // a nonsense ratio counts as 1
             Case{0, 0, 2, {2, 2}},            // a hidden canvas still gets a pixel or more
         }) {
        const CanvasSize s = ComputeCanvasSize(c.W, c.H, c.Ratio, budget);
        EXPECT_EQ(s.Drawable, c.Drawable) << c.W << "x" << c.H << " @" << c.Ratio;
        EXPECT_LE(double(s.Drawable.x) * s.Drawable.y, budget * 1.0001);
    }
}

TEST(DataWatcher, NoticesWritesAddsAndRemovalsOnlyOnce) {
    lstest::TempDir dir;
    auto write = [&](const char* name, const char* text) {
        std::ofstream(dir.Path() / name) << text;
    };
    write("prefs.json", "{}");
    DataWatcher watcher(dir.Path());
    EXPECT_FALSE(watcher.Changed()); // what was there at the start is not a change
    write("analytics.jsonl", "{\"event\":1}\n");
    EXPECT_TRUE(watcher.Changed());
    EXPECT_FALSE(watcher.Changed());
    write("prefs.json", "{\"int\":{}}"); // longer: a new size even within the clock's tick
    EXPECT_TRUE(watcher.Changed());
    std::filesystem::remove(dir.Path() / "analytics.jsonl");
    EXPECT_TRUE(watcher.Changed());
    EXPECT_FALSE(watcher.Changed());
}

TEST(DataWatcher, AMissingDirectoryIsNoChangeAndNoError) {
    DataWatcher watcher("/nonexistent/lastseat/data");
    EXPECT_FALSE(watcher.Changed());
}

} // namespace
} // namespace ls::web
