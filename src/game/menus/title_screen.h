// TitleScreen: the root of the title scene, the first screen of a normal start. The logo bobs,
// the prompt blinks, and the first press of anything (key, gamepad button, finger or mouse
// button) that no control took leads to the main menu; every later press is ignored.
#pragma once

#include <string>

#include "engine/object/object.h"
#include "engine/ui/control.h"
#include "engine/ui/input_listener.h"
#include "engine/ui/ui_fwd.h"

namespace tarvik {

class TitleScreen : public Control, public InputListener {
    TARVIK_CLASS(TitleScreen, Control)

public:
    static constexpr const char* PROMPT_KEY = "UI_PRESS_START";
    static constexpr const char* TOUCH_PROMPT_KEY = "UI_TOUCH_TO_START";
    /// Share of each blink period the prompt is shown.
    static constexpr double PROMPT_SHOWN_SHARE = 0.65;
    static constexpr float LOGO_BOB_PIXELS = 2.0f;

    TitleScreen();
    static void bind(ClassBuilder<TitleScreen>& b);

    std::string music_key = "menu";
    double blink_period = 0.9;
    /// Seconds after the start during which presses are ignored.
    double input_delay = 0.4;

    bool is_leaving() const { return _leaving; }
    double elapsed() const { return _elapsed; }
    Label* prompt() const;
    PictureRect* logo() const;

    void _unhandled_input(InputEvent& event) override;

protected:
    void _ready() override;
    void _process(double delta) override;

private:
    static bool _counts_as_press(const InputEvent& event);
    static void _outline(Label* label, Color color, int font_size);

    double _elapsed = 0.0;
    bool _leaving = false;
    float _logo_rest_y = 0.0f;
};

}  // namespace tarvik
