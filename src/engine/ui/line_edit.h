// LineEdit: a one-line text field. Typed text (text events while it has the focus) goes in at
// the caret up to `max_length` characters; Backspace, Delete, the arrows, Home and End edit and
// move; Enter submits. A placeholder shows while it is empty. Editing emits text_changed;
// set_text does not.
#pragma once

#include <string>

#include "engine/ui/control.h"
#include "engine/ui/label.h"

namespace tarvik {

class LineEdit : public Control {
    TARVIK_CLASS(LineEdit, Control)

public:
    LineEdit();
    static void bind(ClassBuilder<LineEdit>& b);

    const std::string& text() const { return _text; }
    /// Cut to max_length; the caret stays where it was when it can.
    void set_text(const std::string& text);
    /// A translation key unless auto-translation is off.
    const std::string& placeholder_text() const { return _placeholder; }
    void set_placeholder_text(const std::string& text);
    const std::string& displayed_placeholder() const { return _placeholder_shown; }
    /// Characters (not bytes) at most; 0 for no limit. Longer text is cut at once.
    int max_length() const { return _max_length; }
    void set_max_length(int length);
    int alignment() const { return _alignment; }
    void set_alignment(int alignment);
    bool is_editable() const { return _editable; }
    void set_editable(bool editable);
    /// In characters from the start, 0..length.
    int caret_column() const { return _caret; }
    void set_caret_column(int column);
    int length() const;

    /// Inserts at the caret as typing does (cut to the room left, control characters dropped),
    /// emitting text_changed when anything went in.
    void insert_text_at_caret(const std::string& text);

    Signal<const std::string&> text_changed;
    Signal<const std::string&> text_submitted;

    Vector2 _minimum_size() override;
    void _gui_input(InputEvent& event) override;
    void _draw_control(Canvas& canvas) override;
    void _translation_changed() override;
    void _focus_changed(bool focused) override;

private:
    bool _handle_key(const KeyEvent& key);
    void _changed();
    /// Where the text starts, in local pixels.
    float _text_x(float text_width, const Rect2& content) const;

    std::string _text;
    std::string _placeholder;
    std::string _placeholder_shown;
    int _max_length = 0;
    int _alignment = HALIGN_LEFT;
    bool _editable = true;
    int _caret = 0;
};

}  // namespace tarvik
