// CommandLine: the program's arguments split at a bare "--" into the engine's options before it
// and the user arguments after it (a tool's step, say), with lookups of "--name=value" options
// and bare "--name" flags. Options nobody asks about are simply ignored; the program checks the
// ones it knows before it starts anything (check()).
#pragma once

#include <span>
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

    /// An option the program knows, and the form its arguments must take.
    struct Rule {
        enum class Kind {
            FLAG,   ///< "--name" alone
            TEXT,   ///< "--name=<text>", the text not empty
            COUNT,  ///< "--name=<n>", a whole number from 1 to `max_count`
        };
        std::string_view name;
        Kind kind = Kind::FLAG;
        long long max_count = 0;
    };
    /// Checks every argument, on either side of "--", that names one of `rules`: a flag given a
    /// value, a valued option without one, an empty text or a malformed count is refused, and
    /// `error` says which in printable form. Other arguments are left alone.
    bool check(std::span<const Rule> rules, std::string& error) const;

    /// `text` with control bytes, bytes past ASCII and backslashes written as "\xNN", cut to a
    /// readable length, so a message quoting an argument stays one clean line.
    static std::string printable(std::string_view text);

private:
    template <class Visit>
    bool _any_arg(Visit visit) const;

    std::string _program;
    std::vector<std::string> _engine_args;
    std::vector<std::string> _user_args;
};

}  // namespace tarvik
