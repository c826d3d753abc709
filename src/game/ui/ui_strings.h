// UiStrings: the languages the options offer and the number formats shared by every screen.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvik {

class UiStrings {
public:
    /// Locale code and the language's own name, in the order offered; names are never
    /// translated.
    static const std::vector<std::pair<std::string, std::string>>& languages();

    /// "m:ss" of whole minutes and the seconds left (fractions dropped, minutes uncapped); a
    /// negative or unreadable time reads 0:00.
    static std::string format_time(double seconds);
    /// A translated text with its "%d" filled by `value` and "%%" turned into "%"; any other
    /// "%" sequence is kept as written, so a translator's stray sign never eats the text.
    static std::string format_count(std::string_view text, long long value);
};

}  // namespace tarvik
