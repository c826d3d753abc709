/*
 * Checks the packing of one step of player input into a 24-bit frame, and the two kinds of reader
 * that answer from it. A frame reader holds the frame it was given and learns of a new press by
 * comparing it with the next one passed to advance, while a live reader asks the input actions
 * directly and ignores advance. Both give the same questions the same meaning, so a frame sampled
 * from the actions must match what the live reader reports.
 */
#include "game/core/player_input.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/input/input.h"

namespace tarvik {
namespace {

using Bit = PlayerInput::Bit;

TEST(PlayerInput, WorkedFramesHaveTheirByteLayout) {
    struct Case {
        uint32_t buttons;
        float x;
        float y;
        uint32_t frame;  // bytes from the top: vertical, horizontal, buttons
        float decoded_x;
        float decoded_y;
    };
    // An axis is scaled by 127, rounded and stored as a signed byte. For x = 0.5 that is 63.5,
    // rounded to 64 = 0x40, and for y = -0.5 it is -64 = 0xC0. Decoding divides by 127 again, so
    // 0.5 comes back as 64/127, about 0.504, and not exactly. In the last case 0.25 gives 31.75,
    // rounded to 32 = 0x20, and the buttons 1 and 8 make 0x09.
    const Case cases[] = {
        {Bit::FIRE, 1.0f, 0.0f, 0x007F08, 1.0f, 0.0f},
        {Bit::JUMP, -1.0f, -1.0f, 0x818104, -1.0f, -1.0f},
        {0, 0.5f, -0.5f, 0xC04000, 64.0f / 127.0f, -64.0f / 127.0f},
        {Bit::UP | Bit::FIRE, 0.25f, 1.0f, 0x7F2009, 32.0f / 127.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.frame);
        const uint32_t frame = PlayerInput::encode(c.buttons, c.x, c.y);
        EXPECT_EQ(frame, c.frame);
        const auto reader = PlayerInput::from_frame(frame);
        EXPECT_FLOAT_EQ(reader->move_axis(), c.decoded_x);
        EXPECT_FLOAT_EQ(reader->aim_axis(), c.decoded_y);
        EXPECT_EQ(reader->fire(), (c.buttons & Bit::FIRE) != 0);
        EXPECT_EQ(reader->jump(), (c.buttons & Bit::JUMP) != 0);
        EXPECT_EQ(reader->up(), (c.buttons & Bit::UP) != 0);
        EXPECT_EQ(reader->current_frame(), c.frame);
    }
}

TEST(PlayerInput, EncodeClampsAxesAndCutsButtons) {
    struct Case {
        uint32_t buttons;
        float x;
        float y;
        uint32_t frame;
    };
    // Out-of-range axes stop at full deflection: 2.0 becomes 127 = 0x7F and -3.0 becomes -127 =
    // 0x81. Of the buttons 0x1FF just the low byte stays, because bit 8 would otherwise land in
    // the horizontal axis.
    const Case cases[] = {
        {0, 0.0f, 0.0f, 0},
        {0, 2.0f, -3.0f, 0x817F00},
        {0x1FF, 0.0f, 0.0f, 0xFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.frame);
        EXPECT_EQ(PlayerInput::encode(c.buttons, c.x, c.y), c.frame);
    }
}

TEST(PlayerInput, DecodedAxisStaysWithinOne) {
    // 0x80 never comes out of encode, but a peer may send it.
    const auto reader = PlayerInput::from_frame(0x808000);
    // As a signed byte 0x80 is -128, and -128/127 is about -1.008, so the decoder has to clamp as
    // well as the encoder.
    EXPECT_FLOAT_EQ(reader->move_axis(), -1.0f);
    EXPECT_FLOAT_EQ(reader->aim_axis(), -1.0f);
}

TEST(PlayerInput, ButtonsReadOnlyTheirOwnBits) {
    const auto reader = PlayerInput::from_frame(0xC0);  // bits 6 and 7
    EXPECT_FALSE(reader->up() || reader->down() || reader->jump() || reader->fire() ||
                 reader->grenade() || reader->vehicle_exit());
    const auto all = PlayerInput::from_frame(0x3F);
    EXPECT_TRUE(all->up() && all->down() && all->jump() && all->fire() && all->grenade() &&
                all->vehicle_exit());
}

TEST(PlayerInput, FrameReaderReportsPressesOnTheirFirstStep) {
    // The button is down in the very first frame, which has no earlier frame to differ from, so it
    // counts as held and not as a new press.
    const auto reader = PlayerInput::from_frame(Bit::FIRE);
    EXPECT_TRUE(reader->fire());
    EXPECT_FALSE(reader->fire_just());
    // Releasing everything first makes the next frame a change from up to down for each button in
    // it.
    reader->advance(0);
    EXPECT_FALSE(reader->fire());
    reader->advance(Bit::FIRE | Bit::JUMP | Bit::GRENADE | Bit::VEHICLE_EXIT);
    EXPECT_TRUE(reader->fire_just());
    EXPECT_TRUE(reader->jump_just());
    EXPECT_TRUE(reader->grenade_just());
    EXPECT_TRUE(reader->vehicle_exit_just());
    // A late frame repeats the current one: still held, no new press.
    reader->advance(reader->current_frame());
    EXPECT_TRUE(reader->fire());
    EXPECT_FALSE(reader->fire_just());
    EXPECT_FALSE(reader->jump_just());
    EXPECT_FALSE(reader->is_live());
}

TEST(PlayerInput, LiveReaderAnswersFromTheActions) {
    Input input;
    for (const char* action : {"move_left", "move_right", "move_up", "move_down", "jump", "fire",
                               "grenade", "vehicle_exit"}) {
        input.add_action(action, 0.2f);
    }
    const auto reader = PlayerInput::from_input_map(input);
    EXPECT_TRUE(reader->is_live());
    input.action_press("move_right", 0.5f);
    input.action_press("move_up");
    input.action_press("fire");
    EXPECT_TRUE(reader->fire());
    EXPECT_TRUE(reader->up());
    EXPECT_LT(reader->aim_axis(), 0.0f);
    EXPECT_GT(reader->move_axis(), 0.0f);
    const uint32_t frame = PlayerInput::sample_input_map(input);
    // Pushing move_up sets the UP button and also drives the vertical axis, so one action appears
    // in two places of the frame.
    EXPECT_EQ(frame & PlayerInput::BUTTONS_MASK, uint32_t{Bit::UP | Bit::FIRE});
    // 0x81 is -127, full deflection upwards, as up is negative. Nothing lies above the vertical
    // byte, so the shift needs no mask.
    EXPECT_EQ(frame >> PlayerInput::AXIS_Y_SHIFT, 0x81u);
    EXPECT_EQ(reader->current_frame(), frame);
    // advance does not touch a live reader's answers.
    reader->advance(0);
    EXPECT_TRUE(reader->fire());
}

}  // namespace
}  // namespace tarvik
