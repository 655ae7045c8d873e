// The game in a phone's browser: the web counterpart of the window mode. The page (web/) has
// downloaded the content into /content and copied the saved data from IndexedDB into /data
// before main runs; every frame follows the browser's animation frame with the real frame time.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <emscripten.h>

#include "app/autoplay.hpp"
#include "app/game_probe.hpp"
#include "app/session.hpp"
#include "app/trace_hooks.hpp"
#include "gl/figure_pose.hpp"
#include "gl/font_atlas.hpp"
#include "gl/gl_renderer.hpp"
#include "hud/progress_bar.hpp"
#include "platform/audio/null_audio_device.hpp"
#include "platform/render/render.hpp"
#include "platform/scene/world.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/ui.hpp"
#include "web/canvas_size.hpp"
#include "web/data_watcher.hpp"
#include "web/openal_audio_device.hpp"
#include "web/web_haptics.hpp"
#include "web/web_input.hpp"
#include "web/web_page.hpp"
#include "web/webgl_context.hpp"

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kContentDir = "/content";
constexpr const char* kShippedStamp = "/cache/content_check"; // packed with the content
constexpr const char* kDataDir = "/data";

struct WebGame {
    lsapp::Session Session;
    ls::gl::GlRenderer Renderer;
    std::unique_ptr<ls::web::WebInput> Input;
    std::unique_ptr<ls::web::DataWatcher> Watcher;
    lsapp::Autoplay Autoplay;
    bool AutoplayOn = false;
    double LastMs = 0;
    double Scale = 1;
    std::vector<ls::web::WebPointerEvent> Events;
    long Frames = 0;
};

WebGame* g_game = nullptr;

void Frame(void*) {
    WebGame& game = *g_game;
    ls::World& world = *game.Session.World;
    auto& ui = *world.GetSystem<ls::UiInput>();

    double cssW = 0, cssH = 0, ratio = 1;
    ls::web::CanvasCssSize(kCanvas, cssW, cssH, ratio);
    const ls::web::CanvasSize size = ls::web::ComputeCanvasSize(cssW, cssH, ratio);
    ls::web::SetCanvasPixels(kCanvas, size.Drawable.x, size.Drawable.y);
    game.Scale = size.Scale;
    game.Input->SetScale(size.Scale);
    ui.SetWindowSize(size.Drawable.x, size.Drawable.y);

    game.Events.clear();
    game.Input->Poll(game.Events);
    for (const auto& e : game.Events) {
        using Kind = ls::web::WebPointerEvent::Kind;
        switch (e.Type) {
        case Kind::Down:
            ui.Press(e.Pointer, e.Position.x, e.Position.y);
            break;
        case Kind::Move:
            ui.Move(e.Pointer, e.Position.x, e.Position.y);
            break;
        case Kind::Up:
            if (e.HasPosition)
                ui.Release(e.Pointer, e.Position.x, e.Position.y);
            else
                ui.Release(e.Pointer);
            break;
        }
    }
    if (game.AutoplayOn) game.Autoplay.Act(world);

    // The real frame time; the World caps it, so a tab coming back from the background is one
    // long frame and not a jump across the level.
    const double now = emscripten_get_now();
    const float dt = float((now - game.LastMs) / 1000.0);
    game.LastMs = now;
    world.Step(dt);
    game.Renderer.Draw(world.GetSystem<ls::RenderGather>()->Frame(), size.Drawable.x,
                       size.Drawable.y);

    if (game.Watcher->Changed() && ls::web::StorageKept()) ls::web::SyncStorage();
    if (game.Frames++ == 0) ls::web::NotifyFirstFrame();
}

bool HasArgument(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return true;
    return false;
}

std::unique_ptr<ls::AudioDevice> MakeAudio() {
    std::string error;
    if (auto device = ls::web::OpenAlAudioDevice::Create(error)) return device;
    ls::Log::Warning(error + "; playing silently");
    return std::make_unique<ls::NullAudioDevice>();
}

} // namespace

// Test hooks for the browser tests and the page: the game's state as JSON, and where a named
// UI element is, in CSS pixels from the canvas's top left corner (as the input scripts do).
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* lastseat_probe() {
    static std::string text;
    if (!g_game) return "null";
    ls::World& world = *g_game->Session.World;
    nlohmann::json state = lsapp::Summary(world);
    state["frame"] = g_game->Frames;
    state["held"] = g_game->Input->HeldCount();
    state["pressed"] = world.GetSystem<ls::UiInput>()->IsPressed();
    state["scale"] = g_game->Scale;
    state["storageKept"] = ls::web::StorageKept();
    const ls::RenderFrame& frame = world.GetSystem<ls::RenderGather>()->Frame();
    state["fog"] = {frame.fog.color.r, frame.fog.color.g, frame.fog.color.b};
    state["skyTop"] = {frame.sky.top.r, frame.sky.top.g, frame.sky.top.b};
    if (auto bar = ProgressBar::Instance(); bar && bar->FillImage)
        state["progress"] = bar->FillImage->FillAmount;
    text = state.dump();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* lastseat_element_point(const char* name) {
    static std::string text;
    if (!g_game || !name) return "null";
    ls::World& world = *g_game->Session.World;
    auto& ui = *world.GetSystem<ls::UiInput>();
    auto centre = ui.ElementCenter(name, &world);
    ls::GameObject* element = ui.FindElement(name, &world);
    if (!centre || !element) return "null";
    // How far the element takes presses left and right of its centre: where a test may look
    // for its colour beside any label on it.
    const float step = 2.0f;
    float left = centre->x, right = centre->x;
    while (left > 0 && ui.HandlerAt({left - step, centre->y}, &world) == element)
        left -= step;
    while (right < float(ui.WindowSize().x) &&
           ui.HandlerAt({right + step, centre->y}, &world) == element)
        right += step;
    const float s = float(g_game->Scale);
    nlohmann::json out = {
        {"x", centre->x / s}, {"y", centre->y / s}, {"left", left / s}, {"right", right / s}};
    // Its colour: its own image's, else that of the last child image, drawn over the others.
    const ls::Image* image = element->GetComponent<ls::Image>();
    const ls::Image* lastChild = nullptr;
    for (ls::Transform* child : element->GetTransform().Children())
        if (child->GetGameObject().ActiveInHierarchy())
            if (auto* childImage = child->GetGameObject().GetComponent<ls::Image>())
                lastChild = childImage;
    if (!image) image = lastChild;
    if (image) {
        const ls::Color c = image->GetColor();
        out["color"] = {c.r, c.g, c.b, c.a};
    }
    text = out.dump();
    return text.c_str();
}

} // extern "C"

int main(int argc, char** argv) {
    ls::Log::SetConsoleLevel(
        lsapp::ParseLogLevel(HasArgument(argc, argv, "--debug") ? "debug" : "warning"));
    std::string error;
    if (!ls::web::CreateWebGl2Context(kCanvas, error)) {
        ls::web::ShowPageMessage("error", error);
        return 1;
    }
    auto game = std::make_unique<WebGame>();
    ls::gl::RendererOptions renderOptions;
    renderOptions.FontPath = std::string(kContentDir) + "/" + ls::gl::ContentFontFile;
    // The font's bake is kept in the page's storage beside the progress, so only a first visit
    // (or a new font) bakes it. Should the font fail, the renderer reads the file again and says
    // why.
    auto font = std::make_shared<ls::gl::FontAtlas>();
    ls::gl::AtlasFiles atlasFiles;
    atlasFiles.Cache = std::string(kDataDir) + "/cache/font_atlas.bin";
    std::string fontError;
    font->Load(renderOptions.FontPath, fontError, atlasFiles);
    font->LogSource();
    if (font->IsLoaded()) renderOptions.Font = font;
    if (!game->Renderer.Init(error, renderOptions)) {
        ls::web::ShowPageMessage("error", "The game could not start drawing: " + error);
        return 1;
    }

    lsapp::Options options;
    options.ContentDir = kContentDir;
    options.DataDir = kDataDir;
    // The build ships a check stamp for the content it packs (and should its check not have run,
    // the page keeps one in its storage): a visit of the same build skips the template check,
    // most of the content's load.
    const lsapp::ContentStamps stamps{std::string(kDataDir) + "/cache/content_check",
                                      kShippedStamp};
    ls::PlatformSetup setup;
    setup.Audio = MakeAudio();
    if (!game->Session.Open(options, std::move(setup), error, stamps)) {
        ls::web::ShowPageMessage("error", "The game's content is broken: " + error);
        return 1;
    }
    if (!ls::web::StorageKept())
        ls::web::ShowPageMessage("notice",
                                 "This browser does not let the game save: progress will not be "
                                 "kept when the page closes.");
    ls::World& world = *game->Session.World;
    ls::web::ConnectWebHaptics(world);
    ls::gl::FigurePoser::Install(world);
    game->Input = std::make_unique<ls::web::WebInput>(kCanvas);
    game->Watcher = std::make_unique<ls::web::DataWatcher>(kDataDir);
    game->AutoplayOn = HasArgument(argc, argv, "--autoplay");
    game->LastMs = emscripten_get_now();
    g_game = game.release(); // lives as long as the page
    emscripten_set_main_loop_arg(Frame, nullptr, 0, false);
    return 0;
}
