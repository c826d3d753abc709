/*
 * Turns the browser's keyboard, mouse, wheel, touch and gamepad data into the engine's input
 * events, appended to a list the caller passes. Positions arrive in CSS pixels and are converted
 * with the geometry last given to set_geometry. Keys, mouse and touches are pushed in by page
 * events, while gamepads have to be polled and are compared with the state kept from the last
 * poll. The object also remembers held mouse buttons and which finger has which index, so presses
 * and releases must both pass through it.
 */
#include "engine/runtime/web_input.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace tarvik {

namespace {

struct CodeKey {
    std::string_view code;
    Key key;
};

// DOM key codes name the key's place on a US keyboard, as our physical keys do.
constexpr CodeKey NAMED_CODES[] = {
    {"Enter", Key::ENTER},
    {"Escape", Key::ESCAPE},
    {"Backspace", Key::BACKSPACE},
    {"Tab", Key::TAB},
    {"Space", Key::SPACE},
    {"Minus", Key::MINUS},
    {"Equal", Key::EQUALS},
    {"BracketLeft", Key::LEFT_BRACKET},
    {"BracketRight", Key::RIGHT_BRACKET},
    {"Backslash", Key::BACKSLASH},
    {"Semicolon", Key::SEMICOLON},
    {"Quote", Key::APOSTROPHE},
    {"Backquote", Key::GRAVE},
    {"Comma", Key::COMMA},
    {"Period", Key::PERIOD},
    {"Slash", Key::SLASH},
    {"CapsLock", Key::CAPS_LOCK},
    {"PrintScreen", Key::PRINT_SCREEN},
    {"ScrollLock", Key::SCROLL_LOCK},
    {"Pause", Key::PAUSE},
    {"Insert", Key::INSERT},
    {"Home", Key::HOME},
    {"PageUp", Key::PAGE_UP},
    {"Delete", Key::DELETE},
    {"End", Key::END},
    {"PageDown", Key::PAGE_DOWN},
    {"ArrowRight", Key::RIGHT},
    {"ArrowLeft", Key::LEFT},
    {"ArrowDown", Key::DOWN},
    {"ArrowUp", Key::UP},
    {"NumLock", Key::NUM_LOCK},
    {"NumpadDivide", Key::KP_DIVIDE},
    {"NumpadMultiply", Key::KP_MULTIPLY},
    {"NumpadSubtract", Key::KP_MINUS},
    {"NumpadAdd", Key::KP_PLUS},
    {"NumpadEnter", Key::KP_ENTER},
    {"NumpadDecimal", Key::KP_PERIOD},
    {"ContextMenu", Key::MENU},
    {"ControlLeft", Key::LEFT_CTRL},
    {"ShiftLeft", Key::LEFT_SHIFT},
    {"AltLeft", Key::LEFT_ALT},
    {"MetaLeft", Key::LEFT_META},
    {"ControlRight", Key::RIGHT_CTRL},
    {"ShiftRight", Key::RIGHT_SHIFT},
    {"AltRight", Key::RIGHT_ALT},
    {"MetaRight", Key::RIGHT_META},
};

// Works only where the Key values from `first` on are consecutive, as the letters, the digits 1 to
// 9 and F1 to F12 must be.
Key offset_key(Key first, int n) {
    return static_cast<Key>(static_cast<int>(first) + n);
}

// "KeyA".."KeyZ", "Digit0".."Digit9", "F1".."F12", "Numpad0".."Numpad9", then the table.
Key key_of_code(std::string_view code) {
    // "KeyQ" gives 'Q' - 'A' = 16, the sixteenth key after A.
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
        return offset_key(Key::A, code[3] - 'A');
    }
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') {
        // Zero is handled apart because the run starts at 1: "Digit7" is NUM_1 plus 6.
        return code[5] == '0' ? Key::NUM_0 : offset_key(Key::NUM_1, code[5] - '1');
    }
    // The length check keeps "NumpadAdd" and its like out of this branch; they are found in the
    // table.
    if (code.size() == 7 && code.starts_with("Numpad") && code[6] >= '0' && code[6] <= '9') {
        return code[6] == '0' ? Key::KP_0 : offset_key(Key::KP_1, code[6] - '1');
    }
    // "F12" gives n = 12 and so F1 plus 11; "F13" is beyond the range and stays UNKNOWN.
    if ((code.size() == 2 || code.size() == 3) && code[0] == 'F') {
        int n = 0;
        for (const char c : code.substr(1)) {
            if (c < '0' || c > '9') return Key::UNKNOWN;
            n = n * 10 + (c - '0');
        }
        return n >= 1 && n <= 12 ? offset_key(Key::F1, n - 1) : Key::UNKNOWN;
    }
    for (const CodeKey& entry : NAMED_CODES) {
        if (entry.code == code) return entry.key;
    }
    return Key::UNKNOWN;
}

// The key the layout names: a letter or digit is its character, the rest is where it sits.
Key key_of_name(std::string_view name, Key physical) {
    // On a French layout the key at "KeyQ" types "a", so its physical key is Q and its named key
    // A. Punctuation and accented letters match none of these ranges and keep the physical key.
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'a' && c <= 'z') return offset_key(Key::A, c - 'a');
        if (c >= 'A' && c <= 'Z') return offset_key(Key::A, c - 'A');
        if (c >= '1' && c <= '9') return offset_key(Key::NUM_1, c - '1');
        if (c == '0') return Key::NUM_0;
    }
    return physical;
}

// A printable key's `key` is its text (one character, up to four UTF-8 bytes); named keys
// ("Enter", "ArrowLeft") are longer words of ASCII letters.
bool is_printable(std::string_view name) {
    if (name.empty()) return false;
    const auto lead = static_cast<unsigned char>(name[0]);
    // The first byte tells how long the UTF-8 character is. "é" starts with 0xC3 and has two
    // bytes, so it passes; "F1" starts with an ASCII byte, which allows one byte, but has two, so
    // it is a named key.
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // Control characters and DEL are a single byte too, but are not text.
    return name.size() == length && lead >= 0x20 && lead != 0x7F;
}

// The DOM numbers the middle button 1 and the right one 2. Buttons past 4 become NONE, which
// mouse_button ignores.
MouseButton mouse_button_of(unsigned short dom_button) {
    switch (dom_button) {
        case 0:
            return MouseButton::LEFT;
        case 1:
            return MouseButton::MIDDLE;
        case 2:
            return MouseButton::RIGHT;
        case 3:
            return MouseButton::EXTRA_1;
        case 4:
            return MouseButton::EXTRA_2;
        default:
            return MouseButton::NONE;
    }
}

// The standard gamepad mapping's buttons, in our order; the triggers (6, 7) are axes here.
constexpr int STANDARD_BUTTON[] = {0, 1, 2, 3, 8, 16, 9, 10, 11, 4, 5, 12, 13, 14, 15};
// poll_gamepads indexes the table by GamepadButton value, so adding a button without an entry here
// stops the build.
static_assert(std::size(STANDARD_BUTTON) == static_cast<size_t>(GamepadButton::COUNT));
constexpr int STANDARD_LEFT_TRIGGER = 6;
constexpr int STANDARD_RIGHT_TRIGGER = 7;

}  // namespace

void WebInput::set_geometry(const ViewLayout& layout, float pixels_per_css) {
    _layout = layout;
    // A ratio of zero or less would collapse or mirror every position, so 1 is used instead.
    _pixels_per_css = pixels_per_css > 0.0f ? pixels_per_css : 1.0f;
}

Vector2 WebInput::_to_view(float css_x, float css_y) const {
    return _layout.window_to_view({css_x * _pixels_per_css, css_y * _pixels_per_css});
}

// A movement has no origin, so only the scale applies and not the view's offset in the window.
// With 2 pixels per CSS pixel and a layout scale of 4, moving 10 CSS pixels is 5 view pixels.
Vector2 WebInput::_to_view_delta(float css_dx, float css_dy) const {
    const float factor = _pixels_per_css / _layout.scale;
    return {css_dx * factor, css_dy * factor};
}

// Returns whether the key was taken, which on_key uses to decide if the browser may act on it too.
// The key event comes before the text it types.
bool WebInput::key(const EmscriptenKeyboardEvent& event, bool pressed,
                   std::vector<InputEvent>& out) {
    // The event's strings sit in fixed-size arrays, so the length is bounded by the array.
    const std::string_view name(event.key, strnlen(event.key, sizeof(event.key)));
    KeyEvent key;
    key.physical =
        key_of_code(std::string_view(event.code, strnlen(event.code, sizeof(event.code))));
    key.key = key_of_name(name, key.physical);
    if (event.shiftKey) key.modifiers |= MODIFIER_SHIFT;
    if (event.ctrlKey) key.modifiers |= MODIFIER_CTRL;
    if (event.altKey) key.modifiers |= MODIFIER_ALT;
    if (event.metaKey) key.modifiers |= MODIFIER_META;
    key.pressed = pressed;
    key.echo = event.repeat != 0;
    const bool known = key.physical != Key::UNKNOWN || key.key != Key::UNKNOWN;
    if (known) out.emplace_back(key);
    // The page swallows the keys it takes, so no keypress follows: the text comes from here.
    const bool shortcut = event.ctrlKey || event.metaKey;
    // Repeats count as presses here, so a held letter keeps typing. Ctrl and Meta combinations
    // type nothing, but Alt does not block text. A character from an unknown key still counts as
    // taken.
    if (pressed && _text_input && !shortcut && is_printable(name)) {
        out.emplace_back(TextEvent{std::string(name)});
        return true;
    }
    return known;
}

void WebInput::mouse_button(const EmscriptenMouseEvent& event, bool pressed,
                            std::vector<InputEvent>& out) {
    const MouseButton button = mouse_button_of(event.button);
    if (button == MouseButton::NONE) return;
    // The mask is kept here from presses and releases, and mouse_motion reports it with each
    // movement.
    if (pressed) {
        _mouse_mask |= mouse_button_mask(button);
    } else {
        _mouse_mask &= ~mouse_button_mask(button);
    }
    MouseButtonEvent e;
    e.button = button;
    e.position = _to_view(static_cast<float>(event.targetX), static_cast<float>(event.targetY));
    e.pressed = pressed;
    out.emplace_back(e);
}

void WebInput::mouse_motion(const EmscriptenMouseEvent& event, std::vector<InputEvent>& out) {
    MouseMotionEvent motion;
    motion.position =
        _to_view(static_cast<float>(event.targetX), static_cast<float>(event.targetY));
    motion.relative =
        _to_view_delta(static_cast<float>(event.movementX), static_cast<float>(event.movementY));
    motion.button_mask = _mouse_mask;
    out.emplace_back(motion);
}

// Each direction turned becomes a press and a release of a wheel button, with the number of
// notches in `factor`. A deltaY of 150 in pixel mode gives WHEEL_DOWN with factor 1.5; a diagonal
// turn gives four events.
void WebInput::wheel(const EmscriptenWheelEvent& event, std::vector<InputEvent>& out) {
    const Vector2 at =
        _to_view(static_cast<float>(event.mouse.targetX), static_cast<float>(event.mouse.targetY));
    // A notch is about 100 CSS pixels (or 3 lines) in most browsers.
    const double per_notch = event.deltaMode == DOM_DELTA_PIXEL  ? 100.0
                             : event.deltaMode == DOM_DELTA_LINE ? 3.0
                                                                 : 1.0;
    const auto turn = [&](MouseButton button, double amount) {
        MouseButtonEvent e;
        e.button = button;
        e.position = at;
        // The button already tells the direction, so the factor is never negative.
        e.factor = static_cast<float>(std::abs(amount) / per_notch);
        e.pressed = true;
        out.emplace_back(e);
        e.pressed = false;
        out.emplace_back(e);
    };
    if (event.deltaY < 0) turn(MouseButton::WHEEL_UP, event.deltaY);
    if (event.deltaY > 0) turn(MouseButton::WHEEL_DOWN, event.deltaY);
    if (event.deltaX < 0) turn(MouseButton::WHEEL_LEFT, event.deltaX);
    if (event.deltaX > 0) turn(MouseButton::WHEEL_RIGHT, event.deltaX);
}

void WebInput::touch(const EmscriptenTouchEvent& event, int kind, std::vector<InputEvent>& out) {
    for (int i = 0; i < event.numTouches; ++i) {
        const EmscriptenTouchPoint& point = event.touches[i];
        // The browser also lists fingers that are merely resting; only those this event is about
        // are handled.
        if (!point.isChanged) continue;
        const Vector2 at =
            _to_view(static_cast<float>(point.targetX), static_cast<float>(point.targetY));
        if (kind == 0) {
            const int index = _finger_down(point.identifier);
            // With every index in use the finger is ignored. Its later moves and lift find no
            // index below and are dropped as well.
            if (index < 0) continue;
            _finger_at[index] = at;
            out.emplace_back(TouchEvent{index, at, true});
            continue;
        }
        const int index = _finger_index(point.identifier);
        if (index < 0) continue;
        if (kind == 1) {
            // The movement is taken from the last stored position, so the event is built before
            // the position is updated: from x 10 to x 14 gives 4.
            out.emplace_back(DragEvent{index, at, at - _finger_at[index]});
            _finger_at[index] = at;
        } else {
            // Frees the index for the next finger. The stored identifier stays behind, which is
            // why _finger_index checks the used flag first.
            _finger_used[index] = false;
            out.emplace_back(TouchEvent{index, at, false});
        }
    }
}

// Lifts each held finger at its last known position. If the browser later reports a move or lift
// for one of them, it has no index any more, so no second release is sent.
void WebInput::release_fingers(std::vector<InputEvent>& out) {
    for (int i = 0; i < MAX_FINGERS; ++i) {
        if (!_finger_used[i]) continue;
        _finger_used[i] = false;
        out.emplace_back(TouchEvent{i, _finger_at[i], false});
    }
}

// A finger already known keeps its index. Otherwise the lowest free one is taken: with 0 and 1
// down, lifting 0 lets the next finger become 0 again. Returns -1 when all are in use.
int WebInput::_finger_down(long identifier) {
    const int known = _finger_index(identifier);
    if (known >= 0) return known;
    for (int i = 0; i < MAX_FINGERS; ++i) {
        if (!_finger_used[i]) {
            _finger_used[i] = true;
            _finger_ids[i] = identifier;
            return i;
        }
    }
    return -1;
}

int WebInput::_finger_index(long identifier) const {
    for (int i = 0; i < MAX_FINGERS; ++i) {
        if (_finger_used[i] && _finger_ids[i] == identifier) return i;
    }
    return -1;
}

void WebInput::poll_gamepads(std::vector<InputEvent>& out) {
    // Takes the snapshot the status calls below read from. If it fails, the pads keep their last
    // state and no events are sent.
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int count = std::min(emscripten_get_num_gamepads(), MAX_PADS);
    // Runs over all slots and not just `count`, so a pad that has dropped off the end of the
    // browser's list is still released.
    for (int device = 0; device < MAX_PADS; ++device) {
        Pad& pad = _pads[device];
        EmscriptenGamepadEvent state{};
        const bool present =
            device < count &&
            emscripten_get_gamepad_status(device, &state) == EMSCRIPTEN_RESULT_SUCCESS &&
            state.connected;
        // Only pads the browser maps to the standard layout are read: others number their
        // buttons as they please.
        if (!present || std::strcmp(state.mapping, "standard") != 0) {
            // _release_pad clears `connected`, so the releases are sent once and not on every
            // poll.
            if (pad.connected) _release_pad(device, out);
            continue;
        }
        pad.connected = true;
        for (size_t b = 0; b < pad.buttons.size(); ++b) {
            const int source = STANDARD_BUTTON[b];
            // A button the pad does not have reads as up. Only differences from the stored state
            // become events.
            const bool down = source < state.numButtons && state.digitalButton[source];
            if (down == pad.buttons[b]) continue;
            pad.buttons[b] = down;
            out.emplace_back(GamepadButtonEvent{device, static_cast<GamepadButton>(b), down});
        }
        // Starts at zero, so axes the pad lacks report rest. The standard mapping's first four
        // axes are the left stick's x and y, then the right stick's, and they are copied by
        // position into the first four GamepadAxis values.
        std::array<float, static_cast<size_t>(GamepadAxis::COUNT)> axes{};
        for (int a = 0; a < 4 && a < state.numAxes; ++a) {
            axes[a] = std::clamp(static_cast<float>(state.axis[a]), -1.0f, 1.0f);
        }
        const auto trigger = [&](int source) {
            return source < state.numButtons
                       ? std::clamp(static_cast<float>(state.analogButton[source]), 0.0f, 1.0f)
                       : 0.0f;
        };
        axes[static_cast<size_t>(GamepadAxis::TRIGGER_LEFT)] = trigger(STANDARD_LEFT_TRIGGER);
        axes[static_cast<size_t>(GamepadAxis::TRIGGER_RIGHT)] = trigger(STANDARD_RIGHT_TRIGGER);
        for (size_t a = 0; a < axes.size(); ++a) {
            // An exact comparison: however small the change, it is sent, and no dead zone is
            // applied here.
            if (axes[a] == pad.axes[a]) continue;
            pad.axes[a] = axes[a];
            out.emplace_back(GamepadAxisEvent{device, static_cast<GamepadAxis>(a), axes[a]});
        }
    }
}

void WebInput::_release_pad(int device, std::vector<InputEvent>& out) {
    Pad& pad = _pads[device];
    // Whatever the pad held is let go, so no action stays pressed by a pad that is gone.
    for (size_t b = 0; b < pad.buttons.size(); ++b) {
        out.emplace_back(GamepadButtonEvent{device, static_cast<GamepadButton>(b), false});
    }
    for (size_t a = 0; a < pad.axes.size(); ++a) {
        out.emplace_back(GamepadAxisEvent{device, static_cast<GamepadAxis>(a), 0.0f});
    }
    // Back to the rest state, so a pad connected later in this slot is compared with nothing held.
    pad = Pad{};
}

// Counts as of the last poll; pads without the standard mapping are not included.
int WebInput::connected_pads() const {
    return static_cast<int>(
        std::count_if(_pads.begin(), _pads.end(), [](const Pad& p) { return p.connected; }));
}

}  // namespace tarvik
