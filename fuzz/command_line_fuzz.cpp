// The command line: arguments (the input split at zero bytes) are checked against the game's
// options or refused, and a refusal's message is one printable line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/command_line.h"
#include "engine/runtime/main_loop.h"
#include "fuzz_support.h"

// Log output goes off once at start; after that each input becomes one argument list, and two
// readers take it in turn. CommandLine::check applies the rule table first, and only a line it
// accepts reaches MainLoopOptions. A refusal ends the run normally once its message has been
// scanned, while a broken requirement aborts the process.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarvik::fuzz::silence_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvik;
    using Kind = CommandLine::Rule::Kind;
    static constexpr CommandLine::Rule RULES[] = {
        {"headless", Kind::FLAG, 0}, {"server", Kind::FLAG, 0},
        {"scene", Kind::TEXT, 0},    {"screenshot", Kind::TEXT, 0},
        {"connect", Kind::TEXT, 0},  {"frames", Kind::COUNT, MainLoop::MAX_FRAMES},
    };
    std::vector<std::string> args{"tarvik"};
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    // The piece after the last zero byte has no terminator, so it is added here: bytes a, 0, b
    // give tarvik, a, b, and empty input gives tarvik and one empty argument.
    args.push_back(current);
    std::vector<const char*> argv;
    // Pointers are taken only after args has stopped growing, since a later push_back could move
    // the strings and leave them dangling.
    for (const std::string& a : args) argv.push_back(a.c_str());
    const CommandLine line(static_cast<int>(argv.size()), argv.data());
    std::string error;
    if (!line.check(RULES, error)) {
        for (char c : error) {
            const auto byte = static_cast<unsigned char>(c);
            fuzz::require(byte >= 0x20 && byte < 0x7f, "a refusal prints a raw byte");
        }
        return 0;
    }
    MainLoopOptions options;
    if (MainLoopOptions::from_command_line(line, options)) {
        fuzz::require(line.option("frames").empty() || options.frames >= 1,
                      "a frame count passed the check but runs unbounded");
    }
    return 0;
}
