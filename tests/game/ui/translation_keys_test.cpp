// Every text key that the game's code or scenes name has an entry in English and in French.
// The keys are gathered from the sources themselves at test time, so a new key without its
// texts fails here before a player ever sees the bare key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/variant.h"
#include "engine/core/variant_json.h"
#include "engine/resource/resource_loader.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

// A quoted word of capitals in one of the families that name visible texts.
const std::regex KEY_PATTERN(
    R"re("((?:UI|LEVEL|WEAPON|VEHICLE|PICKUP|HUD|NET|BOSS|ENEMY|BENCH)_[A-Z0-9_]*[A-Z0-9])")re");

std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Keys quoted in the files below `folder` with one of the extensions.
void gather(const fs::path& folder, const std::set<std::string>& extensions,
            std::set<std::string>& keys) {
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
        if (!entry.is_regular_file() || !extensions.count(entry.path().extension().string())) {
            continue;
        }
        const std::string text = read_text(entry.path());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), KEY_PATTERN);
             it != std::sregex_iterator(); ++it) {
            keys.insert((*it)[1].str());
        }
    }
}

Dictionary messages(const fs::path& file) {
    Variant doc;
    EXPECT_TRUE(parse_json(read_text(file), doc)) << file;
    return doc.to_dictionary().get("messages").to_dictionary();
}

TEST(TranslationKeys, EveryKeyInCodeAndScenesHasEnglishAndFrench) {
    const fs::path data = ResourceLoader::data_root();
    const fs::path sources = data.parent_path() / "src" / "game";
    ASSERT_TRUE(fs::is_directory(sources)) << sources;
    std::set<std::string> keys;
    gather(sources, {".h", ".cpp"}, keys);
    gather(data / "scenes", {".json"}, keys);
    gather(data / "resources", {".json"}, keys);
    // The menus name these, so an empty gathering cannot pass unnoticed.
    ASSERT_TRUE(keys.count("UI_PLAY"));
    ASSERT_TRUE(keys.count("UI_OPT_MUSIC"));

    for (const char* language : {"en", "fr"}) {
        SCOPED_TRACE(language);
        const Dictionary texts =
            messages(data / "translations" / (std::string(language) + ".json"));
        for (const std::string& key : keys) {
            const Variant text = texts.get(key);
            EXPECT_TRUE(text.is(VariantType::STRING) && !text.to_string().empty())
                << key << " has no text in " << language;
        }
    }
}

// A key written twice would keep only one of its texts, silently: engineers adding the same key
// side by side must end with one entry.
TEST(TranslationKeys, NoLanguageNamesAKeyTwice) {
    const std::regex entry(R"re(^\s*"([A-Z0-9_]+)"\s*:)re", std::regex::multiline);
    for (const char* language : {"en", "fr"}) {
        SCOPED_TRACE(language);
        const std::string text = read_text(ResourceLoader::data_root() / "translations" /
                                           (std::string(language) + ".json"));
        std::set<std::string> seen;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), entry);
             it != std::sregex_iterator(); ++it) {
            EXPECT_TRUE(seen.insert((*it)[1].str()).second) << (*it)[1].str() << " twice";
        }
        EXPECT_GT(seen.size(), 100u);
    }
}

}  // namespace
}  // namespace tarvik
