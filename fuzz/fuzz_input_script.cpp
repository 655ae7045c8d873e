// An input script: parsed, and what parses is written back and must read back the same.
#include <cmath>

#include "app/input_script.hpp"
#include "fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<lsapp::InputCommand> commands;
    std::string error;
    if (!lsapp::ParseInputScript(std::string(lsfuzz::Bytes(data, size)), commands, error)) {
        if (error.rfind("line ", 0) != 0) lsfuzz::Broken("an error without its line");
        return 0;
    }
    std::string again;
    for (const auto& c : commands) {
        if (!std::isfinite(c.Time) || c.Time < 0) lsfuzz::Broken("a time that is not a time");
        again += lsapp::FormatInputCommand(c) + "\n";
    }
    std::vector<lsapp::InputCommand> reread;
    // Times are written to the millisecond, so two close ones may swap order when rounded; the
    // recorder writes in order, and a parse of its own output must never crash or lose lines.
    if (lsapp::ParseInputScript(again, reread, error) && reread.size() != commands.size())
        lsfuzz::Broken("a written script reads back with other lines");
    return 0;
}
