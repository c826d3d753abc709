/*
 * Feeds hand-built SDL events through one SdlInput and checks the engine events that come out. The
 * fixture sets the window geometry before each test, so window positions have a known scale and
 * origin. Its translate collects the output of a single event, while finger indices stay in the
 * SdlInput and carry over from one call to the next inside a test. A new fixture is made for each
 * test, so no finger held down in one test can shift the indices of another.
 */
#include "engine/runtime/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace tarvik {
namespace {

struct SdlInputTest : testing::Test {
    // The view is 480x270, so at twice its size it covers 960x540 and the rest is split into equal
    // borders: (1366 - 960) / 2 = 203 and (768 - 540) / 2 = 114. The positions in the tests below
    // are worked out from these numbers.
    void SetUp() override {
        // A 1366x768 window: the view is drawn twice as large from (203, 114).
        input.set_geometry(ViewLayout::for_window(1366, 768), 1366, 768, 1366, 768);
    }
    // The vector is fresh for each call, so its size counts the events of this one SDL event and
    // an empty result means it was dropped.
    std::vector<InputEvent> translate(const SDL_Event& e) {
        std::vector<InputEvent> out;
        input.translate(e, out);
        return out;
    }
    SdlInput input;
};

SDL_Event key_event(uint32_t type, SDL_Scancode scancode, SDL_Keycode sym, uint16_t mod,
                    uint8_t repeat) {
    SDL_Event e{};
    e.type = type;
    // The state has to agree with the type, because a real SDL event carries both.
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

TEST_F(SdlInputTest, KeysCarryTheirPlaceTheirNameModifiersAndRepeat) {
    struct Case {
        SDL_Event event;
        KeyEvent expected;
    };
    // The physical key comes from the scancode and the key from the keysym, so the two may differ:
    // the 1 key of a layout that types & there is NUM_1 by place and UNKNOWN by name. Left and
    // right modifiers fold into one flag, and a repeat of 1 becomes echo.
    const Case cases[] = {
        // An AZERTY keyboard: the key in the place of Q is called A.
        {key_event(SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_a, KMOD_NONE, 0),
         {Key::Q, Key::A, MODIFIER_NONE, true, false}},
        {key_event(SDL_KEYDOWN, SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, 1),
         {Key::TAB, Key::TAB, MODIFIER_SHIFT, true, true}},
        {key_event(SDL_KEYUP, SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_RCTRL | KMOD_LALT, 0),
         {Key::LEFT, Key::LEFT, MODIFIER_CTRL | MODIFIER_ALT, false, false}},
        {key_event(SDL_KEYDOWN, SDL_SCANCODE_1, SDLK_AMPERSAND, KMOD_NONE, 0),
         {Key::NUM_1, Key::UNKNOWN, MODIFIER_NONE, true, false}},
        {key_event(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NONE, 0),
         {Key::KP_ENTER, Key::KP_ENTER, MODIFIER_NONE, true, false}},
    };
    for (const Case& c : cases) {
        const auto out = translate(c.event);
        // An ASSERT, since out[0] below would read past the end of an empty vector.
        ASSERT_EQ(out.size(), 1u);
        const KeyEvent* k = out[0].as<KeyEvent>();
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->physical, c.expected.physical);
        EXPECT_EQ(k->key, c.expected.key);
        EXPECT_EQ(k->modifiers, c.expected.modifiers);
        EXPECT_EQ(k->pressed, c.expected.pressed);
        EXPECT_EQ(k->echo, c.expected.echo);
    }
}

TEST_F(SdlInputTest, MousePositionsAreInViewPixels) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 2;
    // 20 window pixels right of the view's left edge and 10 below its top, halved by the scale,
    // give (10, 5).
    e.button.x = 203 + 20;
    e.button.y = 114 + 10;
    const auto out = translate(e);
    ASSERT_EQ(out.size(), 1u);
    const MouseButtonEvent* b = out[0].as<MouseButtonEvent>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->button, MouseButton::LEFT);
    EXPECT_TRUE(b->pressed);
    EXPECT_TRUE(b->double_click);
    EXPECT_EQ(b->position, (Vector2{10.0f, 5.0f}));

    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.x = 203;
    m.motion.y = 114;
    // A relative motion is only scaled, the view's origin is not taken off: (4, -2) becomes (2,
    // -1).
    m.motion.xrel = 4;
    m.motion.yrel = -2;
    m.motion.state = SDL_BUTTON_RMASK;
    const auto moved = translate(m);
    ASSERT_EQ(moved.size(), 1u);
    const MouseMotionEvent* motion = moved[0].as<MouseMotionEvent>();
    ASSERT_NE(motion, nullptr);
    EXPECT_EQ(motion->relative, (Vector2{2.0f, -1.0f}));
    EXPECT_EQ(motion->button_mask, mouse_button_mask(MouseButton::RIGHT));
}

TEST_F(SdlInputTest, WheelTurnsArePressAndReleaseOfAWheelButton) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    // The sign picks the button and the size becomes the factor: -2 is WHEEL_DOWN with factor 2. A
    // wheel has no release of its own, so one SDL event gives a press followed by a release.
    e.wheel.preciseY = -2.0f;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    const auto out = translate(e);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].as<MouseButtonEvent>()->button, MouseButton::WHEEL_DOWN);
    EXPECT_TRUE(out[0].is_pressed());
    EXPECT_TRUE(out[1].is_released());
    EXPECT_FLOAT_EQ(out[0].as<MouseButtonEvent>()->factor, 2.0f);
}

TEST_F(SdlInputTest, SyntheticMouseEventsFromTouchAreIgnored) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks the mouse events it makes up from touches with this id. The same touch also
    // arrives as a finger event, so letting both through would count it twice.
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    EXPECT_TRUE(translate(e).empty());
}

// SDL gives finger positions as fractions of the window, from 0 to 1, not in pixels as for the
// mouse.
SDL_Event finger(uint32_t type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST_F(SdlInputTest, FingersGetTheLowestFreeIndex) {
    // Gives -1 for anything but exactly one touch or drag, so a dropped event can't pass for index
    // 0.
    const auto index_of = [](const std::vector<InputEvent>& out) {
        if (out.size() != 1) return -1;
        if (const auto* t = out[0].as<TouchEvent>()) return t->index;
        if (const auto* d = out[0].as<DragEvent>()) return d->index;
        return -1;
    };
    // Finger 900 takes 0 and 77 takes 1. Lifting 900 still reports 0 and then frees it, so finger
    // 5 gets 0 while 77 keeps 1.
    EXPECT_EQ(index_of(translate(finger(SDL_FINGERDOWN, 900, 0.5f, 0.5f))), 0);
    EXPECT_EQ(index_of(translate(finger(SDL_FINGERDOWN, 77, 0.2f, 0.2f))), 1);
    EXPECT_EQ(index_of(translate(finger(SDL_FINGERMOTION, 77, 0.3f, 0.2f))), 1);
    EXPECT_EQ(index_of(translate(finger(SDL_FINGERUP, 900, 0.5f, 0.5f))), 0);
    EXPECT_EQ(index_of(translate(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f))), 0);
    // An unknown finger moving or lifting is dropped.
    EXPECT_TRUE(translate(finger(SDL_FINGERUP, 1234, 0.5f, 0.5f)).empty());

    // The centre of the window is the centre of the view.
    const auto centre = translate(finger(SDL_FINGERDOWN, 6, 0.5f, 0.5f));
    // Half the window is (683, 384); less the origin that is (480, 270), and halved by the scale
    // (240, 135).
    ASSERT_EQ(centre.size(), 1u);
    EXPECT_NEAR(centre[0].position().x, 240.0f, 0.5f);
    EXPECT_NEAR(centre[0].position().y, 135.0f, 0.5f);
}

TEST_F(SdlInputTest, FingersBeyondTheLimitAreIgnored) {
    // None of these fingers is lifted, so after the loop no index is free and one more finger has
    // nothing to take.
    for (int i = 0; i < SdlInput::MAX_FINGERS; ++i) {
        EXPECT_EQ(translate(finger(SDL_FINGERDOWN, 100 + i, 0.1f, 0.1f)).size(), 1u);
    }
    EXPECT_TRUE(translate(finger(SDL_FINGERDOWN, 999, 0.1f, 0.1f)).empty());
}

TEST_F(SdlInputTest, EventsOfUnknownControllersAreDropped) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    // No controller was opened in this test, so no instance id is known and the button press has
    // no device to belong to.
    e.cbutton.which = 42;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    e.cbutton.state = SDL_PRESSED;
    EXPECT_TRUE(translate(e).empty());
}

}  // namespace
}  // namespace tarvik
