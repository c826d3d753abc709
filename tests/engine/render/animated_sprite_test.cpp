/*
 * Plays small frame sets through AnimatedSprite and checks the frame, progress, signals and
 * drawing that result. Several tests call advance() directly with a delta in seconds; the table of
 * cases goes through SceneGraph::step_frame instead, with no display. The frame sets come from
 * make_frames() at 8 fps, so 0.125 s is one frame at normal speed. The deltas are exact binary
 * fractions, so progress compares without rounding. The drawing test also writes a PNG below a
 * temporary data root, which is shared state and is reset at its end.
 */
#include "engine/render/animated_sprite.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/register_engine_classes.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/resource/resource_loader.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

/// A frame set with "walk" (looping) and "die" (not looping), both 4 frames at 8 fps.
std::shared_ptr<SpriteFrames> make_frames() {
    auto frames = std::make_shared<SpriteFrames>();
    frames->add_animation("walk", 8.0f, true);
    frames->add_animation("die", 8.0f, false);
    // Walk takes sheet cells 0 to 3 and die takes 4 to 7, so frame 1 of walk is cell 1, the one
    // the drawing test looks for.
    for (int i = 0; i < 4; ++i) {
        frames->add_frame("walk", {"", i, false, {}});
        frames->add_frame("die", {"", 4 + i, false, {}});
    }
    // An animation that exists without frames: playing it is accepted, and time leaves it at frame
    // 0 with no signal.
    frames->add_animation("empty", 8.0f, true);
    return frames;
}

// Position moves by delta x fps x speed scale. The long stall is 100.1875 x 8 = 801.5 frames: 200
// whole loops drop out and 1.5 frames remain, so frame 1 at progress 0.5 with one frame change,
// not 801. Backwards, 0.1875 s is 1.5 frames before frame 0, which wraps to 2.5: frame 2, half
// done, after two changes. Without a loop the position stops at the end it runs into, with
// progress 1 forwards and 0 backwards.
TEST(AnimatedSprite, AdvancesHeadlessByFpsAndSpeedScale) {
    struct Case {
        const char* name;
        const char* animation;
        float speed_scale;
        int start_frame;
        std::vector<double> deltas;  ///< frames of the graph, in seconds
        int frame;
        double progress;
        bool playing;
        int finished;
        int frame_changes;
    };
    const Case cases[] = {
        {"an eighth of a second is one frame", "walk", 1.0f, 0, {0.125}, 1, 0.0, true, 0, 1},
        {"part of a frame holds it", "walk", 1.0f, 0, {0.0625}, 0, 0.5, true, 0, 0},
        {"a loop wraps to its first frame",
         "walk",
         1.0f,
         0,
         {0.125, 0.125, 0.125, 0.125, 0.125},
         1,
         0.0,
         true,
         0,
         5},
        {"a long stall loops without running on", "walk", 1.0f, 0, {100.1875}, 1, 0.5, true, 0, 1},
        {"double speed", "walk", 2.0f, 0, {0.125}, 2, 0.0, true, 0, 2},
        {"half speed", "walk", 0.5f, 0, {0.125, 0.125, 0.0625}, 1, 0.25, true, 0, 1},
        {"zero speed holds", "walk", 0.0f, 2, {1.0}, 2, 0.0, true, 0, 0},
        {"backwards wraps to the last frame", "walk", -1.0f, 0, {0.1875}, 2, 0.5, true, 0, 2},
        {"no loop ends on its last frame once",
         "die",
         1.0f,
         0,
         {0.125, 0.125, 0.125, 0.0625, 0.0625, 0.5},
         3,
         1.0,
         false,
         1,
         3},
        {"no loop survives a long stall", "die", 1.0f, 0, {10.0}, 3, 1.0, false, 1, 3},
        {"backwards without loop ends on the first frame",
         "die",
         -1.0f,
         2,
         {1.0},
         0,
         0.0,
         false,
         1,
         2},
        {"an empty animation does nothing", "empty", 1.0f, 0, {1.0}, 0, 0.0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SceneGraph graph;
        auto* sprite = graph.root()->add_new_child<AnimatedSprite>();
        sprite->set_frames(make_frames());
        // The order matters: play() looks the name up in the frame set, and switching animation
        // goes to frame 0, so the start frame is set after it.
        sprite->play(c.animation);
        sprite->set_speed_scale(c.speed_scale);
        sprite->set_frame(c.start_frame);
        // The counters are connected after the setup, so the jump to the start frame is not
        // counted.
        int finished = 0, frame_changes = 0;
        sprite->animation_finished.connect([&] { ++finished; });
        sprite->frame_changed.connect([&] { ++frame_changes; });
        for (double d : c.deltas) graph.step_frame(d);
        EXPECT_EQ(sprite->frame(), c.frame) << c.name;
        EXPECT_DOUBLE_EQ(sprite->frame_progress(), c.progress) << c.name;
        EXPECT_EQ(sprite->is_playing(), c.playing) << c.name;
        EXPECT_EQ(finished, c.finished) << c.name;
        EXPECT_EQ(frame_changes, c.frame_changes) << c.name;
    }
}

TEST(AnimatedSprite, FinishedComesOnceAndPlayStartsOver) {
    AnimatedSprite sprite;
    sprite.set_frames(make_frames());
    int finished = 0;
    sprite.animation_finished.connect([&] { ++finished; });
    sprite.play("die");
    // Ten steps are 1.25 s, well past the 0.5 s that die lasts; the steps after the end must not
    // signal again.
    for (int i = 0; i < 10; ++i) sprite.advance(0.125);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(sprite.frame(), 3);
    EXPECT_FALSE(sprite.is_playing());

    sprite.play();  // the finished run starts again from its first frame
    EXPECT_TRUE(sprite.is_playing());
    EXPECT_EQ(sprite.frame(), 0);
    for (int i = 0; i < 4; ++i) sprite.advance(0.125);
    EXPECT_EQ(finished, 2);
}

TEST(AnimatedSprite, PauseResumesAndStopRewinds) {
    AnimatedSprite sprite;
    sprite.set_frames(make_frames());
    sprite.play("walk");
    sprite.advance(0.125 + 0.0625);
    sprite.pause();
    // A whole second passes while paused and must leave both the frame and its half progress as
    // they were.
    sprite.advance(1.0);
    EXPECT_EQ(sprite.frame(), 1);
    EXPECT_DOUBLE_EQ(sprite.frame_progress(), 0.5);
    sprite.play();
    EXPECT_EQ(sprite.frame(), 1);  // resumed, not restarted
    // Half a frame is enough to reach frame 2 only because the half from before the pause was
    // kept.
    sprite.advance(0.0625);
    EXPECT_EQ(sprite.frame(), 2);
    sprite.stop();
    EXPECT_FALSE(sprite.is_playing());
    EXPECT_EQ(sprite.frame(), 0);
    EXPECT_DOUBLE_EQ(sprite.frame_progress(), 0.0);
}

TEST(AnimatedSprite, SwitchingAnimationStartsAtItsFirstFrame) {
    AnimatedSprite sprite;
    sprite.set_frames(make_frames());
    std::vector<std::string> changes;
    // Connected before the first play(), so going from no animation to walk counts as a change,
    // while playing walk again adds none.
    sprite.animation_changed.connect([&] { changes.push_back(sprite.animation()); });
    sprite.play("walk");
    sprite.advance(0.25);
    sprite.play("walk");  // same animation: keeps going
    EXPECT_EQ(sprite.frame(), 2);
    sprite.play("die");
    EXPECT_EQ(sprite.frame(), 0);
    EXPECT_EQ(sprite.animation(), "die");
    EXPECT_EQ(changes, (std::vector<std::string>{"walk", "die"}));
}

TEST(AnimatedSprite, MissingAnimationIsRefusedAndTheOldOneKept) {
    AnimatedSprite sprite;
    sprite.set_frames(make_frames());
    sprite.play("walk");
    sprite.advance(0.125);
    // The capture has to exist before the refused call, whose message it checks.
    LogCapture log;
    sprite.play("fly");
    EXPECT_TRUE(log.contains("AnimatedSprite:"));
    EXPECT_EQ(sprite.animation(), "walk");
    EXPECT_EQ(sprite.frame(), 1);
    EXPECT_TRUE(sprite.has_animation("die"));
    EXPECT_FALSE(sprite.has_animation("fly"));
}

TEST(AnimatedSprite, FrameIsClampedToTheAnimation) {
    AnimatedSprite sprite;
    sprite.set_frame(7);  // no frame set yet: kept until one arrives
    EXPECT_EQ(sprite.frame(), 7);
    sprite.set_animation("walk");
    sprite.set_frame(7);
    // Once the frame set arrives, the stored 7 is clamped to 3, the last of walk's four frames;
    // below, -2 is clamped to 0.
    sprite.set_frames(make_frames());
    EXPECT_EQ(sprite.frame(), 3);
    sprite.set_frame(-2);
    EXPECT_EQ(sprite.frame(), 0);
}

TEST(AnimatedSprite, ListenerThatSwitchesOnFinishTakesOver) {
    AnimatedSprite sprite;
    sprite.set_frames(make_frames());
    // The listener starts another animation while advance() is still running. The sprite must
    // still be playing walk afterwards, so ending die may not overwrite what the listener set.
    sprite.animation_finished.connect([&] { sprite.play("walk"); });
    sprite.play("die");
    sprite.advance(0.5 + 0.0625);  // past the end: the rest of the delta is not carried over
    EXPECT_EQ(sprite.animation(), "walk");
    EXPECT_EQ(sprite.frame(), 0);
    EXPECT_TRUE(sprite.is_playing());
}

TEST(AnimatedSprite, PropertiesByNameDriveIt) {
    AnimatedSprite sprite;
    const auto frames = make_frames();
    // The frame set goes in as a plain Object pointer inside a Variant, and frames() must hand
    // back that same set.
    ASSERT_TRUE(sprite.set("frames", Variant(static_cast<const Object*>(frames.get()))));
    sprite.set("animation", "walk");
    sprite.set("frame", 2);
    sprite.set("playing", true);
    sprite.set("flip_h", true);
    EXPECT_EQ(sprite.frames(), frames);
    EXPECT_EQ(sprite.frame(), 2);
    EXPECT_TRUE(sprite.is_playing());
    EXPECT_EQ(sprite.get("flip_h"), Variant(true));
    EXPECT_EQ(sprite.get("animation"), Variant("walk"));
}

TEST(AnimatedSprite, DrawsItsFrameRegionCentredAndMirrored) {
    // The process id in the directory name keeps test programs running side by side out of each
    // other's files.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tarvik_anim_draw_" + std::to_string(::getpid()));
    ResourceLoader::set_data_root(root);
    register_engine_classes();
    ASSERT_TRUE(Image(32, 16, Color(1.0f, 1.0f, 1.0f, 1.0f))
                    .save_png_file((root / "assets/sheet.png").string()));
    auto frames = make_frames();
    frames->set_texture_path("assets/sheet");
    // Four columns of 8 pixels fill the 32 pixel wide sheet, so cell 1 sits in the first row, one
    // column in.
    frames->set_frame_size({8, 4});
    frames->set_columns(4);
    AnimatedSprite sprite;
    sprite.set_frames(frames);
    sprite.play("walk");
    sprite.set_frame(1);  // cell 1: x 8..16, y 0..4
    EXPECT_EQ(sprite.frame_rect(), Rect2(-4, -2, 8, 4));
    sprite.set_flip_h(true);

    DrawList list;
    Canvas canvas(list, Transform2D(), Color(), 0, 0, 1, FlashMaterial());
    sprite._draw(canvas);
    ASSERT_EQ(list.commands.size(), 1u);
    ASSERT_EQ(list.vertices.size(), 6u);
    EXPECT_EQ(list.commands[0].texture, frames->frame_texture("walk", 1));
    // Mirrored: the left edge of the quad shows the right edge of the cell.
    EXPECT_EQ(list.vertices[0].position, Vector2(-4.0f, -2.0f));
    // Mirroring swaps the u ends of the cell: the left edge takes pixel 16 of 32, u 0.5, instead
    // of pixel 8, u 0.25.
    EXPECT_FLOAT_EQ(list.vertices[0].uv.x, 16.0f / 32.0f);
    EXPECT_FLOAT_EQ(list.vertices[0].uv.y, 0.0f);

    sprite.set_centered(false);
    sprite.set_offset({1, 1});
    EXPECT_EQ(sprite.frame_rect(), Rect2(1, 1, 8, 4));
    // The data root is put back before its directory goes, so later tests do not look for
    // resources in a removed place.
    ResourceLoader::reset_data_root();
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace tarvik
