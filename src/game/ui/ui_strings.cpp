/*
 * Offers the language list and builds time and count texts by plain string work, keeping no state
 * beyond the list, which is built once.
 */
#include "game/ui/ui_strings.h"

#include <cmath>
#include <cstdio>

namespace tarvik {

const std::vector<std::pair<std::string, std::string>>& UiStrings::languages() {
    static const std::vector<std::pair<std::string, std::string>> offered = {
        {"fr", "Français"},
        {"en", "English"},
    };
    return offered;
}

std::string UiStrings::format_time(double seconds) {
    // NaN fails every comparison, so it lands on 0 with the negatives.
    const double whole = seconds > 0.0 ? std::floor(std::fmin(seconds, 1e15)) : 0.0;
    // The cap of 1e15 keeps even infinity within long long. 125.9 becomes 125 and prints as 2:05.
    const auto total = static_cast<long long>(whole);
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
    return text;
}

std::string UiStrings::format_count(std::string_view text, long long value) {
    std::string out;
    out.reserve(text.size() + 8);
    // A single pass, so inserted digits are not scanned again. "%d of 100%%" with 7 gives "7 of
    // 100%", while "%5d" and a "%" at the very end stay as they are.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            if (text[i + 1] == 'd') {
                out += std::to_string(value);
                ++i;
                continue;
            }
            if (text[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace tarvik
