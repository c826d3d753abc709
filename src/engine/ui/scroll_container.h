// ScrollContainer: a vertical scroll area over one content child (its first visible control),
// which gets the area's width and at least its height. The offset stays within the content;
// the wheel, a finger dragging and the focus moving to a hidden descendant scroll it.
#pragma once

#include "engine/ui/container.h"
#include "engine/ui/input_listener.h"

namespace tarvik {

class ScrollContainer : public Container, public InputListener {
    TARVIK_CLASS(ScrollContainer, Container)

public:
    ScrollContainer();
    static void bind(ClassBuilder<ScrollContainer>& b);

    /// Pixels scrolled per wheel notch.
    float wheel_step = 20.0f;
    /// Scroll a descendant that takes the focus into view.
    bool follow_focus = true;

    float scroll_vertical() const { return _scroll; }
    /// Clamped to [0, content height - area height].
    void set_scroll_vertical(float offset);
    float max_scroll();
    /// Scrolls the least that brings `descendant`'s rectangle inside the area.
    void ensure_control_visible(Control* descendant);

    Vector2 _minimum_size() override;
    void _sort_children() override;
    void _gui_input(InputEvent& event) override;
    /// Watches fingers going down on the area (a button under the finger takes the press).
    void _input(InputEvent& event) override;
    void _draw_control(Canvas& canvas) override;

protected:
    void _notification(int what) override;

private:
    Control* _content() const;

    float _scroll = 0.0f;
    int _drag_finger = -1;   ///< the finger down on the area, -1 for none
    bool _dragging = false;  ///< that finger has scrolled the area
    ConnectionId _focus_connection = 0;
};

}  // namespace tarvik
