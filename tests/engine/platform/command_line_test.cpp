/*
 * Feeds argument lists to CommandLine and checks what comes out: the split at the first "--", the
 * lookup of values and flags, and the validation against a table of rules. Each table row is
 * turned into an argument vector by parse, which puts a program name in front as a real command
 * line has. Lookups and validation read both sides of the separator, while the two argument lists
 * keep the sides apart. Values count only when joined to their option by '='.
 */
#include "engine/platform/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvik {
namespace {

// The vector is taken by value so the program name can be put in front. Its pointer array is gone
// when this returns, though the literals live on, so the result must not refer back to the array.
CommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "tarvik");
    return CommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, SplitsEngineOptionsFromUserArgumentsAtTheFirstSeparator) {
    struct Case {
        std::vector<const char*> args;
        std::vector<std::string> engine;
        std::vector<std::string> user;
    };
    // Only an argument that is exactly "--" separates, and it goes into neither list. Later ones
    // are plain user arguments: "scene -- x" stays three entries. "-" and "---" pass through as
    // engine arguments.
    const Case cases[] = {
        {{}, {}, {}},
        {{"--headless", "--server"}, {"--headless", "--server"}, {}},
        {{"--", "tileset"}, {}, {"tileset"}},
        {{"--headless", "--", "scene", "--", "x"}, {"--headless"}, {"scene", "--", "x"}},
        {{"--"}, {}, {}},
        {{"-", "---", "--x"}, {"-", "---", "--x"}, {}},
    };
    for (const Case& c : cases) {
        const CommandLine line = parse(c.args);
        EXPECT_EQ(line.program(), "tarvik");
        EXPECT_EQ(line.engine_args(), c.engine);
        EXPECT_EQ(line.user_args(), c.user);
    }
}

TEST(CommandLine, OptionReturnsTheValueOfTheFirstMatchingArgument) {
    struct Case {
        std::vector<const char*> args;
        const char* name;
        const char* fallback;
        std::string expected;
    };
    const Case cases[] = {
        {{"--port=9000"}, "port", "7777", "9000"},
        {{}, "port", "7777", "7777"},
        {{"--port"}, "port", "7777", "7777"},             // a bare flag carries no value
        {{"--port", "9000"}, "port", "7777", "7777"},     // nor does the next argument
        {{"--port="}, "port", "7777", ""},                // present but empty
        {{"--port=1", "--port=2"}, "port", "", "1"},      // the first one counts
        {{"--", "--room=ABCD"}, "room", "TEST", "ABCD"},  // user side too
        {{"--room=XY", "--", "--room=ABCD"}, "room", "TEST", "XY"},
        {{"--connect=ws://host:1/a=b"}, "connect", "", "ws://host:1/a=b"},
        {{"--ports=1"}, "port", "7777", "7777"},
        {{"--portal=1"}, "port", "7777", "7777"},
        {{"-port=1", "port=2"}, "port", "x", "x"},
        {{"--max-players=4"}, "max-players", "2", "4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse(c.args).option(c.name, c.fallback), c.expected)
            << c.name << " among " << c.args.size() << " args";
    }
}

TEST(CommandLine, FlagMatchesOnlyTheBareOption) {
    struct Case {
        std::vector<const char*> args;
        const char* name;
        bool expected;
    };
    // The whole argument has to equal "--" plus the name, so an option can be found by option() or
    // by has_flag(), but one argument never satisfies both.
    const Case cases[] = {
        {{"--server"}, "server", true},
        {{"--", "--server"}, "server", true},
        {{"--server=1"}, "server", false},  // a value does not make the flag
        {{"--servers"}, "server", false},
        {{"-server", "server"}, "server", false},
        {{"--stats", "--unknown-thing"}, "stats", true},
        {{}, "server", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse(c.args).has_flag(c.name), c.expected) << c.name;
    }
}

TEST(CommandLine, EmptyOrMissingArgumentVectorIsHarmless) {
    // A count of 0 means the null vector must not be read at all.
    const CommandLine none(0, nullptr);
    EXPECT_TRUE(none.engine_args().empty());
    EXPECT_EQ(none.option("port", "7777"), "7777");
    // A null entry in the middle is skipped and does not end the list, so the flag behind it is
    // still found.
    const char* argv[] = {"tarvik", nullptr, "--stats"};
    EXPECT_TRUE(CommandLine(3, argv).has_flag("stats"));
}

TEST(CommandLine, CheckRefusesEmptyAndMalformedValuesOfKnownOptions) {
    using Kind = CommandLine::Rule::Kind;
    // The last field is the upper bound of a COUNT, whose lower bound is 1; it is 0 for the kinds
    // that have no range.
    static constexpr CommandLine::Rule RULES[] = {
        {"headless", Kind::FLAG, 0},
        {"scene", Kind::TEXT, 0},
        {"frames", Kind::COUNT, 1000},
    };
    struct Case {
        std::vector<const char*> args;
        const char* error;  // empty: accepted
    };
    // Options without a rule pass, even with an empty value such as "--other=". A bare "--frames"
    // is an error here, although option() would quietly give the fallback. In the last row the
    // escape byte, the backslash and 0xff are written as hex, so a quoted value cannot send
    // control codes to a terminal; escaping the backslash keeps typed text distinct from escaped
    // bytes.
    const Case cases[] = {
        {{"--headless", "--frames=120", "--scene=scenes/main", "--other=", "--"}, ""},
        {{"--frames="}, "--frames needs a value (--frames=<n>)"},
        {{"--frames"}, "--frames needs a value (--frames=<n>)"},
        {{"--scene="}, "--scene needs a value (--scene=<text>)"},
        {{"--frames=0"}, "--frames wants a whole number from 1 to 1000, not \"0\""},
        {{"--frames=1001"}, "--frames wants a whole number from 1 to 1000, not \"1001\""},
        {{"--frames=12x"}, "--frames wants a whole number from 1 to 1000, not \"12x\""},
        {{"--frames=-5"}, "--frames wants a whole number from 1 to 1000, not \"-5\""},
        {{"--headless=yes"}, "--headless takes no value, not \"--headless=yes\""},
        {{"--", "--frames="}, "--frames needs a value (--frames=<n>)"},  // read on both sides
        {{"--frames=\x1b[2J\\\xff"},
         "--frames wants a whole number from 1 to 1000, not \"\\x1b[2J\\x5c\\xff\""},
    };
    for (const Case& c : cases) {
        std::string error;
        const bool ok = parse(c.args).check(RULES, error);
        // The result and the message have to agree: accepted arguments leave the error empty.
        EXPECT_EQ(ok, std::string(c.error).empty()) << c.error;
        EXPECT_EQ(error, c.error);
    }
    // Long values are cut to 200 characters plus "...", which keeps an error message short
    // whatever was typed.
    EXPECT_EQ(CommandLine::printable(std::string(300, 'a')), std::string(200, 'a') + "...");
}

}  // namespace
}  // namespace tarvik
