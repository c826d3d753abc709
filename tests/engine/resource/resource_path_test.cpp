/*
 * Checks the rules for resource paths on plain strings, and then that the loader's file lookups
 * obey them in a real folder. The first tests need no files. The later ones use a fixture that
 * points the loader's shared data root at a new temporary folder and must restore it afterwards,
 * or later tests in the same process would inherit it. The root sits one level inside that folder,
 * which leaves room for a file that exists but lies outside the root.
 */
#include "engine/resource/resource_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/resource/resource_loader.h"

namespace tarvik {
namespace {

TEST(ResourcePath, AcceptsPlainRelativePathsAndRefusesHostileOnes) {
    struct Case {
        // Held as std::string because one case contains a zero byte, where a C string would end
        // early.
        std::string path;
        bool valid;
    };
    // The zero-byte case passes its length explicitly: 8 characters, the zero and 5 more make 14.
    // The last two cases pin the length limit, which is itself still allowed while one more is
    // not.
    const Case cases[] = {
        {"scenes/player/player", true},
        {"resources/weapons/shotgun", true},
        {"levels/level1/jungle_tiles.png", true},
        {"a", true},
        {"A-z_0.9/x-y", true},
        {"", false},
        {"/etc/passwd", false},
        {"../outside", false},
        {"scenes/../../etc/passwd", false},
        {"scenes/..", false},
        {"..", false},
        {"a..b", false},
        {".", false},
        {"./scenes/x", false},
        {"scenes/./x", false},
        {"scenes//x", false},
        {"scenes/x/", false},
        {"C:/Windows/system32", false},
        {"scenes\\..\\x", false},
        {std::string("scenes/x\0.json", 14), false},
        {"scenes/x y", false},
        {"scenes/caf\xc3\xa9", false},
        {"~/x", false},
        {"scenes/x%2e%2e", false},
        {"scenes/x\n", false},
        {std::string(ResourcePath::MAX_LENGTH, 'a'), true},
        {std::string(ResourcePath::MAX_LENGTH + 1, 'a'), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResourcePath::is_valid(c.path), c.valid) << ResourcePath::printable(c.path);
    }
}

TEST(ResourcePath, CheckLogsTheRefusedPathPrintably) {
    LogCapture log;
    // The length 3 keeps the bytes after the zero. The log is expected to spell that byte as the
    // four characters \x00, so the line stays readable.
    EXPECT_FALSE(ResourcePath::check(std::string("a\0b", 3), "Tester"));
    EXPECT_TRUE(log.contains("Tester: invalid resource path 'a\\x00b'"));
}

// A dot counts only inside the last path component and not at its start: "a.b/c" and "dir/.hidden"
// come back unchanged.
TEST(ResourcePath, StripExtensionDropsOnlyTheLastOne) {
    EXPECT_EQ(ResourcePath::strip_extension("translations/en.json"), "translations/en");
    EXPECT_EQ(ResourcePath::strip_extension("a.b/c"), "a.b/c");
    EXPECT_EQ(ResourcePath::strip_extension("x.tar.gz"), "x.tar");
    EXPECT_EQ(ResourcePath::strip_extension("dir/.hidden"), "dir/.hidden");
}

class ResourceFiles : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep test processes that run side by side out of each
        // other's folders.
        _base = std::filesystem::temp_directory_path() /
                ("tarvik_resource_files_" + std::to_string(::getpid()) + "_" + info->name());
        // Clears what an earlier run with the same name may have left, which would otherwise show
        // up in listings.
        std::filesystem::remove_all(_base);
        _root = _base / "data";
        std::filesystem::create_directories(_root);
        ResourceLoader::set_data_root(_root);
    }
    void TearDown() override {
        // The root is reset before the folder is deleted, so the loader is not left pointing at a
        // folder that is gone.
        ResourceLoader::reset_data_root();
        std::filesystem::remove_all(_base);
    }
    void write(const std::filesystem::path& relative, const std::string& text) {
        const std::filesystem::path file = _root / relative;
        // Opening an output file does not create its folders. The temporary stream on the next
        // line closes at the end of its statement, so the text is on disk when this returns.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    std::filesystem::path _base;
    std::filesystem::path _root;
};

TEST_F(ResourceFiles, FindFileTriesExtensionsInOrder) {
    write("audio/sfx/jump.wav", "RIFF");
    write("audio/sfx/jump.ogg", "OggS");
    write("audio/sfx/land.wav", "RIFF");
    // The order is a preference: jump exists as .ogg and .wav and the first wins, while land has
    // no .ogg and falls through to .wav.
    const std::vector<std::string> sound = {".ogg", ".wav", ".mp3"};
    EXPECT_EQ(ResourceLoader::find_file("audio/sfx/jump", sound), _root / "audio/sfx/jump.ogg");
    EXPECT_EQ(ResourceLoader::find_file("audio/sfx/land", sound), _root / "audio/sfx/land.wav");
    EXPECT_TRUE(ResourceLoader::find_file("audio/sfx/none", sound).empty());
    // A path that already carries its extension is found as it is.
    EXPECT_EQ(ResourceLoader::find_file("audio/sfx/land.wav", sound), _root / "audio/sfx/land.wav");
}

TEST_F(ResourceFiles, HostilePathsNeverReachFilesOutsideTheDataFolder) {
    // Written beside the data root with valid record text. A lookup that did follow "../secret"
    // would find a real file, so the refusals below are not just files that are missing.
    std::ofstream(_base / "secret.json") << R"({"type": "Resource"})";
    LogCapture log;
    EXPECT_TRUE(ResourceLoader::find_file("../secret", {".json"}).empty());
    EXPECT_FALSE(ResourceLoader::exists("../secret"));
    EXPECT_EQ(ResourceLoader::load("../secret"), nullptr);
    EXPECT_EQ(ResourceLoader::load((_base / "secret").string()), nullptr);
    EXPECT_TRUE(ResourceLoader::list("..").empty());
    EXPECT_TRUE(log.contains("ResourceLoader: invalid resource path '../secret'"));
}

TEST_F(ResourceFiles, ListGivesSortedFileNamesOnly) {
    write("resources/levels/level2.json", "{}");
    write("resources/levels/level10.json", "{}");
    write("resources/levels/Level1.json", "{}");
    write("resources/levels/.gitkeep", "");
    write("resources/levels/sub/inner.json", "{}");
    write("resources/levels/with space.json", "{}");
    // The order is by character code and not by number: "L" sorts before "l", and "level10" before
    // "level2" because 1 comes before 2. The hidden file, the subfolder and the name with a space,
    // which no valid path could contain, are left out.
    const std::vector<std::string> expected = {"Level1.json", "level10.json", "level2.json"};
    EXPECT_EQ(ResourceLoader::list("resources/levels"), expected);
    EXPECT_TRUE(ResourceLoader::list("resources/missing").empty());
}

TEST_F(ResourceFiles, ExistsAsksTheRegisteredFormats) {
    write("resources/a.json", "{}");
    write("resources/b.txt", "text");
    EXPECT_TRUE(ResourceLoader::exists("resources/a"));
    // The file is there, but without its extension it is found only if some registered format
    // claims .txt.
    EXPECT_FALSE(ResourceLoader::exists("resources/b"));
    EXPECT_FALSE(ResourceLoader::exists("resources"));
}

}  // namespace
}  // namespace tarvik
