/*
 * Checks how TranslationServer loads a folder of language files, picks a locale and looks up
 * messages. The fixture points the process-wide data root of ResourceLoader at a temporary folder
 * with four files that leave gaps on purpose, so the fallbacks have something to fall back from.
 * The last test stands outside the fixture and reads the program's own translations instead.
 */
#include "engine/resource/translation_server.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/resource/resource_loader.h"

namespace tarvik {
namespace {

class Translations : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name give each test its own folder, so tests running in parallel
        // cannot disturb each other. Leftovers from a run with the same id are removed first, as a
        // stray file would change the counts.
        _root = std::filesystem::temp_directory_path() /
                ("tarvik_translations_" + std::to_string(::getpid()) + "_" + info->name());
        std::filesystem::remove_all(_root);
        ResourceLoader::set_data_root(_root);
        write("en.json", R"({"locale": "en", "messages": {"UI_BACK": "Back", "UI_PLAY": "Play"}})");
        // French has no UI_PLAY, and pt_BR below has no UI_BACK; the translate test depends on
        // both gaps.
        write("fr.json", R"({"locale": "fr", "messages": {"UI_BACK": "Retour"}})");
        write("pt.json",
              R"({"locale": "pt", "messages": {"UI_BACK": "Voltar", "UI_PLAY": "Jogar"}})");
        write("pt_BR.json", R"({"locale": "pt_BR", "messages": {"UI_PLAY": "Jogar!"}})");
    }
    void TearDown() override {
        // The data root outlives the test, so it must be put back or later tests would look in a
        // deleted folder.
        ResourceLoader::reset_data_root();
        std::filesystem::remove_all(_root);
    }
    void write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(_root / "translations");
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the server reads it.
        std::ofstream(_root / "translations" / name) << text;
    }

    std::filesystem::path _root;
};

TEST_F(Translations, LoadsEveryLanguageFileOfTheFolder) {
    write("notes.txt", "not a translation");
    TranslationServer server;
    EXPECT_EQ(server.load_translations(), 4);
    EXPECT_EQ(server.loaded_locales(), (std::vector<std::string>{"en", "fr", "pt", "pt_BR"}));
}

// A wish may use a hyphen, any letter case or an encoding suffix. "fr-ca.UTF-8" finds no Canadian
// French and drops to "fr"; "pt_PT" drops to "pt" and not to its sibling "pt_BR"; "de_DE" has
// neither form and ends at "en".
TEST_F(Translations, LocaleFallsBackToItsLanguageThenEnglish) {
    TranslationServer server;
    server.load_translations();
    struct Case {
        const char* wanted;
        const char* chosen;
    };
    const Case cases[] = {
        {"fr", "fr"},       {"fr_CA", "fr"},     {"fr-ca.UTF-8", "fr"},
        {"pt_BR", "pt_BR"}, {"pt_PT", "pt"},     {"de_DE", "en"},
        {"", "en"},         {"../../etc", "en"}, {"FR_fr", "fr"},
    };
    for (const Case& c : cases) {
        server.set_locale(c.wanted);
        EXPECT_EQ(server.locale(), c.chosen) << c.wanted;
    }
}

TEST_F(Translations, TranslateFallsBackToTheBaseLanguageThenTheKey) {
    TranslationServer server;
    server.load_translations();
    server.set_locale("fr");
    EXPECT_EQ(server.translate("UI_BACK"), "Retour");
    // English does have "Play", but lookup goes only from a region to its base language, so a gap
    // in French shows the key.
    EXPECT_EQ(server.translate("UI_PLAY"), "UI_PLAY");
    server.set_locale("pt_BR");
    EXPECT_EQ(server.translate("UI_PLAY"), "Jogar!");
    EXPECT_EQ(server.translate("UI_BACK"), "Voltar");
    EXPECT_EQ(server.translate("NO_SUCH_KEY"), "NO_SUCH_KEY");
}

TEST_F(Translations, LanguageChangedFiresOnlyWhenTheLanguageChanges) {
    TranslationServer server;
    server.load_translations();
    int changes = 0;
    // Connected after loading, because loading can fire the signal itself and would upset the
    // count.
    server.language_changed.connect([&] { ++changes; });
    server.set_locale("fr");
    EXPECT_EQ(changes, 1);
    server.set_locale("fr_CA");  // still French
    EXPECT_EQ(changes, 1);
    server.set_locale("de");  // English
    EXPECT_EQ(changes, 2);
    server.set_locale("en");
    EXPECT_EQ(changes, 2);
}

TEST_F(Translations, LoadingTheFilesTellsTheTextsShownBefore) {
    TranslationServer server;
    int changes = 0;
    server.language_changed.connect([&] { ++changes; });
    // Before loading, the key itself is shown. Loading turns it into "Play", so listeners must
    // hear of it although nobody called set_locale.
    EXPECT_EQ(server.translate("UI_PLAY"), "UI_PLAY");
    server.load_translations();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(server.translate("UI_PLAY"), "Play");
    std::filesystem::remove_all(_root / "translations");
    EXPECT_EQ(server.load_translations(), 0);
    EXPECT_EQ(changes, 1);  // nothing new to show
}

TEST_F(Translations, BrokenFilesAreSkippedWithAnError) {
    write("bad.json", R"({"locale": "de", "messages": )");
    write("shape.json", R"({"locale": "it", "messages": ["Ciao"]})");
    write("nolocale.json", R"({"locale": "???", "messages": {}})");
    write("mixed.json", R"({"locale": "es", "messages": {"UI_BACK": "Volver", "UI_NUM": 5}})");
    TranslationServer server;
    LogCapture log;
    // The four files of the fixture plus mixed.json, where only the one bad message is dropped.
    // The other three new files are refused as a whole.
    EXPECT_EQ(server.load_translations(), 5);
    EXPECT_TRUE(log.contains("TranslationServer: bad.json is not valid JSON"));
    EXPECT_TRUE(log.contains(
        "TranslationServer: shape.json needs a \"locale\" text and a \"messages\" object"));
    EXPECT_TRUE(log.contains("TranslationServer: nolocale.json names no valid locale"));
    EXPECT_TRUE(log.contains("TranslationServer: mixed.json: message UI_NUM is not text; ignored"));
    server.set_locale("es");
    EXPECT_EQ(server.translate("UI_BACK"), "Volver");
    EXPECT_EQ(server.translate("UI_NUM"), "UI_NUM");
}

TEST(TranslationFiles, ShippedLanguagesCarryTheTagline) {
    // Goes back to the default data root, since this test is about the real files and not the
    // fixture's.
    ResourceLoader::reset_data_root();
    TranslationServer server;
    ASSERT_GE(server.load_translations(), 2);
    server.set_locale("en");
    const std::string english = server.translate("UI_TITLE_TAGLINE");
    server.set_locale("fr");
    const std::string french = server.translate("UI_TITLE_TAGLINE");
    EXPECT_NE(english, "UI_TITLE_TAGLINE");
    // A missing French text would come back as the key, which also differs from the English one,
    // so the last check alone would not notice it.
    EXPECT_NE(french, "UI_TITLE_TAGLINE");
    EXPECT_NE(english, french);
}

}  // namespace
}  // namespace tarvik
