/*
 * Turns the text of an input script into timed commands, and a command back into a line of that
 * text. ReadInputScriptFile only loads the bytes, within a size limit; ParseInputScript then goes
 * through them line by line and stops at the first bad one. Commands come out in time order, which
 * the headless player relies on.
 */
#include "app/input_script.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace lsapp {

namespace {

// The whole word must be a number: "1.5x" stops strtod at the x and fails. "inf", "nan" and an
// overflowing "1e999" do parse, and are turned down by isfinite.
bool ParseNumber(const std::string& word, double& out) {
    if (word.empty()) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

} // namespace

bool ReadInputScriptFile(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the input script " + path;
        return false;
    }
    text.clear();
    char buffer[65536];
    // The last block is usually short: read then fails, but gcount still tells how many bytes came
    // in. The size is tested after each block, so an endless file is given up at most one buffer
    // past the limit.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, size_t(in.gcount()));
        if (text.size() > MaxInputScriptBytes) {
            error = "the input script " + path + " is larger than " +
                    std::to_string(MaxInputScriptBytes >> 20) + " MiB";
            return false;
        }
    }
    // End of file sets only the eof and fail bits; bad means that the reading itself broke.
    if (in.bad()) {
        error = "cannot read the input script " + path;
        return false;
    }
    return true;
}

bool ParseInputScript(const std::string& text, std::vector<InputCommand>& out, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    double last = 0;
    out.clear();
    while (std::getline(lines, line)) {
        ++number;
        if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;)
            w.push_back(s);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        InputCommand c;
        c.Line = number;
        if (!ParseNumber(w[0], c.Time) || c.Time < 0)
            return fail("expected a time in seconds, got \"" + w[0] + "\"");
        // Equal times pass and keep their order in the script, so a press and a move can share
        // 2.0.
        if (c.Time < last) return fail("times must not go backwards");
        last = c.Time;
        if (w.size() < 2) return fail("expected a command after the time");
        const std::string& verb = w[1];
        if (verb == "press" || verb == "move") {
            double x, y;
            if (w.size() != 4 || !ParseNumber(w[2], x) || !ParseNumber(w[3], y))
                return fail("expected \"" + verb + " X Y\" with two numbers");
            c.Action = verb == "press" ? InputCommand::Kind::Press : InputCommand::Kind::Move;
            c.X = float(x);
            c.Y = float(y);
        } else if (verb == "release") {
            if (w.size() != 2) return fail("\"release\" takes nothing after it");
            c.Action = InputCommand::Kind::Release;
        } else if (verb == "tap" || verb == "hold") {
            if (w.size() != 3) return fail("expected \"" + verb + " NAME\"");
            c.Action = verb == "tap" ? InputCommand::Kind::Tap : InputCommand::Kind::Hold;
            c.Element = w[2];
        } else {
            return fail("unknown command \"" + verb + "\" (press, release, move, tap, hold)");
        }
        out.push_back(std::move(c));
    }
    return true;
}

// Rounds to milliseconds and whole pixels: 0.12345 s and x 359.6 are written as 0.123 and 360.
// Rounding cannot swap two times, so commands in order stay in order when read back.
std::string FormatInputCommand(const InputCommand& c) {
    // Sized for any double: "%.3f" of 1e308 is 313 characters.
    char time[400];
    std::snprintf(time, sizeof time, "%.3f", c.Time);
    std::string out = time;
    switch (c.Action) {
    case InputCommand::Kind::Press:
        return out + " press " + std::to_string(int(std::lround(c.X))) + " " +
               std::to_string(int(std::lround(c.Y)));
    case InputCommand::Kind::Move:
        return out + " move " + std::to_string(int(std::lround(c.X))) + " " +
               std::to_string(int(std::lround(c.Y)));
    case InputCommand::Kind::Release:
        return out + " release";
    case InputCommand::Kind::Tap:
        return out + " tap " + c.Element;
    case InputCommand::Kind::Hold:
        return out + " hold " + c.Element;
    }
    return out;
}

} // namespace lsapp
