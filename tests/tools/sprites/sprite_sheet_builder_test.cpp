/*
 * Follows frames from single images to cells of a sheet, then to named animations, and finally to
 * files that ResourceLoader reads back. The frames come from marked(), so a cell in the wrong
 * place shows up as a wrong picture. The cell size has to be set before the first frame, and the
 * tests that load files point the data root at a temporary folder until they end.
 */
#include "tools/sprites/sprite_sheet_builder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/register_engine_classes.h"
#include "engine/render/sprite_frames.h"
#include "engine/render/texture.h"
#include "engine/resource/resource_loader.h"

namespace tarvik {
namespace {

// A cell-sized frame marked by one pixel, so every frame differs from the others.
Image marked(int width, int height, int mark) {
    Image frame(width, height);
    // Mark 17 in a 4 by 3 frame lands on pixel (1, 1) with colour 0xff0011ff. Mark 5 lands on the
    // same pixel, so the blue byte is what tells them apart; it has room for marks up to 255.
    frame.set_pixel_rgba32(mark % width, (mark / width) % height, 0xff0000ffu + (mark << 8));
    return frame;
}

TEST(SpriteSheetBuilder, LaysCellsInRowsOfSixteenAndSharesEqualFrames) {
    SpriteSheetBuilder sheet("test/strip");
    sheet.set_cell_size(4, 3);
    for (int i = 0; i < 18; ++i) EXPECT_EQ(sheet.add_frame(marked(4, 3, i)), i);
    // An equal frame gets the index of the cell already there, so the count below stays at 18.
    EXPECT_EQ(sheet.add_frame(marked(4, 3, 5)), 5);
    EXPECT_EQ(sheet.frame_count(), 18);

    const Image out = sheet.sheet();
    // Eighteen cells need two rows, and the sheet keeps its full width although the second row
    // holds only two.
    ASSERT_EQ(out.width(), 16 * 4);
    ASSERT_EQ(out.height(), 2 * 3);
    // Cell 17 is the second of the second row.
    const Image cell = out.get_region({4, 3, 4, 3});
    EXPECT_EQ(cell, marked(4, 3, 17));
    EXPECT_TRUE(sheet.ok());
}

TEST(SpriteSheetBuilder, NarrowSheetHasOneRowOfItsFrames) {
    SpriteSheetBuilder sheet("test/few");
    sheet.set_cell_size(5, 2);
    sheet.add_frame(marked(5, 2, 0));
    sheet.add_frame(marked(5, 2, 1));
    EXPECT_EQ(sheet.sheet().width(), 10);
    EXPECT_EQ(sheet.sheet().height(), 2);
}

TEST(SpriteSheetBuilder, RefusesWhatWouldMakeABrokenFrameSet) {
    struct Case {
        const char* what;
        void (*misuse)(SpriteSheetBuilder&);
    };
    const Case cases[] = {
        {"frame of another size", [](SpriteSheetBuilder& s) { s.add_frame(Image(3, 3)); }},
        {"cell size after a frame", [](SpriteSheetBuilder& s) { s.set_cell_size(8, 8); }},
        {"missing cell",
         [](SpriteSheetBuilder& s) {
             s.add_animation("a", {0, 1}, 5.0f, true);
         }},
        {"empty animation", [](SpriteSheetBuilder& s) { s.add_animation("a", {}, 5.0f, true); }},
        {"name twice",
         [](SpriteSheetBuilder& s) {
             s.add_animation("a", {0}, 5.0f, true);
             s.add_animation("a", {0}, 5.0f, true);
         }},
        {"no fps", [](SpriteSheetBuilder& s) { s.add_animation("a", {0}, 0.0f, true); }},
    };
    // Each case starts from a sound sheet with cell 0 only, checked just before the misuse, so the
    // fault can come from nothing else. That is why {0, 1} names a missing cell.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteSheetBuilder sheet("test/bad");
        sheet.set_cell_size(4, 4);
        sheet.add_frame(Image(4, 4));
        ASSERT_TRUE(sheet.ok());
        LogCapture log;
        c.misuse(sheet);
        EXPECT_FALSE(sheet.ok());
        EXPECT_TRUE(log.contains("SpriteSheetBuilder: test/bad:"));
    }
}

TEST(SpriteSheetBuilder, APictureWithoutAnimationsHasNoFrameSet) {
    SpriteSheetBuilder sheet("weapons/icon");
    sheet.set_cell_size(6, 2);
    sheet.add_frame(marked(6, 2, 3));
    EXPECT_FALSE(sheet.has_animations());
    EXPECT_TRUE(sheet.frames_json().empty());
    EXPECT_EQ(sheet.sheet(), marked(6, 2, 3));
}

class SpriteSheetRecord : public ::testing::Test {
protected:
    void SetUp() override {
        register_engine_classes();
        // The process id keeps test runs at the same time apart. The folder is cleared first, as
        // an earlier run with the same id may have left files.
        _root = std::filesystem::temp_directory_path() /
                ("tarvik_sheet_builder_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_root);
        ResourceLoader::set_data_root(_root);
    }
    void TearDown() override {
        ResourceLoader::reset_data_root();
        std::filesystem::remove_all(_root);
    }
    void save(const SpriteSheetBuilder& sheet) {
        std::filesystem::create_directories(_root / "assets/test");
        ASSERT_TRUE(
            sheet.sheet().save_png_file((_root / (sheet.texture_path() + ".png")).string()));
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the test loads it.
        std::ofstream(_root / (sheet.frames_path() + ".json")) << sheet.frames_json();
    }
    std::filesystem::path _root;
};

TEST_F(SpriteSheetRecord, FrameSetLoadsWithItsAnimationsAndRegions) {
    SpriteSheetBuilder sheet("test/walker");
    sheet.set_cell_size(8, 6);
    std::vector<Image> frames;
    for (int i = 0; i < 20; ++i) frames.push_back(marked(8, 6, i));
    ASSERT_TRUE(sheet.add_animation_frames("walk", frames, 12.0f, true));
    // Reuses cells 19 and 2 of the walk, which works because the 20 marks all differ and so got
    // the indices 0 to 19.
    ASSERT_TRUE(sheet.add_animation("hit", {19, 2}, 20.0f, false));
    save(sheet);

    const auto loaded = ResourceLoader::load_as<SpriteFrames>("assets/test/walker_frames");
    ASSERT_TRUE(loaded);
    // The names come back sorted, not in the order they were added.
    EXPECT_EQ(loaded->animation_names(), (std::vector<std::string>{"hit", "walk"}));
    EXPECT_EQ(loaded->frame_count("walk"), 20);
    EXPECT_FLOAT_EQ(loaded->fps("walk"), 12.0f);
    EXPECT_TRUE(loaded->loops("walk"));
    EXPECT_FALSE(loaded->loops("hit"));
    // Cell 19 sits in the second row, fourth column; its region holds its own mark.
    const Rect2 region = loaded->frame_region("hit", 0);
    EXPECT_EQ(region, Rect2(24.0f, 6.0f, 8.0f, 6.0f));
    const Texture* texture = loaded->frame_texture("hit", 0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->image().get_region({24, 6, 8, 6}), marked(8, 6, 19));
}

}  // namespace
}  // namespace tarvik
