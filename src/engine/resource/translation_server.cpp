/*
 * Keeps one table of messages per normalized locale and answers lookups from the tables of the
 * current language. Files and direct calls both end in add_messages, which fills a table but
 * leaves the current language alone; set_locale picks among the tables present at that moment, so
 * it has to come after loading. A change of language is announced through language_changed, and
 * translate reads the new tables from its next call.
 */
#include "engine/resource/translation_server.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/resource_path.h"

namespace tarvik {

namespace {

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool all_letters(std::string_view text, bool digits_too) {
    for (char c : text) {
        if (!is_letter(c) && !(digits_too && c >= '0' && c <= '9')) return false;
    }
    return true;
}

std::string base_language(std::string_view locale) {
    const size_t sep = locale.find('_');
    return std::string(locale.substr(0, sep));
}

}  // namespace

TranslationServer& TranslationServer::instance() {
    static TranslationServer* server = new TranslationServer();
    return *server;
}

std::string TranslationServer::normalize_locale(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    // The first "_" or "-" splits off the region, which may then hold only letters and digits:
    // "zh_Hant_TW" leaves "Hant_TW" and gives an empty result. A trailing separator, as in "en_",
    // leaves no region and gives "en".
    std::string language(locale.substr(0, locale.find_first_of("_-")));
    std::string region;
    if (language.size() < locale.size()) region = locale.substr(language.size() + 1);
    if (language.size() < 2 || language.size() > 3 || !all_letters(language, false)) return {};
    if (!region.empty() && (region.size() > 8 || !all_letters(region, true))) return {};
    for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Only two-character regions are put in capitals; a longer one keeps its case, so "zh_Hant"
    // and "zh_hant" are different tables.
    if (region.size() == 2) {
        for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return region.empty() ? language : language + "_" + region;
}

int TranslationServer::load_translations() {
    int loaded = 0;
    for (const std::string& name : ResourceLoader::list(FOLDER)) {
        if (!name.ends_with(".json")) continue;
        if (_load_file(name)) ++loaded;
    }
    // Controls made before the files were read (the scene change's overlay, made with the
    // services) show their keys until told.
    if (loaded > 0) language_changed.emit();
    return loaded;
}

// The checks on the document as a whole come before add_messages, so a refused file leaves the
// tables untouched; a single message that is not text costs only itself.
bool TranslationServer::_load_file(const std::string& file_name) {
    const std::filesystem::path file = ResourceLoader::data_root() / FOLDER / file_name;
    std::string text;
    if (!ResourceLoader::read_file(file, text, "TranslationServer")) return false;
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        Log::error("TranslationServer: %s is not valid JSON (%s)", file_name.c_str(), e.what());
        return false;
    }
    if (!doc.is_object() || !doc.contains("locale") || !doc["locale"].is_string() ||
        !doc.contains("messages") || !doc["messages"].is_object()) {
        Log::error("TranslationServer: %s needs a \"locale\" text and a \"messages\" object",
                   file_name.c_str());
        return false;
    }
    const std::string locale = normalize_locale(doc["locale"].get<std::string>());
    if (locale.empty()) {
        Log::error("TranslationServer: %s names no valid locale", file_name.c_str());
        return false;
    }
    std::map<std::string, std::string> messages;
    for (const auto& [key, value] : doc["messages"].items()) {
        if (!value.is_string()) {
            Log::warning("TranslationServer: %s: message %s is not text; ignored",
                         file_name.c_str(), ResourcePath::printable(key).c_str());
            continue;
        }
        messages.insert_or_assign(key, value.get<std::string>());
    }
    add_messages(locale, messages);
    return true;
}

void TranslationServer::add_messages(std::string_view locale,
                                     const std::map<std::string, std::string>& messages) {
    const std::string normalized = normalize_locale(locale);
    if (normalized.empty()) {
        Log::error("TranslationServer: invalid locale '%s'",
                   ResourcePath::printable(locale).c_str());
        return;
    }
    // The table is made even when `messages` is empty, and from then on the locale counts as
    // loaded for set_locale.
    auto& table = _languages[normalized];
    for (const auto& [key, text] : messages) table.insert_or_assign(key, text);
}

void TranslationServer::clear() {
    _languages.clear();
    _locale = FALLBACK_LOCALE;
}

void TranslationServer::set_locale(std::string_view locale) {
    const std::string wanted = normalize_locale(locale);
    std::string chosen = FALLBACK_LOCALE;
    if (!wanted.empty() && _languages.contains(wanted)) {
        chosen = wanted;
    } else if (!wanted.empty() && _languages.contains(base_language(wanted))) {
        chosen = base_language(wanted);
    }
    // Compares the resolved choice, not the request: with only "en" and "fr" loaded, going from
    // "fr_CA" to "fr_BE" resolves to "fr" both times and emits nothing.
    if (chosen == _locale) return;
    // Stored before the signal, so listeners that translate again already get the new language.
    _locale = std::move(chosen);
    language_changed.emit();
}

const std::map<std::string, std::string, std::less<>>* TranslationServer::_messages_of(
    std::string_view locale) const {
    const auto it = _languages.find(locale);
    return it == _languages.end() ? nullptr : &it->second;
}

std::string TranslationServer::translate(std::string_view key) const {
    const std::string base = base_language(_locale);
    // For a locale without a region both names are equal and the same table is searched twice. The
    // fallback language is not tried: with "fr" chosen, a key missing there comes back as the key
    // even if "en" has it.
    for (const std::string& locale : {_locale, base}) {
        if (const auto* messages = _messages_of(locale)) {
            const auto it = messages->find(key);
            if (it != messages->end()) return it->second;
        }
    }
    return std::string(key);
}

std::vector<std::string> TranslationServer::loaded_locales() const {
    std::vector<std::string> out;
    for (const auto& entry : _languages) out.push_back(entry.first);
    return out;
}

std::string TranslationServer::system_locale() {
    return Platform::system_locale();
}

}  // namespace tarvik
