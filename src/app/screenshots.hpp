#pragma once
// Headless screenshots: render the gathered frame offscreen (EGL, no X server) at given times
// and write PNGs.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/options.hpp"

namespace ls {
class World;
}

namespace lsapp {

class ScreenshotTaker {
public:
    // `content` holds the HUD font.
    ScreenshotTaker(std::vector<Screenshot> shots, int width, int height,
                    std::filesystem::path content);
    ~ScreenshotTaker();
    // After a frame: writes every screenshot whose time has come. False with `error` on failure.
    bool Take(ls::World& world, std::string& error);
    // After the last frame, at `end` seconds: false with `error` naming a screenshot the run
    // ended before.
    bool AllTaken(double end, std::string& error) const;

private:
    struct Gl;
    std::vector<Screenshot> m_shots;
    int m_width, m_height;
    std::filesystem::path m_content;
    std::unique_ptr<Gl> m_gl;
    bool m_posing = false; // figures are posed once the first frame has been seen
};

} // namespace lsapp
