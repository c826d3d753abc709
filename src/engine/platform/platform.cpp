/*
 * Answers questions about the surrounding system from environment variables, the password database
 * and the file system. Nothing is cached, so each call sees the variables as they stand at that
 * moment. The user folder is found through a chain of fallbacks and then created, while the locale
 * is cut down to a bare code and checked before it is handed out. The two web hooks have plain
 * definitions here only when Emscripten is not the compiler, which leaves those names free for the
 * web build's own.
 */
#include "engine/platform/platform.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/platform/file_system.h"

namespace tarvik {

namespace {

constexpr const char* FALLBACK_LOCALE = "en";

// An unset and an empty variable mean the same here.
std::string non_empty_env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string home_dir() {
    std::string home = non_empty_env("HOME");
    if (!home.empty()) return home;
    // Without HOME the user's password entry still gives a folder; getpwuid returns null when
    // there is no entry, and the working directory is then the last resort.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return ".";
}

std::string data_dir_path() {
    std::string dir = non_empty_env("TARVIK_USER_DIR");
    if (!dir.empty()) return dir;
    // The base directory rules ignore a relative XDG_DATA_HOME.
    const std::string xdg = non_empty_env("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return xdg + "/tarvik";
    return home_dir() + "/.local/share/tarvik";
}

bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_ascii_alnum(char c) {
    return is_ascii_letter(c) || (c >= '0' && c <= '9');
}

// True for empty text, so is_locale_code has to check the lengths itself.
bool all_of(std::string_view text, bool (*is_class)(char)) {
    for (const char c : text) {
        if (!is_class(c)) return false;
    }
    return true;
}

// "ll" or "ll_RR": a language of two or three letters and an optional region of two or three
// letters or digits.
bool is_locale_code(std::string_view code) {
    const size_t underscore = code.find('_');
    const std::string_view language = code.substr(0, underscore);
    if (language.size() < 2 || language.size() > 3 || !all_of(language, is_ascii_letter)) {
        return false;
    }
    if (underscore == std::string_view::npos) return true;
    const std::string_view region = code.substr(underscore + 1);
    return region.size() >= 2 && region.size() <= 3 && all_of(region, is_ascii_alnum);
}

}  // namespace

std::string Platform::user_data_dir() {
    const std::string dir = data_dir_path();
    const FileStatus made = FileSystem::make_dirs(dir);
    // A failure is only logged and the path is returned all the same, so a returned path does not
    // prove that the folder exists.
    if (!made) {
        Log::warning("Platform: cannot create user folder %s (%s)", dir.c_str(),
                     made.error.c_str());
    }
    return dir;
}

#ifndef __EMSCRIPTEN__
void Platform::user_data_written() {}

std::string Platform::page_origin() {
    return {};
}
#endif

std::string Platform::env(const std::string& name, std::string_view fallback) {
    const char* value = std::getenv(name.c_str());
    return value ? std::string(value) : std::string(fallback);
}

bool Platform::has_env(const std::string& name) {
    return std::getenv(name.c_str()) != nullptr;
}

std::string Platform::system_locale() {
    std::string value;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        value = non_empty_env(name);
        if (!value.empty()) break;
    }
    // Drop the encoding and the modifier: "fr_FR.UTF-8@euro" -> "fr_FR".
    value = value.substr(0, value.find_first_of(".@"));
    // "pt_BR.UTF-8" arrives here as "pt_BR" and passes; "C.UTF-8" arrives as "C", and an empty
    // value fails the two-letter minimum, so both give "en".
    if (value == "C" || value == "POSIX" || !is_locale_code(value)) return FALLBACK_LOCALE;
    return value;
}

}  // namespace tarvik
