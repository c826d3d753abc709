/*
 * Keeps the arguments in two lists and answers lookups through one shared walk, _any_arg(), which
 * stops at the first argument its visitor accepts. Validation uses the same walk with a visitor
 * that accepts a bad argument, so a hit there means refusal and the error describes the first
 * problem found.
 */
#include "engine/platform/command_line.h"

#include <algorithm>
#include <charconv>

namespace tarvik {

namespace {

// Enough to recognise any sensible argument; longer text is cut with a marker.
constexpr size_t PRINTABLE_LENGTH = 200;

// Returns true for an argument that does not concern this rule, and writes the error only when
// returning false. The "=" is part of the match, so a rule named "port" ignores "--ports=1".
bool check_arg(const CommandLine::Rule& rule, std::string_view arg, std::string& error) {
    using Kind = CommandLine::Rule::Kind;
    const std::string flag = "--" + std::string(rule.name);
    const bool bare = arg == flag;
    const bool valued = arg.starts_with(flag + "=");
    if (!bare && !valued) return true;
    if (rule.kind == Kind::FLAG) {
        if (valued) error = flag + " takes no value, not \"" + CommandLine::printable(arg) + "\"";
        return bare;
    }
    const std::string_view value = valued ? arg.substr(flag.size() + 1) : std::string_view();
    // Reached by both "--name" and "--name=".
    if (value.empty()) {
        error = flag + " needs a value (" + flag + "=" +
                (rule.kind == Kind::COUNT ? "<n>" : "<text>") + ")";
        return false;
    }
    if (rule.kind == Kind::COUNT) {
        long long n = 0;
        const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        // A parse that stops early, as in "12x", leaves ptr before the end, and an overflow sets
        // ec. A rule whose max_count is still 0 refuses every count.
        if (ec != std::errc() || ptr != value.data() + value.size() || n < 1 ||
            n > rule.max_count) {
            error = flag + " wants a whole number from 1 to " + std::to_string(rule.max_count) +
                    ", not \"" + CommandLine::printable(value) + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace

CommandLine::CommandLine(int argc, const char* const* argv) {
    if (argc <= 0 || !argv) return;
    _program = argv[0] ? argv[0] : "";
    bool after_separator = false;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i]) continue;
        const std::string_view arg = argv[i];
        // Only the first separator is dropped; a later "--" is kept as a user argument.
        if (!after_separator && arg == "--") {
            after_separator = true;
            continue;
        }
        (after_separator ? _user_args : _engine_args).emplace_back(arg);
    }
}

// Engine arguments are visited first, so they win over a user argument with the same option name.
template <class Visit>
bool CommandLine::_any_arg(Visit visit) const {
    for (const std::string& arg : _engine_args) {
        if (visit(arg)) return true;
    }
    for (const std::string& arg : _user_args) {
        if (visit(arg)) return true;
    }
    return false;
}

std::string CommandLine::option(std::string_view name, std::string_view fallback) const {
    const std::string prefix = "--" + std::string(name) + "=";
    std::string value(fallback);
    _any_arg([&](const std::string& arg) {
        if (!arg.starts_with(prefix)) return false;
        // "--name=" yields an empty string here, not the fallback.
        value = arg.substr(prefix.size());
        return true;
    });
    return value;
}

bool CommandLine::check(std::span<const Rule> rules, std::string& error) const {
    return !_any_arg([&](const std::string& arg) {
        return std::any_of(rules.begin(), rules.end(),
                           [&](const Rule& rule) { return !check_arg(rule, arg, error); });
    });
}

std::string CommandLine::printable(std::string_view text) {
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    // The limit counts input bytes; with each escaped to four characters, the output can reach 800
    // plus the dots.
    for (char c : text.substr(0, std::min(text.size(), PRINTABLE_LENGTH))) {
        // A plain char may be negative, and shifting it would index outside HEX.
        const auto byte = static_cast<unsigned char>(c);
        // Escaping the backslash too keeps a typed "\x0a" distinct from a real newline byte.
        if (byte >= 0x20 && byte < 0x7f && c != '\\') {
            out += c;
        } else {
            out += "\\x";
            out += HEX[byte >> 4];
            out += HEX[byte & 0xf];
        }
    }
    if (text.size() > PRINTABLE_LENGTH) out += "...";
    return out;
}

bool CommandLine::has_flag(std::string_view name) const {
    const std::string flag = "--" + std::string(name);
    return _any_arg([&](const std::string& arg) { return arg == flag; });
}

}  // namespace tarvik
