#pragma once
// Vibration on the desktop: a haptic pop rumbles the first connected game controller briefly.
// With none connected a pop does nothing. Controllers plugged in during play are found at the
// next pop (the window's event loop keeps SDL's device list current).

#include <memory>

struct _SDL_GameController;

namespace ls {
class World;
}

namespace ls::desktop {

class ControllerRumble {
public:
    ControllerRumble();  // starts SDL's game-controller subsystem
    ~ControllerRumble(); // closes the controller and stops the subsystem
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    // Rumbles at `strength` (0..1) for `seconds`. False when no controller could rumble.
    bool Rumble(float strength, float seconds);
    bool HasController();

private:
    bool Open(); // the first game controller, when the open one is gone

    _SDL_GameController* m_controller = nullptr;
    bool m_started = false;
};

// Hooks the world's Haptics (its ServicesSystem) to a controller rumble. Does nothing for a
// world without services.
void ConnectDesktopHaptics(World& world);

} // namespace ls::desktop
