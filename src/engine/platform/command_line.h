// CommandLine: the program's arguments split at a bare "--" into the engine's options before it
// and the user arguments after it (a tool's step, say), with lookups of "--name=value" options
// and bare "--name" flags. Options nobody asks about are simply ignored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

class CommandLine {
public:
    CommandLine() = default;
    /// `argv[0]` is the program; the separator "--" itself belongs to neither side.
    CommandLine(int argc, const char* const* argv);

    const std::string& program() const { return _program; }
    /// Arguments before the first bare "--" (all of them when there is none).
    const std::vector<std::string>& engine_args() const { return _engine_args; }
    /// Arguments after the first bare "--", in order.
    const std::vector<std::string>& user_args() const { return _user_args; }

    /// The text after "--name=" of the first argument, on either side of "--", that begins so;
    /// `fallback` when there is none. A bare "--name" carries no value and is not found.
    std::string option(std::string_view name, std::string_view fallback = "") const;
    /// True when some argument is exactly "--name".
    bool has_flag(std::string_view name) const;

private:
    template <class Visit>
    bool _any_arg(Visit visit) const;

    std::string _program;
    std::vector<std::string> _engine_args;
    std::vector<std::string> _user_args;
};

}  // namespace tarvik
