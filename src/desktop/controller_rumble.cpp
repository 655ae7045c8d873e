/*
 * Drives the vibration of one SDL game controller for the world's haptics. The hook calls Rumble,
 * which goes through Open to get a controller that is still attached, and Open finds none until
 * Start has brought the subsystem up.
 */
#include "desktop/controller_rumble.hpp"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/scene/log.hpp"
#include "platform/scene/world.hpp"
#include "platform/services/haptics.hpp"
#include "platform/services/services_system.hpp"

namespace ls::desktop {

ControllerRumble::ControllerRumble(bool start) {
    if (start) Start();
}

void ControllerRumble::Start() {
    if (m_tried) return;
    // Set before the attempt, so a failed start is not tried again.
    m_tried = true;
    m_started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!m_started) Log::Debug(Str("haptics: no game controller support: ", SDL_GetError()));
}

ControllerRumble::~ControllerRumble() {
    // The controller must be closed while its subsystem still runs.
    if (m_controller) SDL_GameControllerClose(m_controller);
    if (m_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool ControllerRumble::Open() {
    if (!m_started) return false;
    if (m_controller && SDL_GameControllerGetAttached(m_controller)) return true;
    if (m_controller) {
        SDL_GameControllerClose(m_controller);
        m_controller = nullptr;
    }
    SDL_GameControllerUpdate(); // picks up devices added since the last event poll
    // Joysticks that SDL cannot treat as game controllers are skipped, and one that fails to open
    // gives way to the next.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        m_controller = SDL_GameControllerOpen(i);
        if (m_controller) {
            Log::Debug(Str("haptics: rumbling ", SDL_GameControllerName(m_controller)));
            return true;
        }
    }
    return false;
}

bool ControllerRumble::HasController() {
    return Open();
}

bool ControllerRumble::Rumble(float strength, float seconds) {
    if (!Open()) return false;
    // Clamping lets NaN through, and lround has no defined result for it.
    if (!std::isfinite(strength) || !std::isfinite(seconds)) return false;
    // A strength of 0.5 gives 32768 of 65535 on both motors; below, 5 seconds are cut to 2000 ms.
    const auto level = Uint16(std::lround(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF));
    const auto ms = Uint32(std::lround(std::clamp(seconds, 0.0f, 2.0f) * 1000.0f));
    return SDL_GameControllerRumble(m_controller, level, level, ms) == 0;
}

std::shared_ptr<ControllerRumble> ConnectDesktopHaptics(World& world, bool start) {
    auto* services = world.GetSystem<ServicesSystem>();
    if (!services) return nullptr;
    auto rumble = std::make_shared<ControllerRumble>(start);
    // The callback shares ownership, so the rumble lives on when the caller drops the returned
    // pointer.
    services->GetHaptics().SetRumble(
        [rumble](float strength, float seconds) { rumble->Rumble(strength, seconds); });
    return rumble;
}

} // namespace ls::desktop
