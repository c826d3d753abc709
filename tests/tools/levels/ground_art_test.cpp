// The ground atlas command as a content author runs it: the usage line, the atlases it builds
// from the stand-in packs (their sizes, the same bytes on every run, pinned by hash, and what is
// checked into data/), and a failing input that must end in exit code 1 with nothing written.
#include "tools/levels/ground_art.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/string_hash.h"
#include "engine/platform/command_line.h"
#include "engine/platform/file_system.h"
#include "engine/resource/resource_loader.h"
#include "tools/levels/ground_layout.h"
#include "tools/levels/stand_in_packs.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

// Relative paths that hold under both an output folder and the data root. The order matters: the
// size and hash cases index into it, and the three written flags of the broken-input cases follow
// it.
constexpr const char* ATLASES[] = {"levels/level1/jungle_ground.png",
                                   "assets/tilesets/ruins_ground.png",
                                   "assets/tilesets/military_ground.png"};

// The process id keeps parallel test processes apart. The folder is emptied first, so a name can
// be used again in a loop and leftovers of an aborted run do not count as output; the caller
// removes it at the end.
fs::path temp_dir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() /
                         ("tarvik_ground_art_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The vector is taken by value and lives until the command returns, so the argument pointers stay
// valid throughout. Its first element is the program name, as in main.
int run(std::vector<const char*> argv) {
    return GroundArt::run(CommandLine(static_cast<int>(argv.size()), argv.data()));
}

Bytes read(const fs::path& file) {
    return FileSystem::read_bytes(file.string()).value;
}

// The packs are drawn once, before the first test of the suite, and shared by its tests. A test
// must therefore leave the staging folder as it is and damage a copy instead.
class GroundArtRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        staging() = temp_dir("staging");
        LogCapture quiet;
        ASSERT_TRUE(StandInPacks::write(staging().string(), StandInPacks::draw()));
    }
    static void TearDownTestSuite() { fs::remove_all(staging()); }
    // A function-local static needs no definition outside the class, and returning a reference
    // lets the suite's setup assign the path.
    static fs::path& staging() {
        static fs::path path;
        return path;
    }
};

TEST(GroundArt, WithoutAStagingFolderPrintsItsUsageAndFails) {
    // Both a bare program name and a "--" with nothing after it count as a missing folder.
    for (const auto& argv : {std::vector<const char*>{"tarvik_ground_art"},
                             std::vector<const char*>{"tarvik_ground_art", "--"}}) {
        // A fresh capture per command line, so the usage line of the first run cannot satisfy the
        // check of the second.
        LogCapture log;
        EXPECT_EQ(run(argv), GroundArt::EXIT_FAILED);
        EXPECT_TRUE(log.contains("usage: -- <assets-staging dir>"));
    }
    LogCapture log;
    const char* argv[] = {"tarvik_stand_in_packs"};
    EXPECT_EQ(StandInPacks::run(CommandLine(1, argv)), StandInPacks::EXIT_FAILED);
    EXPECT_TRUE(log.contains("usage: -- <assets-staging dir>"));
}

TEST_F(GroundArtRun, TwoRunsWriteTheSameAtlasesOfTheLayoutsSize) {
    const fs::path first = temp_dir("first"), second = temp_dir("second");
    {
        LogCapture log;
        EXPECT_TRUE(GroundArt(staging(), first).build_all());
        EXPECT_TRUE(GroundArt(staging(), second).build_all());
        EXPECT_TRUE(log.contains("levels/level1/jungle_ground.png: OK"));
    }
    struct Case {
        const char* path;
        // One terrain block is 7 rows of 16 pixels, 112 in all; the ruins and military atlases
        // hold two blocks, hence 224.
        int height;
        uint64_t hash;
    };
    // A change of the packs or the recipes changes these on purpose: run `make content` and
    // update the value.
    const Case cases[] = {
        {ATLASES[0], 112, 0x178eece2ab285b0aull},
        {ATLASES[1], 224, 0xe66bbbb559fe5728ull},
        {ATLASES[2], 224, 0x34ae868f49bf7074ull},
    };
    for (const Case& c : cases) {
        const Bytes bytes = read(first / c.path);
        // Checked before the comparison, so that two empty reads cannot pass as equal atlases.
        ASSERT_FALSE(bytes.empty()) << c.path;
        EXPECT_EQ(bytes, read(second / c.path)) << c.path;
        Image atlas;
        ASSERT_TRUE(atlas.load_png_from_memory(bytes));
        EXPECT_EQ(atlas.width(), GroundLayout::VARIANTS * GroundLayout::TILE_SIZE) << c.path;
        EXPECT_EQ(atlas.height(), c.height) << c.path;
        // The hash covers the PNG file's bytes, not the decoded pixels, so a change in how the PNG
        // is encoded alters it as well. On a mismatch the message prints the new value in hex.
        EXPECT_EQ(fnv1a_64_bytes(bytes.data(), bytes.size()), c.hash)
            << c.path << std::hex << " 0x" << fnv1a_64_bytes(bytes.data(), bytes.size());
    }
    // A pack's licence text must travel with the atlases into the output folder.
    for (const char* pack :
         {"forest_land_sorrin", "exclusion_zone_tileset_plexmoor", "ruined_city_lunsett"}) {
        EXPECT_TRUE(fs::exists(first / "assets/tilesets" / pack / "LICENSE_SOURCE.txt")) << pack;
    }
    // The war tileset is an input of the ruins and military atlases, yet no folder for it may
    // appear in the output.
    EXPECT_FALSE(fs::exists(first / "assets/tilesets/war_tileset_quillane"));
    fs::remove_all(first);
    fs::remove_all(second);
}

// Builds into a temporary folder and compares byte for byte with the data folder, which the test
// reads but does not write.
TEST_F(GroundArtRun, TheAtlasesInTheDataFolderAreUpToDate) {
    const fs::path out = temp_dir("fresh");
    {
        LogCapture log;
        ASSERT_TRUE(GroundArt(staging(), out).build_all());
    }
    for (const char* path : ATLASES) {
        EXPECT_EQ(read(ResourceLoader::data_root() / path), read(out / path))
            << path << " is stale: run `make content`";
    }
    fs::remove_all(out);
}

// Where the painter expects body tiles every pixel is solid, and the rows it never paints from a
// paved or masonry block are empty, so a block drawn one row off shows here.
TEST_F(GroundArtRun, BodyRowsAreSolidAndUnusedOverlayRowsAreBlank) {
    using L = GroundLayout;
    const fs::path out = temp_dir("rows");
    {
        LogCapture log;
        ASSERT_TRUE(GroundArt(staging(), out).build_all());
    }
    struct Case {
        const char* path;
        std::vector<int> solid_rows;
        std::vector<int> blank_rows;
    };
    // The second block repeats the row layout of the first, TERRAIN_ROWS further down, so a
    // masonry row is this offset plus the usual row.
    const int masonry = L::TERRAIN_ROWS;
    // The jungle atlas has one block and lists no blank rows. In the other two, the first block
    // lacks tips and the masonry block lacks both tips and details.
    const Case cases[] = {
        {ATLASES[0], {L::ROW_SUB, L::ROW_FILL, L::ROW_DEEP}, {}},
        {ATLASES[1],
         {L::ROW_SUB, L::ROW_FILL, L::ROW_DEEP, masonry + L::ROW_SUB, masonry + L::ROW_FILL,
          masonry + L::ROW_DEEP},
         {L::ROW_TIPS, masonry + L::ROW_TIPS, masonry + L::ROW_DETAIL}},
        {ATLASES[2],
         {L::ROW_SUB, L::ROW_FILL, L::ROW_DEEP, masonry + L::ROW_SUB, masonry + L::ROW_FILL,
          masonry + L::ROW_DEEP},
         {L::ROW_TIPS, masonry + L::ROW_TIPS, masonry + L::ROW_DETAIL}},
    };
    for (const Case& c : cases) {
        Image atlas;
        ASSERT_TRUE(atlas.load_png_file((out / c.path).string())) << c.path;
        // Counts the pixels of one tile row whose alpha, the low byte, is above zero; row 2 covers
        // y 32 to 47. A half-transparent pixel counts as solid here.
        auto alpha_count = [&](int row) {
            int n = 0;
            for (int y = row * 16; y < row * 16 + 16; ++y) {
                for (int x = 0; x < atlas.width(); ++x)
                    n += (atlas.get_pixel_rgba32(x, y) & 0xff) > 0;
            }
            return n;
        };
        // A full row is 128 by 16 pixels, so the count must be 2048; one transparent pixel makes
        // it fail.
        for (const int row : c.solid_rows) EXPECT_EQ(alpha_count(row), 128 * 16) << c.path << row;
        for (const int row : c.blank_rows) EXPECT_EQ(alpha_count(row), 0) << c.path << row;
    }
    fs::remove_all(out);
}

// Each broken staging folder fails the atlases that read the broken input, with a line that
// says why, and writes nothing of them; the atlases that do not read it are still written.
TEST_F(GroundArtRun, ABrokenInputFailsItsAtlasesAndWritesNothingOfThem) {
    const std::string war = "tilesets/war_tileset_quillane/Tileset/warTileset_16x16.png";
    const std::string group =
        "tilesets/platform_assets_sorrin/Assets Package/Tiles/Tiles Group 01.png";
    const std::string grass = "tilesets/exclusion_zone_tileset_plexmoor/3 Objects/Grass";
    struct Case {
        const char* name;
        // Gets the root of the copied staging folder and breaks one input in it. An ASSERT inside
        // such a function ends just that function, not the whole test.
        std::function<void(const fs::path&)> damage;
        const char* line;
        // Whether the atlas at the same index in ATLASES is still expected in the output.
        bool written[3];
    };
    const Case cases[] = {
        {"war tileset too small",
         [&](const fs::path& dir) {
             // A valid PNG that loads but is too small for the tiles cut from it, so the failure
             // comes from the bounds check and not from loading.
             ASSERT_TRUE(Image(32, 32).save_png_file((dir / war).string()));
         },
         "lies outside the war tileset (32x32)",
         {true, false, false}},
        {"no pebbles",
         [&](const fs::path& dir) {
             // Loads as well, but has nothing drawn on it, so the search for pebbles comes back
             // empty. Just the jungle atlas depends on them.
             ASSERT_TRUE(Image(208, 120).save_png_file((dir / group).string()));
         },
         "no pebbles came out of the art packs",
         {false, true, true}},
        {"no grass",
         [&](const fs::path& dir) { fs::remove_all(dir / grass); },
         "cannot load",
         {false, false, false}},
    };
    for (const Case& c : cases) {
        const fs::path broken = temp_dir("broken_staging"), out = temp_dir("broken_out");
        // Works on a full copy, because the shared staging folder still serves the other tests.
        fs::copy(staging(), broken, fs::copy_options::recursive);
        c.damage(broken);
        LogCapture log;
        // One failed atlas is enough for a false result, even in the case where the other two are
        // written.
        EXPECT_FALSE(GroundArt(broken, out).build_all()) << c.name;
        EXPECT_TRUE(log.contains(c.line)) << c.name;
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(fs::exists(out / ATLASES[n]), c.written[n]) << c.name << ": " << ATLASES[n];
        }
        fs::remove_all(broken);
        fs::remove_all(out);
    }
}

// Belongs to a different suite than the fixture, so it has to draw its own staging folder.
TEST(GroundArt, AnAtlasThatCannotBeWrittenFailsTheRun) {
    const fs::path staging = temp_dir("staging_unwritable");
    LogCapture log;
    ASSERT_TRUE(StandInPacks::write(staging.string(), StandInPacks::draw()));
    const fs::path out = temp_dir("unwritable");
    // A file where the atlas's folder should be.
    ASSERT_TRUE(FileSystem::write_text((out / "levels").string(), "not a folder").ok());
    EXPECT_FALSE(GroundArt(staging, out).build_all());
    EXPECT_FALSE(log.contains("levels/level1/jungle_ground.png: OK"));
    // The atlas still gets its log line, with a reason in place of OK.
    EXPECT_TRUE(log.contains("levels/level1/jungle_ground.png: "));
    // A failed write must not stop the atlases that come after it.
    EXPECT_TRUE(fs::exists(out / "assets/tilesets/ruins_ground.png"));
    fs::remove_all(staging);
    fs::remove_all(out);
}

}  // namespace
}  // namespace tarvik
