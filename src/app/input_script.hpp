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
// Times are seconds from the start, in order. The window's recording writes the same format.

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

// Parses a whole script; on the first bad line returns false with "line N: ..." in `error`.
bool ParseInputScript(const std::string& text, std::vector<InputCommand>& out, std::string& error);
std::string FormatInputCommand(const InputCommand& command);

} // namespace lsapp
