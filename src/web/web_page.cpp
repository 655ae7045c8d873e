/*
 * Bridges C++ calls to the page's JavaScript and to Emscripten's canvas functions. Page hooks are
 * looked up at each call, and a missing one is skipped or, for messages, replaced by the console.
 * Strings cross as UTF-8 pointers that the script decodes during the call.
 */
#include "web/web_page.hpp"

#include <algorithm>
#include <cmath>

#include <emscripten.h>
#include <emscripten/html5.h>

namespace ls::web {

namespace {

// clang-format off
EM_JS(void, ls_page_message, (const char* kind, const char* text), {
    if (typeof lastseatShowMessage === "function")
        lastseatShowMessage(UTF8ToString(kind), UTF8ToString(text));
    else
        console.error(UTF8ToString(text));
});

// Returns 0 when the function is absent, refuses or throws, so no script exception reaches C++.
EM_JS(int, ls_page_vibrate, (int ms), {
    if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return 0;
    try { return navigator.vibrate(ms) ? 1 : 0; } catch (e) { return 0; }
});

// A flag the page never set reads as 0, the same as storage refused.
EM_JS(int, ls_page_storage_kept, (), {
    return Module.lastseatStorageKept ? 1 : 0;
});

EM_JS(void, ls_page_sync_storage, (), {
    if (Module.lastseatSyncStorage) Module.lastseatSyncStorage();
});
EM_JS(void, ls_page_first_frame, (), {
    Module.lastseatFirstFrameMs = performance.now();
    if (typeof lastseatStarted === "function") lastseatStarted();
});
// clang-format on

} // namespace

void CanvasCssSize(const char* selector, double& width, double& height, double& pixelRatio) {
    width = height = 0;
    emscripten_get_element_css_size(selector, &width, &height);
    pixelRatio = emscripten_get_device_pixel_ratio();
}

void SetCanvasPixels(const char* selector, int width, int height) {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(selector, &w, &h);
    // Assigning a canvas size clears its contents even when the numbers are equal, so unchanged
    // sizes are skipped.
    if (w != width || h != height) emscripten_set_canvas_element_size(selector, width, height);
}

void ShowPageMessage(const char* kind, const std::string& text) {
    ls_page_message(kind, text.c_str());
}

bool Vibrate(int milliseconds) {
    // Negative lengths become 0, which tells the browser to cancel a running vibration.
    return ls_page_vibrate(std::max(0, milliseconds)) != 0;
}

bool StorageKept() {
    return ls_page_storage_kept() != 0;
}

void NotifyFirstFrame() {
    ls_page_first_frame();
}

void SyncStorage() {
    ls_page_sync_storage();
}

} // namespace ls::web
