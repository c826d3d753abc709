#include "engine/platform/command_line.h"

namespace tarvik {

CommandLine::CommandLine(int argc, const char* const* argv) {
    if (argc <= 0 || !argv) return;
    _program = argv[0] ? argv[0] : "";
    bool after_separator = false;
    for (int i = 1; i < argc; ++i) {
        if (!argv[i]) continue;
        const std::string_view arg = argv[i];
        if (!after_separator && arg == "--") {
            after_separator = true;
            continue;
        }
        (after_separator ? _user_args : _engine_args).emplace_back(arg);
    }
}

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
        value = arg.substr(prefix.size());
        return true;
    });
    return value;
}

bool CommandLine::has_flag(std::string_view name) const {
    const std::string flag = "--" + std::string(name);
    return _any_arg([&](const std::string& arg) { return arg == flag; });
}

}  // namespace tarvik
