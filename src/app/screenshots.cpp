/*
 * Keeps a queue of screenshots ordered by time and, after each frame, draws and writes those that
 * have come due. Take removes each one from the front of the queue as it handles it, so what is
 * left when the run ends is what AllTaken complains about. The offscreen context and its renderer
 * are made at the first due screenshot and shared by the later ones. Without the desktop shell a
 * due screenshot is an error.
 */
#include "app/screenshots.hpp"

#include <algorithm>

#include "platform/render/render.hpp"
#include "platform/scene/time.hpp"

#if LASTSEAT_HAS_DESKTOP
#include "desktop/offscreen.hpp"
#include "desktop/png_writer.hpp"
#include "gl/figure_pose.hpp"
#include "gl/gl_renderer.hpp"
#endif

namespace lsapp {

// Defined here so that the header needs no GL types. Members are destroyed in reverse order, so
// the renderer goes before the context it draws in; keep this order.
struct ScreenshotTaker::Gl {
#if LASTSEAT_HAS_DESKTOP
    std::unique_ptr<ls::desktop::OffscreenContext> context;
    std::unique_ptr<ls::gl::GlRenderer> renderer;
#endif
};

ScreenshotTaker::ScreenshotTaker(std::vector<Screenshot> shots, int width, int height,
                                 std::filesystem::path content)
    : m_shots(std::move(shots)), m_width(width), m_height(height), m_content(std::move(content)) {
    // Take looks only at the front, so the list must be ordered by time. The stable sort keeps
    // screenshots of the same time in the order given.
    std::stable_sort(m_shots.begin(), m_shots.end(),
                     [](const Screenshot& a, const Screenshot& b) { return a.At < b.At; });
}

ScreenshotTaker::~ScreenshotTaker() {
#if LASTSEAT_HAS_DESKTOP
    // There is no context when no screenshot came due or when creating it failed.
    if (m_gl && m_gl->context) {
        m_gl->context->Bind(); // the renderer frees its GL objects in its context
        m_gl->renderer.reset();
    }
#endif
}

bool ScreenshotTaker::Take(ls::World& world, std::string& error) {
    // Leaves before the poser is installed, so a run without screenshots, or with all of them
    // taken, does no further work here.
    if (m_shots.empty()) return true;
#if LASTSEAT_HAS_DESKTOP
    // Posed from the next frame on: the first frame of a run stands still in any case.
    if (!m_posing) m_posing = ls::gl::FigurePoser::Install(world) != nullptr;
#endif
    const double now = world.Time().UnscaledNow;
    // The small tolerance allows for rounding: sixty added steps of 1/60 may end a hair below 1.0,
    // and a screenshot at 1.0 should not slip to the next frame. A time between frames gets the
    // next one: with frames at 0.500 and 0.517, a screenshot at 0.51 shows the second. Several can
    // be due in one frame.
    while (!m_shots.empty() && m_shots.front().At <= now + 1e-9) {
        // Copied because the erase destroys the front element. It leaves the queue before it is
        // drawn, so a failed one is not tried again.
        Screenshot shot = m_shots.front();
        m_shots.erase(m_shots.begin());
#if LASTSEAT_HAS_DESKTOP
        if (!m_gl) {
            m_gl = std::make_unique<Gl>();
            m_gl->context = ls::desktop::OffscreenContext::Create(m_width, m_height, error);
            if (!m_gl->context) return false;
            m_gl->context->Bind();
            m_gl->renderer = std::make_unique<ls::gl::GlRenderer>();
            if (!m_gl->renderer->Init(error, {(m_content / ls::gl::ContentFontFile).string()}))
                return false;
        }
        auto* gather = world.GetSystem<ls::RenderGather>();
        if (!gather) {
            error = "screenshots need the render data gathered";
            return false;
        }
        // Later screenshots skip the set-up above, so the context is bound here for each of them.
        m_gl->context->Bind();
        m_gl->renderer->Draw(gather->Frame(), m_width, m_height);
        if (!ls::desktop::WritePng(shot.File, m_width, m_height, m_gl->context->ReadRgba(), error))
            return false;
        ls::Log::Info(ls::Str("screenshot ", shot.File, " at ", now, " s"));
#else
        error = "this build has no renderer (built without the desktop shell)";
        return false;
#endif
    }
    return true;
}

bool ScreenshotTaker::AllTaken(double end, std::string& error) const {
    if (m_shots.empty()) return true;
    // The front is the earliest one left, so only that one is named even if more are missing.
    error = ls::Str("the run ended at ", end, " s, before the screenshot ", m_shots.front().File,
                    " at ", m_shots.front().At, " s: it was not written");
    return false;
}

} // namespace lsapp
