#pragma once
// What the shell asks of the page around the canvas (web/index.html and web/pre.js): messages
// for the player, vibration, and the IndexedDB copy of the data directory.

#include <string>

namespace ls::web {

// The canvas's size on the page, in CSS pixels, and the device pixel ratio.
void CanvasCssSize(const char* selector, double& width, double& height, double& pixelRatio);
void SetCanvasPixels(const char* selector, int width, int height);

// A line the player reads over the game ("error": play cannot go on; "notice": it can).
void ShowPageMessage(const char* kind, const std::string& text);

// Vibrates for `milliseconds` where the browser can (navigator.vibrate); false where not.
bool Vibrate(int milliseconds);

// False when IndexedDB could not be opened when the page loaded (private mode, storage
// refused): the game plays, but progress lives only as long as the page.
bool StorageKept();
// Tells the page the first frame is drawn (it hides the loading screen and notes the time).
void NotifyFirstFrame();

// Copies the data directory to IndexedDB (queued behind a copy still running).
void SyncStorage();

} // namespace ls::web
