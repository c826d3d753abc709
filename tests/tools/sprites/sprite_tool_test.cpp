/*
 * Runs SpriteTool through its command line and through render(), and checks the exit codes, the
 * files and the logged lines. Real drawers show where the output goes, while Drawn and Broken
 * supply small sheets with known results for the error handling. Tests that write to disk work in
 * a folder from temp_dir and delete it at the end.
 */
#include "tools/sprites/sprite_tool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/command_line.h"
#include "tools/sprites/sprite_drawer_list.h"

namespace tarvik {
namespace {

// The process id and the name keep runs and tests apart, and wiping the folder first means a file
// found later was written by this test.
std::filesystem::path temp_dir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("tarvik_sprite_tool_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The arguments are bare pointers, so a string behind one, such as dir.c_str(), must outlive the
// call.
int run(std::vector<const char*> argv) {
    return SpriteTool::run(CommandLine(static_cast<int>(argv.size()), argv.data()));
}

// Draws one white 2 by 2 frame. With animated false it adds the frame alone, which gives a picture
// without a frame set.
class Drawn : public SpriteDrawer {
public:
    explicit Drawn(std::string name, bool animated = true)
        : _name(std::move(name)), _animated(animated) {}
    std::string name() const override { return _name; }
    void draw(SpriteSheetBuilder& sheet) const override {
        sheet.set_cell_size(2, 2);
        const Image frame(2, 2, Color(1, 1, 1));
        if (_animated) {
            sheet.add_animation_frames("default", {frame}, 5.0f, true);
        } else {
            sheet.add_frame(frame);
        }
    }

private:
    std::string _name;
    bool _animated;
};

// Adds a frame without setting a cell size, which the builder refuses. draw() returns nothing, so
// the fault reaches the tool only through the sheet.
class Broken : public SpriteDrawer {
public:
    std::string name() const override { return "test/broken"; }
    void draw(SpriteSheetBuilder& sheet) const override { sheet.add_frame(Image(3, 3)); }
};

TEST(SpriteTool, WritesEveryFileUnderTheFolderAndPrintsEachPathInOrder) {
    const auto dir = temp_dir("out");
    std::vector<std::string> printed;
    int code = -1;
    {
        // The capture ends with this block, so lines logged by the render below cannot mix with
        // the printed paths.
        LogCapture log;
        code = run({"tarvik_sprites", "--", dir.c_str()});
        printed = log.lines();
    }
    ASSERT_EQ(code, SpriteTool::EXIT_OK);
    SpriteFiles files;
    ASSERT_TRUE(SpriteTool::render(all_sprite_drawers(), files));
    ASSERT_EQ(printed.size(), files.size());
    size_t i = 0;
    for (const auto& [relative, bytes] : files) {
        EXPECT_EQ(printed[i++], dir.string() + "/" + relative);
        EXPECT_EQ(std::filesystem::file_size(dir / relative), bytes.size()) << relative;
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "assets/player/legs.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "assets/player/legs_frames.json"));
    // A picture without animations has no frame set.
    EXPECT_TRUE(std::filesystem::exists(dir / "assets/weapons/disc_icon.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "assets/weapons/disc_icon_frames.json"));
    // Art that a level builder reads from the level's folder goes there, not under assets/.
    EXPECT_TRUE(std::filesystem::exists(dir / "levels/level1/jungle_tiles.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "assets/level1/jungle_tiles.png"));
    std::filesystem::remove_all(dir);
}

TEST(SpriteTool, BadCommandLinesGetTheUsage) {
    LogCapture log;
    EXPECT_EQ(run({"tarvik_sprites", "--", "a", "b"}), SpriteTool::EXIT_USAGE);
    // The folder counts only after "--"; given before it, even a single one is refused.
    EXPECT_EQ(run({"tarvik_sprites", "out"}), SpriteTool::EXIT_USAGE);
    EXPECT_TRUE(log.contains("SpriteTool: usage: tarvik_sprites -- [out_dir]"));
}

TEST(SpriteTool, AnUnwritableFolderFailsWithAnError) {
    const auto dir = temp_dir("blocked");
    // A regular file stands where the folder should be, so creating anything below it fails
    // whatever rights the user has.
    const auto blocker = dir / "file";
    { std::ofstream(blocker) << "x"; }
    LogCapture log;
    EXPECT_EQ(run({"tarvik_sprites", "--", blocker.c_str()}), SpriteTool::EXIT_FAILED);
    EXPECT_TRUE(log.contains("SpriteTool: cannot write " + blocker.string() + "/assets/"));
    std::filesystem::remove_all(dir);
}

TEST(SpriteTool, FaultyOrDuplicateDrawersAreReported) {
    // The faulty drawers sit between good ones, so the icon's file shows that render carries on
    // after a fault, even though it returns false at the end.
    std::vector<std::unique_ptr<SpriteDrawer>> drawers;
    drawers.push_back(std::make_unique<Drawn>("test/a"));
    drawers.push_back(std::make_unique<Drawn>("test/a"));
    drawers.push_back(std::make_unique<Broken>());
    drawers.push_back(std::make_unique<Drawn>("test/icon", false));
    SpriteFiles files;
    LogCapture log;
    EXPECT_FALSE(SpriteTool::render(drawers, files));
    EXPECT_TRUE(log.contains("SpriteTool: two drawers are named test/a"));
    EXPECT_TRUE(log.contains("SpriteSheetBuilder: test/broken:"));
    // The sound drawers still render.
    EXPECT_TRUE(files.count("assets/test/a.png"));
    EXPECT_TRUE(files.count("assets/test/a_frames.json"));
    EXPECT_TRUE(files.count("assets/test/icon.png"));
    EXPECT_FALSE(files.count("assets/test/icon_frames.json"));
    EXPECT_FALSE(files.count("assets/test/broken.png"));
}

}  // namespace
}  // namespace tarvik
