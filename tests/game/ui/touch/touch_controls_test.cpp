// The touch layer driven by finger and mouse events through the GUI router: what it holds must
// be the very input frame that the keyboard gives.
#include "game/ui/touch/touch_controls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "../../menus/menu_rig.h"
#include "../../support/temp_user_dir.h"
#include "game/core/player_input.h"
#include "game/services/events.h"
#include "game/services/save_manager.h"

namespace tarvik {
namespace {

using testing::MenuRig;
using testing::TempUserDir;

constexpr const char* TOUCH = "scenes/ui/touch_controls";

// Runs the touch layer in a menu rig and feeds it events as a device would. The tests then read
// either the widgets or the rig's input actions, which keyboard and touch share.
class TouchControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.emplace(TOUCH);
        // The layer has to be forced on for a desktop build. The option is set before the first
        // frame, and the checks below stop the test if the layer is missing or hidden.
        save()->set_option("show_touch_on_desktop", true);
        rig->frames(1);
        touch = rig->scene<TouchControls>();
        ASSERT_NE(touch, nullptr);
        ASSERT_TRUE(touch->visible);
    }
    SaveManager* save() { return Services::of(rig->graph).save_manager(); }
    // Samples the action state into the bits that the game reads. Keyboard and touch are sampled
    // through this same call, so equal numbers mean equal input.
    uint32_t frame() { return PlayerInput::sample_input_map(rig->input); }
    Vector2 centre(const char* name) { return touch->button(name)->center_global(); }
    void finger(int index, Vector2 at, bool down) { rig->send(ui_test::touch(at, down, index)); }
    void drag(int index, Vector2 at) {
        DragEvent e;
        e.index = index;
        e.position = at;
        rig->send(e);
    }

    // Declared before the rig, so it is created first and destroyed last: the temporary user
    // folder is there for as long as the rig's services run.
    TempUserDir user;
    std::optional<MenuRig> rig;
    TouchControls* touch = nullptr;
};

TEST_F(TouchControlsTest, JoystickAndButtonsGiveTheKeyboardsInputFrame) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        // A drag of (-30, 2) is under 4 degrees off the horizontal, so it still has to give plain
        // left, while (-20, -20) gives up and left together.
        Vector2 stick;  // where the stick finger is dragged, from (80, 200); zero: no stick
        const char* button;
    };
    const Case cases[] = {
        {"right", {Key::RIGHT}, {30, 0}, nullptr},
        {"up-left", {Key::UP, Key::LEFT}, {-20, -20}, nullptr},
        {"down and fire", {Key::DOWN, Key::X}, {0, 30}, "Fire"},
        {"left and jump", {Key::LEFT, Key::SPACE}, {-30, 2}, "Jump"},
        {"grenade alone", {Key::C}, {0, 0}, "Grenade"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The keys go first to record the expected bits, and are released before any finger lands.
        // Otherwise the keys still held would hide a touch control that does nothing.
        for (Key k : c.keys) rig->send(ui_test::key(k, true));
        const uint32_t by_keys = frame();
        for (Key k : c.keys) rig->send(ui_test::key(k, false));
        // The frame with nothing held. Each case has to come back to it after its fingers lift, so
        // an action left stuck fails the case that caused it.
        const uint32_t idle = frame();
        const Vector2 origin{80.0f, 200.0f};
        if (c.stick.length() > 0.0f) {
            finger(0, origin, true);
            drag(0, origin + c.stick);
        }
        // The button gets finger 1 while finger 0 is still on the stick, so both must be followed
        // at the same time.
        if (c.button) finger(1, centre(c.button), true);
        EXPECT_EQ(frame(), by_keys);
        if (c.button) finger(1, centre(c.button), false);
        if (c.stick.length() > 0.0f) finger(0, origin + c.stick, false);
        EXPECT_EQ(frame(), idle);
        EXPECT_FALSE(touch->joystick()->is_active());
    }
}

TEST_F(TouchControlsTest, DeadZoneAndEightDirections) {
    struct Case {
        Vector2 deflection;
        Vector2 direction;
    };
    // A push of 30 degrees lies nearer to the 45-degree diagonal than to the axis, so it has to
    // give (1, 1). With eight equal sectors the border is at 22.5 degrees.
    const float down30 = static_cast<float>(std::sin(std::numbers::pi / 6));
    const float right30 = static_cast<float>(std::cos(std::numbers::pi / 6));
    // The dead zone is exclusive at its edge: 0.24 gives nothing and 0.25 already counts. The push
    // of (-1, -0.0001) lies where the angle jumps between -180 and 180 degrees, and must still
    // give left.
    const Case cases[] = {
        {{0.24f, 0.0f}, {0, 0}},  {{0.25f, 0.0f}, {1, 0}},      {{right30, down30}, {1, 1}},
        {{-1.0f, 0.0f}, {-1, 0}}, {{-1.0f, -0.0001f}, {-1, 0}}, {{0.0f, -0.5f}, {0, -1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TouchJoystick::direction_of(c.deflection, 0.25f), c.direction)
            << c.deflection.x << "," << c.deflection.y;
    }
}

TEST_F(TouchControlsTest, FingersKeepTheControlTheyFirstTouched) {
    // A touch just outside the drawn circle still presses the button.
    TouchButton* fire = touch->button("Fire");
    // 1.15 times the radius from the centre is outside the drawn circle, so the button's touch
    // area has to be larger than its picture.
    finger(0, centre("Fire") + Vector2(fire->radius * 1.15f, 0.0f), true);
    EXPECT_TRUE(fire->is_pressed());
    drag(0, {60, 200});  // moving away keeps it pressed and starts no stick
    EXPECT_TRUE(fire->is_pressed());
    EXPECT_FALSE(touch->joystick()->is_active());
    finger(0, {60, 200}, false);
    EXPECT_FALSE(fire->is_pressed());

    finger(0, {60, 10}, true);  // the top strip starts no stick
    EXPECT_FALSE(touch->joystick()->is_active());
    finger(0, {60, 10}, false);
    finger(0, {300, 200}, true);  // outside the stick's zone
    EXPECT_FALSE(touch->joystick()->is_active());
    finger(0, {300, 200}, false);

    finger(0, {60, 200}, true);
    finger(1, {70, 150}, true);  // a second finger in the zone is left to the game
    EXPECT_TRUE(touch->joystick()->is_active());
    finger(1, {70, 150}, false);
    finger(0, {60, 200}, false);
    EXPECT_FALSE(touch->joystick()->is_active());
}

TEST_F(TouchControlsTest, OptionsMirrorLatchAndFade) {
    save()->set_option("touch_opacity", 0.1);
    // The layer's alpha is not the option's raw value: 0.1 gives 0.2 here, and 0.9 gives full
    // opacity.
    EXPECT_FLOAT_EQ(touch->root()->modulate().a, 0.2f);
    save()->set_option("touch_opacity", 0.9);
    EXPECT_FLOAT_EQ(touch->root()->modulate().a, 1.0f);

    save()->set_option("auto_fire", true);
    finger(0, centre("Fire"), true);
    // With auto-fire on, lifting the finger does not release the action: one tap leaves "fire"
    // held.
    finger(0, centre("Fire"), false);
    EXPECT_TRUE(rig->input.is_action_pressed("fire"));
    save()->set_option("auto_fire", false);  // turning it off lets go at once
    EXPECT_FALSE(rig->input.is_action_pressed("fire"));

    save()->set_option("swap_hands", true);
    // 240 is the middle of the 480-wide view. The buttons move to the left half and the stick's
    // zone to the right, so x = 60 no longer starts the stick and its mirror image, 480 - 60 =
    // 420, does.
    EXPECT_LT(centre("Fire").x, 240.0f);
    finger(0, {60, 200}, true);
    EXPECT_FALSE(touch->joystick()->is_active());
    finger(0, {60, 200}, false);
    finger(0, {420, 200}, true);
    EXPECT_TRUE(touch->joystick()->is_active());
    finger(0, {420, 200}, false);
}

TEST_F(TouchControlsTest, TheLeftMouseButtonStandsInForAFingerAndTheExitFollowsTheDriver) {
    MouseButtonEvent click;
    click.button = MouseButton::LEFT;
    click.position = centre("Jump");
    click.pressed = true;
    rig->send(click);
    EXPECT_TRUE(rig->input.is_action_pressed("jump"));
    click.pressed = false;
    rig->send(click);
    EXPECT_FALSE(rig->input.is_action_pressed("jump"));
    // The position is still the centre of Jump, so only the choice of button can make this press
    // do nothing.
    click.button = MouseButton::RIGHT;
    click.pressed = true;
    rig->send(click);
    EXPECT_FALSE(rig->input.is_action_pressed("jump"));

    Node tank;
    Events* events = Services::of(rig->graph).events();
    EXPECT_FALSE(touch->button("VehicleExit")->is_visible());
    // Slot 1 is not the local player, so its entry must leave the exit button hidden. Slot 0 shows
    // the button on entering and hides it on leaving.
    events->vehicle_entered.emit(1, &tank);
    EXPECT_FALSE(touch->button("VehicleExit")->is_visible());
    events->vehicle_entered.emit(0, &tank);
    EXPECT_TRUE(touch->button("VehicleExit")->is_visible());
    events->vehicle_exited.emit(0, &tank);
    EXPECT_FALSE(touch->button("VehicleExit")->is_visible());
}

}  // namespace
}  // namespace tarvik
