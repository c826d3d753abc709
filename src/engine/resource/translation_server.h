// TranslationServer: maps translation keys to the texts of the chosen language. Every visible
// text of the game is a key; controls translate it and listen to language_changed to redo
// their text. One JSON file per language lives in data/translations/:
//   {"locale": "fr", "messages": {"UI_TITLE_TAGLINE": "...", ...}}
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/signal/signal.h"

namespace tarvik {

class TranslationServer {
public:
    static constexpr const char* FOLDER = "translations";
    /// The language used when the wanted one and its base language are missing.
    static constexpr const char* FALLBACK_LOCALE = "en";

    /// The game's translation service.
    static TranslationServer& instance();

    /// Loads every ".json" file of data/translations/; returns how many loaded. A language
    /// found in two files gets the messages of both. Emits language_changed when any loaded,
    /// since texts shown before (as their bare keys) now have words.
    int load_translations();
    /// Adds one language's messages (file contents already parsed); later keys replace
    /// earlier ones.
    void add_messages(std::string_view locale, const std::map<std::string, std::string>& messages);
    /// Forgets every language and goes back to the fallback locale.
    void clear();

    /// Chooses the language: `locale` itself when loaded, else its base language ("fr_CA"
    /// gives "fr"), else "en". Emits language_changed when the chosen language changes.
    void set_locale(std::string_view locale);
    /// The language in use (one of loaded_locales(), or "en" when none is loaded).
    const std::string& locale() const { return _locale; }
    /// The text for `key` in the current language, then in its base language, else the key.
    std::string translate(std::string_view key) const;
    /// Languages loaded, sorted.
    std::vector<std::string> loaded_locales() const;
    /// The system's language ("fr_FR"), "en" when it has none.
    static std::string system_locale();

    /// "fr-ca.UTF-8" -> "fr_CA"; empty for text that is no locale.
    static std::string normalize_locale(std::string_view locale);

    Signal<> language_changed;

private:
    bool _load_file(const std::string& file_name);
    const std::map<std::string, std::string, std::less<>>* _messages_of(
        std::string_view locale) const;

    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> _languages;
    std::string _locale = FALLBACK_LOCALE;
};

}  // namespace tarvik
