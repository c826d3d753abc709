// WebInput: the browser side of input. It turns the page's HTML5 events (keys by their
// `code`, mouse, fingers by identifier, gamepads of the standard mapping, sampled once a
// frame) into input events with positions in view pixels, numbering fingers with the lowest
// free index as the desktop does.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/platform/view_layout.h"

struct EmscriptenKeyboardEvent;
struct EmscriptenMouseEvent;
struct EmscriptenWheelEvent;
struct EmscriptenTouchEvent;

namespace tarvik {

class WebInput {
public:
    static constexpr int MAX_FINGERS = 16;
    static constexpr int MAX_PADS = 4;

    /// Where the view lies on the canvas: `layout` is in canvas pixels; event positions are in
    /// CSS pixels, `pixels_per_css` canvas pixels each (the device pixel ratio).
    void set_geometry(const ViewLayout& layout, float pixels_per_css);

    /// Appends the key's event (and the typed character while text input is on). False for a
    /// key the game does not know, which the page may then handle itself.
    bool key(const EmscriptenKeyboardEvent& event, bool pressed, std::vector<InputEvent>& out);
    void mouse_button(const EmscriptenMouseEvent& event, bool pressed,
                      std::vector<InputEvent>& out);
    void mouse_motion(const EmscriptenMouseEvent& event, std::vector<InputEvent>& out);
    void wheel(const EmscriptenWheelEvent& event, std::vector<InputEvent>& out);
    /// `kind` is 0 for a start, 1 for a move, 2 for an end or a cancel.
    void touch(const EmscriptenTouchEvent& event, int kind, std::vector<InputEvent>& out);
    /// Samples the gamepads and appends what changed since the last call; a pad that is gone
    /// lets go of everything it held.
    void poll_gamepads(std::vector<InputEvent>& out);
    /// Lets go of every finger (the page lost the focus mid-touch).
    void release_fingers(std::vector<InputEvent>& out);

    void set_text_input(bool active) { _text_input = active; }
    int connected_pads() const;

private:
    struct Pad {
        bool connected = false;
        std::array<bool, static_cast<size_t>(GamepadButton::COUNT)> buttons{};
        std::array<float, static_cast<size_t>(GamepadAxis::COUNT)> axes{};
    };

    Vector2 _to_view(float css_x, float css_y) const;
    Vector2 _to_view_delta(float css_dx, float css_dy) const;
    int _finger_down(long identifier);
    int _finger_index(long identifier) const;
    void _release_pad(int device, std::vector<InputEvent>& out);

    ViewLayout _layout;
    float _pixels_per_css = 1.0f;
    bool _text_input = false;
    uint32_t _mouse_mask = 0;
    std::array<long, MAX_FINGERS> _finger_ids{};
    std::array<bool, MAX_FINGERS> _finger_used{};
    std::array<Vector2, MAX_FINGERS> _finger_at{};
    std::array<Pad, MAX_PADS> _pads{};
};

}  // namespace tarvik
