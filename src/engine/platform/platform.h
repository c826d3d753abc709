// Platform: what the program asks of the system it runs on, outside any window: the per-user
// data folder, the environment, the kind of build, the system language and the display's
// safe area. This is the headless part, shared by every backend.
#pragma once

#include <string>
#include <string_view>

namespace tarvik {

/// Margins of the display that content should keep clear of (notches, rounded corners), in
/// pixels of the logical view.
struct SafeAreaInsets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    constexpr bool operator==(const SafeAreaInsets&) const = default;
};

class Platform {
public:
    /// The per-user data folder (saves, options): `$TARVIK_USER_DIR` when set, else
    /// `$XDG_DATA_HOME/tarvik`, else `~/.local/share/tarvik`. Created when missing; read anew on
    /// every call so that a test may point it elsewhere.
    static std::string user_data_dir();

    /// Tells the platform that files under user_data_dir() changed. The desktop's files are on
    /// the disk once written; the web build's user folder lives in memory and is copied to the
    /// browser's persistent storage here (in the background), so it survives a reload.
    static void user_data_written();

    /// The environment variable's value, or `fallback` when it is not set.
    static std::string env(const std::string& name, std::string_view fallback = "");
    static bool has_env(const std::string& name);

    static constexpr bool is_debug_build() {
#ifdef NDEBUG
        return false;
#else
        return true;
#endif
    }
    static constexpr bool is_mobile() {
        return false;
    }
    static constexpr bool is_web() {
#ifdef __EMSCRIPTEN__
        return true;
#else
        return false;
#endif
    }
    /// True in the dedicated room server (tarvik-server). A fact of the link, not of the file
    /// that asks: the frame loop's module defines it, and only its room-server variant answers
    /// true, so every caller in a program gets the same answer.
    static bool is_dedicated_server();

    /// The system language as "ll" or "ll_RR" from LC_ALL, LC_MESSAGES or LANG, in that order
    /// ("fr_FR.UTF-8" gives "fr_FR"). "en" when none is set, for the C locale, and for a value
    /// of any other shape, so the result is always safe to use in a file name.
    static std::string system_locale();

    /// The origin (scheme, host and port) of the web page that hosts the program; "" off the
    /// web.
    static std::string page_origin();

    /// Zero on every build this backend serves (desktop, server, tests).
    static SafeAreaInsets safe_area_insets() {
        return {};
    }
};

}  // namespace tarvik
