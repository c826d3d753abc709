// Button: a clickable box with a text and an icon. It presses on a pointer released over it or
// on ui_accept while focused; in toggle mode it stays down until pressed again, or until
// another member of its exclusive group goes down. Its box and text colour follow its state
// (normal, hover, pressed, hover-pressed, disabled), with the focus box drawn over them.
#pragma once

#include <memory>
#include <string>

#include "engine/render/render_fwd.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_fwd.h"

namespace tarvik {

class Button : public Control {
    TARVIK_CLASS(Button, Control)

public:
    Button();
    explicit Button(std::string text);
    ~Button() override;
    static void bind(ClassBuilder<Button>& b);

    const std::string& text() const { return _text; }
    void set_text(std::string text);
    const std::string& displayed_text() const { return _shown; }

    const std::shared_ptr<Texture>& icon() const { return _icon; }
    void set_icon(std::shared_ptr<Texture> icon);
    /// Where the icon sits: left of the text, centred, or right of it (HorizontalAlignment).
    int icon_alignment() const { return _icon_alignment; }
    void set_icon_alignment(int alignment);
    /// Where the text sits in the box (HorizontalAlignment).
    int alignment() const { return _alignment; }
    void set_alignment(int alignment);
    /// Ask for no width for the text and cut it with an ellipsis when too long.
    bool clip_text() const { return _clip_text; }
    void set_clip_text(bool clip);

    bool is_toggle_mode() const { return _toggle_mode; }
    void set_toggle_mode(bool toggle);
    bool is_pressed() const { return _pressed; }
    /// Toggle mode only: changes the state, emitting toggled (and releasing group members).
    void set_pressed(bool down);
    /// The same without any signal, for refreshing a widget from stored state.
    void set_pressed_no_signal(bool down);
    bool is_disabled() const { return _disabled; }
    void set_disabled(bool disabled);
    const std::shared_ptr<ButtonGroup>& button_group() const { return _group; }
    /// Joining a group turns toggle mode on.
    void set_button_group(std::shared_ptr<ButtonGroup> group);

    /// Whether the button looks pressed now (down, or held with the pointer over it).
    bool is_drawn_pressed() const;
    /// What a press does (pointer or ui_accept), as the player would cause it.
    void press();

    Signal<> pressed;
    Signal<bool> toggled;
    Signal<> button_down;
    Signal<> button_up;

    Vector2 _minimum_size() override;
    void _gui_input(InputEvent& event) override;
    void _pointer_cancelled() override { _cancel_hold(); }
    void _draw_control(Canvas& canvas) override;
    void _translation_changed() override;

protected:
    /// The box for the current state.
    std::shared_ptr<StyleBox> _state_box();
    Color _state_font_color();
    /// Room reserved left of the content (check buttons draw their box there).
    virtual Vector2 _extra_content_size() { return {}; }
    virtual void _draw_extra(Canvas& /*canvas*/, const Rect2& /*content*/) {}
    /// The pointer's button state ends without a press (focus lost, hidden).
    void _cancel_hold();

private:
    void _set_pressed(bool down, bool emit);
    bool _is_pointer_press(const InputEvent& event) const;
    bool _is_pointer_release(const InputEvent& event) const;

    std::string _text;
    std::string _shown;
    std::shared_ptr<Texture> _icon;
    int _icon_alignment = HALIGN_LEFT;
    int _alignment = HALIGN_CENTER;
    bool _clip_text = false;
    bool _toggle_mode = false;
    bool _pressed = false;
    bool _disabled = false;
    bool _holding = false;      ///< a pointer went down on the button and is still down
    bool _hold_inside = false;  ///< ... and is over it
    std::shared_ptr<ButtonGroup> _group;
};

}  // namespace tarvik
