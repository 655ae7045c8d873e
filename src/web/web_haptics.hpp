#pragma once
// Vibration in the browser: a haptic pop vibrates the phone through navigator.vibrate where the
// browser has it, and does nothing where it has not.

namespace ls {
class World;
}

namespace ls::web {

// Hooks the world's Haptics (its ServicesSystem) to the page's vibration. Does nothing for a
// world without services.
void ConnectWebHaptics(World& world);

} // namespace ls::web
