/*
 * Checks how a timed input script turns into commands and back again. ParseInputScript fills a
 * command vector and an error string that the caller owns, and FormatInputCommand turns one
 * command into a line that the parser accepts. The tests go from plain reading, through a round
 * trip of parse, format and parse, to malformed text that must be refused.
 */
#include <gtest/gtest.h>

#include "app/input_script.hpp"

namespace {

using lsapp::InputCommand;
using lsapp::ParseInputScript;

TEST(InputScript, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
    const char* text = "# a run\n"
                       "\n"
                       "0.5 tap startbutton\n"
                       "1 hold touchfield   # hold to run\n"
                       "2.0 press 360 900\n"
                       "2.25 move 380.5 910\n"
                       "9 release\n";
    std::vector<InputCommand> commands;
    std::string error;
    ASSERT_TRUE(ParseInputScript(text, commands, error)) << error;
    ASSERT_EQ(commands.size(), 5u);
    EXPECT_EQ(commands[0].Action, InputCommand::Kind::Tap);
    EXPECT_EQ(commands[0].Element, "startbutton");
    EXPECT_DOUBLE_EQ(commands[0].Time, 0.5);
    EXPECT_EQ(commands[1].Action, InputCommand::Kind::Hold);
    EXPECT_EQ(commands[1].Line, 4);
    EXPECT_EQ(commands[2].Action, InputCommand::Kind::Press);
    EXPECT_FLOAT_EQ(commands[2].X, 360);
    EXPECT_FLOAT_EQ(commands[2].Y, 900);
    EXPECT_EQ(commands[3].Action, InputCommand::Kind::Move);
    EXPECT_FLOAT_EQ(commands[3].X, 380.5f);
    EXPECT_EQ(commands[4].Action, InputCommand::Kind::Release);
}

TEST(InputScript, FormattedCommandsReadBackTheSame) {
    std::vector<InputCommand> commands;
    std::string error;
    // Times of any size keep every digit (1e27 and more used to be cut).
    ASSERT_TRUE(ParseInputScript("0.25 tap startbutton\n1.5 press 10 20\n2 move 11 21\n3 release\n"
                                 "1e27 release\n1.5e300 release\n",
                                 commands, error));
    std::string again;
    // The formatter returns the line without its end, so the newline is added here to keep the
    // commands apart.
    for (const auto& c : commands)
        again += lsapp::FormatInputCommand(c) + "\n";
    std::vector<InputCommand> reread;
    ASSERT_TRUE(ParseInputScript(again, reread, error)) << error << "\n" << again;
    ASSERT_EQ(reread.size(), commands.size());
    for (size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(reread[i].Action, commands[i].Action);
        EXPECT_DOUBLE_EQ(reread[i].Time, commands[i].Time);
        EXPECT_EQ(reread[i].Element, commands[i].Element);
        EXPECT_FLOAT_EQ(reread[i].X, commands[i].X);
    }
}

TEST(InputScript, BadLinesAreRefusedWithTheirLineNumber) {
    struct Case {
        const char* Text;
        const char* Expected; // start of the error
    };
    const Case cases[] = {
        {"0 tap startbutton\nsoon press 1 2\n", "line 2"},
        {"0 jump\n", "line 1"},
        {"0 press 1\n", "line 1"},
        {"0 press 1 2 3\n", "line 1"},
        {"0 tap\n", "line 1"},
        {"1 release\n0.5 release\n", "line 2"},
        {"-1 release\n", "line 1"},
        {"0 move x 2\n", "line 1"},
    };
    for (const auto& c : cases) {
        std::vector<InputCommand> commands;
        std::string error;
        EXPECT_FALSE(ParseInputScript(c.Text, commands, error)) << c.Text;
        // rfind with position 0 can match only at the very start, so the result is 0 for a
        // matching prefix and npos otherwise.
        EXPECT_EQ(error.rfind(c.Expected, 0), 0u) << c.Text << " gave: " << error;
    }
}

} // namespace
