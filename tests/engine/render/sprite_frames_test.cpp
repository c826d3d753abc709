/*
 * Tests sprite animation data on its way from JSON file to live nodes. The fixture registers the
 * engine classes and opens a temporary data root, its tests write the resource, scene or picture
 * files they need, and ResourceLoader then loads them by path without extension. From there the
 * tests read frame counts, regions and textures, check that broken entries are dropped with a
 * logged error, and build a scene whose nodes use the data. The last test skips files and copies
 * the data straight between two objects.
 */
#include "engine/render/sprite_frames.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../../support/temp_data_root.h"
#include "engine/core/log.h"
#include "engine/register_engine_classes.h"
#include "engine/render/animated_sprite.h"
#include "engine/render/image.h"
#include "engine/render/particles.h"
#include "engine/render/texture.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"

namespace tarvik {
namespace {

class SpriteFramesFile : public ::testing::Test {
protected:
    void SetUp() override {
        // The files name their types as strings, so the classes are registered before anything is
        // loaded.
        register_engine_classes();
        _data = std::make_unique<testing::TempDataRoot>("tarvik_frames");
        _root = _data->path();
    }
    void TearDown() override { _data.reset(); }
    void write(const std::string& relative, const std::string& text) {
        _data->write(relative, text);
    }
    /// A 64x32 sheet of 16x16 cells (4 columns, 2 rows).
    void write_sheet(const std::string& relative) {
        ASSERT_TRUE(Image(64, 32, Color(1.0f, 0.0f, 0.0f, 1.0f))
                        .save_png_file((_root / relative).string()));
    }

    std::unique_ptr<testing::TempDataRoot> _data;
    std::filesystem::path _root;
};

// Covers the three ways to name a frame: a cell number, a pixel region, and a cell in another
// picture. Columns are not given, so they come from the sheet's width, 64 / 16 = 4, and idle
// leaves out fps and loop to get the defaults.
constexpr const char* LEGS = R"({
    "type": "SpriteFrames",
    "texture": "assets/legs",
    "frame_size": [16, 16],
    "animations": {
        "run": {"frames": [0, 1, 2, 3], "fps": 10, "loop": true},
        "dead": {"frames": [4, 5, {"region": [0, 0, 32, 8]}, {"texture": "assets/other", "index": 1}],
                 "fps": 8, "loop": false},
        "idle": {"frames": [6]}
    }
})";

TEST_F(SpriteFramesFile, AnimationsLoadWithoutTouchingTheirPictures) {
    write("resources/legs.json", LEGS);
    write_sheet("assets/legs.png");
    const auto frames = ResourceLoader::load_as<SpriteFrames>("resources/legs");
    ASSERT_TRUE(frames);
    // Names come back sorted, not in file order.
    EXPECT_EQ(frames->animation_names(), (std::vector<std::string>{"dead", "idle", "run"}));
    struct Case {
        const char* name;
        int frames;
        float fps;
        bool loop;
    };
    const Case cases[] = {{"run", 4, 10.0f, true},
                          {"dead", 4, 8.0f, false},
                          {"idle", 1, SpriteAnimation::DEFAULT_FPS, true},
                          {"missing", 0, 0.0f, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(frames->has_animation(c.name), c.frames > 0) << c.name;
        EXPECT_EQ(frames->frame_count(c.name), c.frames) << c.name;
        EXPECT_EQ(frames->fps(c.name), c.fps) << c.name;
        EXPECT_EQ(frames->loops(c.name), c.loop) << c.name;
    }
    // Headless use never loads a picture; drawing a frame does.
    EXPECT_EQ(ResourceLoader::cached("assets/legs"), nullptr);
    // The first request for a frame's texture loads the sheet and leaves it in the loader's cache,
    // where the next check finds the same object.
    const Texture* sheet = frames->frame_texture("run", 0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(ResourceLoader::cached("assets/legs").get(), sheet);
}

TEST_F(SpriteFramesFile, FramesNameCellsRegionsAndOtherPictures) {
    write("resources/legs.json", LEGS);
    write_sheet("assets/legs.png");
    write_sheet("assets/other.png");
    const auto frames = ResourceLoader::load_as<SpriteFrames>("resources/legs");
    ASSERT_TRUE(frames);
    struct Case {
        const char* animation;
        int frame;
        Rect2 region;
        const char* texture;
    };
    const Case cases[] = {
        {"run", 0, {0, 0, 16, 16}, "assets/legs"},
        {"run", 3, {48, 0, 16, 16}, "assets/legs"},
        {"dead", 0, {0, 16, 16, 16}, "assets/legs"},  // cell 4 starts the second row
        {"dead", 2, {0, 0, 32, 8}, "assets/legs"},
        {"dead", 3, {16, 0, 16, 16}, "assets/other"},
        {"dead", 4, {}, nullptr},
        {"missing", 0, {}, nullptr},
    };
    for (const Case& c : cases) {
        // Cell 4 in 4 columns is column 4 % 4 = 0, row 4 / 4 = 1, hence (0, 16). A frame past the
        // end or an unknown animation gives an empty region and no texture.
        EXPECT_EQ(frames->frame_region(c.animation, c.frame), c.region) << c.animation << c.frame;
        const Texture* texture = frames->frame_texture(c.animation, c.frame);
        if (c.texture) {
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->path(), c.texture);
        } else {
            EXPECT_EQ(texture, nullptr);
        }
    }
}

TEST_F(SpriteFramesFile, ExplicitColumnsNeedNoPicture) {
    write("resources/strip.json", R"({"type": "SpriteFrames", "texture": "assets/none",
        "frame_size": [8, 4], "columns": 3, "animations": {"a": {"frames": [4]}}})");
    const auto frames = ResourceLoader::load_as<SpriteFrames>("resources/strip");
    ASSERT_TRUE(frames);
    // Capturing starts after the load, so the log covers the region lookup alone.
    LogCapture log;
    // Cell 4 in 3 columns is column 1, row 1; with 8x4 cells that is (8, 4).
    EXPECT_EQ(frames->frame_region("a", 0), Rect2(8, 4, 8, 4));
    EXPECT_TRUE(log.lines().empty());  // the missing picture was not looked for
}

TEST_F(SpriteFramesFile, BadEntriesAreLeftOutWithAnErrorEach) {
    write("resources/bad.json", R"({"type": "SpriteFrames", "texture": "assets/legs",
        "frame_size": [16, 16], "columns": 4,
        "animations": {
            "good": {"frames": [0, -1, 2.5, "x", {"region": [1, 2]}, {"texture": "../up", "index": 0}, 1]},
            "not_object": 3,
            "bad_fps": {"frames": [0], "fps": "fast"},
            "bad_loop": {"frames": [0], "loop": "yes"},
            "huge_fps": {"frames": [0], "fps": 1e9}
        }})");
    // Entries are checked while the resource loads, so the capture has to be in place first.
    LogCapture log;
    const auto frames = ResourceLoader::load_as<SpriteFrames>("resources/bad");
    ASSERT_TRUE(frames);
    // A bad frame costs only that frame, but a wrongly typed fps or loop drops its whole
    // animation. An fps that is merely too large is kept and lowered to MAX_FPS.
    EXPECT_EQ(frames->animation_names(), (std::vector<std::string>{"good", "huge_fps"}));
    EXPECT_EQ(frames->frame_count("good"), 2);  // cells 0 and 1 survive
    // The survivors close up: the last entry, cell 1, is now frame 1.
    EXPECT_EQ(frames->frame_region("good", 1), Rect2(16, 0, 16, 16));
    EXPECT_EQ(frames->fps("huge_fps"), SpriteFrames::MAX_FPS);
    EXPECT_TRUE(log.contains("SpriteFrames: animation 'good'"));
    EXPECT_TRUE(log.contains("SpriteFrames: animation 'not_object'"));
    EXPECT_TRUE(log.contains("SpriteFrames: animation 'bad_fps'"));
    EXPECT_TRUE(log.contains("SpriteFrames: animation 'bad_loop'"));
}

TEST_F(SpriteFramesFile, SceneFilesGiveSpritesAndEmittersTheirSettings) {
    write("resources/legs.json", LEGS);
    write("scenes/fx.json", R"({"format": 1,
        "nodes": [
            {"name": "Fx", "type": "Node"},
            {"name": "Legs", "parent": ".", "type": "AnimatedSprite",
             "properties": {"frames": "resources/legs", "animation": "run", "frame": 2,
                            "playing": true, "flip_h": true}},
            {"name": "Flash", "parent": ".", "type": "AnimatedSprite",
             "properties": {"frames": {"$embedded": "1"}, "animation": "flash"}},
            {"name": "Sparks", "parent": ".", "type": "Particles",
             "properties": {"amount": 5, "one_shot": true, "explosiveness": 1,
                            "gravity": [0, 300], "color_ramp_end": [1, 1, 1, 0]}}],
        "resources": {"1": {"type": "SpriteFrames",
                            "animations": {"flash": {"frames": [0, 1], "fps": 30}}}}})");
    // The scene refers to resources/legs, so that file is written first. No sheet is written, so
    // the node settings do not depend on the picture.
    const auto scene = ResourceLoader::load_as<SceneAsset>("scenes/fx");
    ASSERT_TRUE(scene);
    std::unique_ptr<Node> fx = scene->create();
    ASSERT_TRUE(fx);
    auto* legs = fx->get_node_as<AnimatedSprite>("Legs");
    ASSERT_NE(legs, nullptr);
    // A path shares the cached resource; the embedded one below comes from the scene file's own
    // resources table.
    EXPECT_EQ(legs->frames(), ResourceLoader::cached("resources/legs"));
    EXPECT_EQ(legs->animation(), "run");
    EXPECT_EQ(legs->frame(), 2);
    EXPECT_TRUE(legs->is_playing());
    EXPECT_TRUE(legs->is_flipped_h());
    auto* flash = fx->get_node_as<AnimatedSprite>("Flash");
    ASSERT_NE(flash, nullptr);
    ASSERT_TRUE(flash->frames());
    EXPECT_EQ(flash->frame_count(), 2);
    EXPECT_EQ(flash->frames()->fps("flash"), 30.0f);
    auto* sparks = fx->get_node_as<Particles>("Sparks");
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->amount(), 5);
    EXPECT_TRUE(sparks->one_shot);
    // JSON arrays arrive as a Vector2 or Color according to the property's type.
    EXPECT_EQ(sparks->gravity, Vector2(0.0f, 300.0f));
    EXPECT_EQ(sparks->color_ramp_end, Color(1.0f, 1.0f, 1.0f, 0.0f));
}

TEST(SpriteFrames, FileFormRoundTrips) {
    SpriteFrames frames;
    frames.set_texture_path("assets/legs");
    ASSERT_TRUE(frames.add_animation("run", 12.0f, true));
    frames.add_frame("run", {});
    frames.add_frame("run", {"", 3, false, {}});
    ASSERT_TRUE(frames.add_animation("boom", 20.0f, false));
    frames.add_frame("boom", {"assets/fx", 0, true, {2, 4, 8, 8}});

    SpriteFrames copy;
    copy.set_animations_data(frames.animations_data());
    // Equal exported data shows nothing was lost on the way in and out; the getters after it check
    // that the copy can also be used.
    EXPECT_EQ(copy.animations_data(), frames.animations_data());
    EXPECT_EQ(copy.frame_count("run"), 2);
    EXPECT_FALSE(copy.loops("boom"));
    // An explicit region is returned as given, so the copy needs no texture path or column count
    // for it.
    EXPECT_EQ(copy.frame_region("boom", 0), Rect2(2, 4, 8, 8));
}

}  // namespace
}  // namespace tarvik
