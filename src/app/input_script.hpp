#pragma once
// Input scripts: timed pointer input for headless runs, one command a line.
//
//   # comment
//   0.5 tap start        press and release at the centre of the active UI element "start"
//   1.0 hold touchfield  press there; the next `release` lets go
//   9.0 release
//   2.0 press 360 900    window pixels (720 x 1280 by default), origin top left
//   2.1 move 380 900
//
// Times are seconds from the start, in order; what is due at 0 comes in as soon as the scene has
// started (the second frame). The window's recording writes the same format.

#include <string>
#include <vector>

namespace lsapp {

struct InputCommand {
    enum class Kind { Press, Release, Move, Tap, Hold };
    double Time = 0;
    Kind Action = Kind::Press;
    float X = 0, Y = 0;  // press and move
    std::string Element; // tap and hold
    int Line = 0;
};

// Reads a script file of at most MaxInputScriptBytes (a device like /dev/zero never ends).
inline constexpr size_t MaxInputScriptBytes = 16 << 20;
bool ReadInputScriptFile(const std::string& path, std::string& text, std::string& error);

// Parses a whole script; on the first bad line returns false with "line N: ..." in `error`.
bool ParseInputScript(const std::string& text, std::vector<InputCommand>& out, std::string& error);
std::string FormatInputCommand(const InputCommand& command);

} // namespace lsapp
