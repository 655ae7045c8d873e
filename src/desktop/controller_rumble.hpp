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
    // Starts SDL's game-controller subsystem, or with `start` false leaves that to Start().
    explicit ControllerRumble(bool start = true);
    ~ControllerRumble(); // closes the controller and stops the subsystem
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    // Starts SDL's game-controller subsystem, once; on the thread that started SDL's video.
    void Start();
    // Rumbles at `strength` (0..1) for `seconds`. False when no controller could rumble (none
    // connected, or not started yet).
    bool Rumble(float strength, float seconds);
    bool HasController();

private:
    bool Open(); // the first game controller, when the open one is gone

    _SDL_GameController* m_controller = nullptr;
    bool m_tried = false;
    bool m_started = false;
};

// Hooks the world's Haptics (its ServicesSystem) to a controller rumble and returns the rumble
// (null for a world without services). With `start` false its SDL side waits for Start(), so the
// hook can be made on a thread that must not start SDL subsystems; pops until then rumble nothing.
std::shared_ptr<ControllerRumble> ConnectDesktopHaptics(World& world, bool start = true);

} // namespace ls::desktop
