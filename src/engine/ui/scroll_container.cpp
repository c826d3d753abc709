/*
 * Keeps one vertical offset and places the content that far above the area's top. Wheel, drag and
 * focus all change it through set_scroll_vertical, which queues a layout, and _sort_children then
 * moves the content. _input notes which finger went down on the area, and _gui_input scrolls for
 * that finger's drags alone. The focus signal is connected only while the container is in the
 * tree.
 */
#include "engine/ui/scroll_container.h"

#include <algorithm>
#include <cmath>

#include "engine/render/canvas.h"
#include "engine/ui/gui_router.h"

namespace tarvik {

namespace {

constexpr float BAR_WIDTH = 2.0f;

}  // namespace

ScrollContainer::ScrollContainer() {
    // The content is placed at a negative y and can be taller than the area, so without clipping
    // it would draw outside.
    set_clip_contents(true);
    set_mouse_filter(MOUSE_FILTER_STOP);
}

void ScrollContainer::bind(ClassBuilder<ScrollContainer>& b) {
    b.property("wheel_step", &ScrollContainer::wheel_step)
        .property("follow_focus", &ScrollContainer::follow_focus)
        .property("scroll_vertical", &ScrollContainer::scroll_vertical,
                  &ScrollContainer::set_scroll_vertical);
}

Control* ScrollContainer::_content() const {
    const std::vector<Control*> children = _sorted_children();
    return children.empty() ? nullptr : children.front();
}

Vector2 ScrollContainer::_minimum_size() {
    // Only the width is needed: the height is what scrolling is for.
    Control* content = _content();
    return content ? Vector2{content->combined_minimum_size().x, 0.0f} : Vector2{};
}

float ScrollContainer::max_scroll() {
    Control* content = _content();
    if (content == nullptr) return 0.0f;
    // Content 300 high in an area of 100 can scroll by 200; content that fits gives 0.
    return std::max(0.0f, content->combined_minimum_size().y - size().y);
}

void ScrollContainer::set_scroll_vertical(float offset) {
    // Rounded to whole pixels before comparing, so a change too small to move the content queues
    // no layout.
    const float clamped = std::round(std::clamp(offset, 0.0f, max_scroll()));
    if (clamped == _scroll) return;
    _scroll = clamped;
    queue_layout();
}

void ScrollContainer::_sort_children() {
    Control* content = _content();
    if (content == nullptr) return;
    const Vector2 own = size();
    const float height = std::max(content->combined_minimum_size().y, own.y);
    // The content may have shrunk or the area grown since the offset was set: at offset 180,
    // content now 150 high in an area of 100 pulls it back to 50. Assigned directly, as
    // set_scroll_vertical would queue another layout from inside this one.
    _scroll = std::clamp(_scroll, 0.0f, std::max(0.0f, height - own.y));
    fit_child_in_rect(content, {0.0f, -_scroll, own.x, height});
}

void ScrollContainer::ensure_control_visible(Control* descendant) {
    // The focus handler passes on whatever took the focus, which may be null or outside this
    // container.
    if (descendant == nullptr || !is_ancestor_of(descendant)) return;
    // Pending layout must run first, or the rectangles read below would be out of date.
    ensure_layout();
    const Transform2D to_local = screen_transform().affine_inverse();
    const Rect2 r = descendant->screen_rect();
    const float top = to_local.xform(r.position).y, bottom = to_local.xform(r.end()).y;
    const float height = size().y;
    if (top < 0.0f) {
        set_scroll_vertical(_scroll + top);
    } else if (bottom > height) {
        // In an area 100 high, a control from 90 to 120 scrolls by min(90, 20) = 20. One from 30
        // to 180 scrolls by 30, not 80: if it is too tall to fit, its top stays in view.
        set_scroll_vertical(_scroll + std::min(top, bottom - height));
    }
}

void ScrollContainer::_gui_input(InputEvent& event) {
    if (const auto* wheel = event.as<MouseButtonEvent>(); wheel != nullptr && wheel->pressed) {
        const float factor = wheel->factor > 0.0f ? wheel->factor : 1.0f;
        if (wheel->button == MouseButton::WHEEL_UP || wheel->button == MouseButton::WHEEL_DOWN) {
            const float before = _scroll;
            const float sign = wheel->button == MouseButton::WHEEL_DOWN ? 1.0f : -1.0f;
            set_scroll_vertical(_scroll + sign * wheel_step * factor);
            // At the end of the range nothing moved, so the event stays unhandled for others to
            // use.
            if (_scroll != before) event.set_handled();
        }
        return;
    }
    if (const auto* drag = event.as<DragEvent>(); drag != nullptr && drag->index == _drag_finger) {
        // Subtracted so the content follows the finger: dragging down lowers the offset.
        set_scroll_vertical(_scroll - drag->relative.y);
        if (!_dragging) {
            // From here the finger scrolls: the control under it must not press on release.
            _dragging = true;
            router()->take_pointer(drag->index, this);
        }
        event.set_handled();
        return;
    }
    if (const auto* touch = event.as<TouchEvent>(); touch != nullptr && !touch->pressed) {
        event.set_handled();  // the end of a drag this area took over
    }
}

void ScrollContainer::_input(InputEvent& event) {
    const auto* touch = event.as<TouchEvent>();
    if (touch == nullptr) return;
    // The first finger down is kept until it lifts, and others are ignored meanwhile. The event is
    // not marked handled, so the control under the finger still gets its press.
    if (touch->pressed && _drag_finger < 0 && is_visible_in_tree() &&
        screen_rect().has_point(touch->position)) {
        _drag_finger = touch->index;
        _dragging = false;
    } else if (!touch->pressed && touch->index == _drag_finger) {
        _drag_finger = -1;
        _dragging = false;
    }
}

void ScrollContainer::_draw_control(Canvas& canvas) {
    const float most = max_scroll();
    if (most <= 0.0f) return;
    const Vector2 own = size();
    // The bar's share of the area is the area's share of the content: 100 of 200 gives a bar of
    // 50, and offset 50 of 100 puts it at y 25. The return above keeps most from being a zero
    // divisor.
    const float bar = std::max(4.0f, own.y * own.y / (own.y + most));
    const float y = (own.y - bar) * _scroll / most;
    canvas.draw_rect({own.x - BAR_WIDTH, y, BAR_WIDTH, bar}, theme_color("scroll_bar_color"));
}

void ScrollContainer::_notification(int what) {
    Container::_notification(what);
    // An id of 0 means not connected, which prevents a second connection on entry and a second
    // disconnect on exit.
    if (what == NOTIFICATION_ENTER_TREE && _focus_connection == 0) {
        _focus_connection = router()->focus_changed.connect(
            [this](Control* focused) {
                if (follow_focus) ensure_control_visible(focused);
            },
            this);
    } else if (what == NOTIFICATION_EXIT_TREE && _focus_connection != 0) {
        router()->focus_changed.disconnect(_focus_connection);
        _focus_connection = 0;
    }
}

}  // namespace tarvik
