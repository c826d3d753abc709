/*
 * Turns SDL events into the engine's input events. translate() sorts each event by type and
 * appends zero or more results to the caller's list, with positions converted from window units to
 * view units by the factors set_geometry() stored, so the geometry must be set before pointer
 * events arrive. Fingers and controllers keep small numbers of their own while they last: a press
 * or a connection claims the lowest free one, later events look it up, and a release or removal
 * frees it. Events from a finger or pad without a number are dropped.
 */
#include "engine/runtime/sdl_input.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/runtime/sdl_library.h"

namespace tarvik {

namespace {

// Events come from SDL, so it is loaded by the time one is translated.
const SdlLibrary& sdl() {
    return *SdlLibrary::get();
}

// Each KMOD mask covers the left and right key together, so either one sets the single flag.
uint8_t modifiers_of(uint16_t sdl_mod) {
    uint8_t m = MODIFIER_NONE;
    if (sdl_mod & KMOD_SHIFT) m |= MODIFIER_SHIFT;
    if (sdl_mod & KMOD_CTRL) m |= MODIFIER_CTRL;
    if (sdl_mod & KMOD_ALT) m |= MODIFIER_ALT;
    if (sdl_mod & KMOD_GUI) m |= MODIFIER_META;
    return m;
}

// Physical keys are USB HID usages, which SDL's scancodes are too.
Key key_of_scancode(SDL_Scancode scancode) {
    const int code = static_cast<int>(scancode);
    // Code 0 is SDL's unknown scancode, and anything outside the table's range is treated the same
    // way.
    return code > 0 && code < SDL_NUM_SCANCODES ? static_cast<Key>(code) : Key::UNKNOWN;
}

// The key the layout names: printable keys are their character, the rest carry a scancode.
Key key_of_keycode(SDL_Keycode sym) {
    // Keys without a character, such as the arrows, have this bit set above their scancode.
    // Clearing it leaves the scancode: the right arrow gives 79.
    if (sym & SDLK_SCANCODE_MASK)
        return key_of_scancode(static_cast<SDL_Scancode>(sym & ~SDLK_SCANCODE_MASK));
    // Letters follow each other in the HID numbering as they do in ASCII, so 'c' becomes Key::A +
    // 2.
    if (sym >= 'a' && sym <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (sym - 'a'));
    // HID places 0 after 9, not before 1, so '0' cannot join this arithmetic and sits in the table
    // below.
    if (sym >= '1' && sym <= '9') {
        return static_cast<Key>(static_cast<int>(Key::NUM_1) + (sym - '1'));
    }
    struct Pair {
        SDL_Keycode sym;
        Key key;
    };
    // The characters with no common offset to their HID usage. Delete is here because its keycode
    // is a plain character code without the scancode bit.
    static constexpr Pair TABLE[] = {
        {'0', Key::NUM_0},          {SDLK_RETURN, Key::ENTER},
        {SDLK_ESCAPE, Key::ESCAPE}, {SDLK_BACKSPACE, Key::BACKSPACE},
        {SDLK_TAB, Key::TAB},       {SDLK_SPACE, Key::SPACE},
        {'-', Key::MINUS},          {'=', Key::EQUALS},
        {'[', Key::LEFT_BRACKET},   {']', Key::RIGHT_BRACKET},
        {'\\', Key::BACKSLASH},     {';', Key::SEMICOLON},
        {'\'', Key::APOSTROPHE},    {'`', Key::GRAVE},
        {',', Key::COMMA},          {'.', Key::PERIOD},
        {'/', Key::SLASH},          {SDLK_DELETE, Key::DELETE},
    };
    for (const Pair& p : TABLE) {
        if (p.sym == sym) return p.key;
    }
    return Key::UNKNOWN;
}

MouseButton mouse_button_of(uint8_t sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT:
            return MouseButton::LEFT;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::MIDDLE;
        case SDL_BUTTON_RIGHT:
            return MouseButton::RIGHT;
        case SDL_BUTTON_X1:
            return MouseButton::EXTRA_1;
        case SDL_BUTTON_X2:
            return MouseButton::EXTRA_2;
        default:
            return MouseButton::NONE;
    }
}

// SDL's state has one bit per button in its own order of left, middle, right. Each set bit goes
// through mouse_button_of(), so the result follows the engine's numbering instead.
uint32_t button_mask_of(uint32_t sdl_state) {
    uint32_t mask = 0;
    for (uint8_t b = SDL_BUTTON_LEFT; b <= SDL_BUTTON_X2; ++b) {
        if (sdl_state & SDL_BUTTON(b)) mask |= mouse_button_mask(mouse_button_of(b));
    }
    return mask;
}

// SDL's controller buttons and axes come in the same order as ours.
static_assert(SDL_CONTROLLER_BUTTON_A == 0 && SDL_CONTROLLER_BUTTON_DPAD_RIGHT == 14);
// Both ends of each range are pinned because _translate_controller() casts SDL's numbers straight
// to GamepadButton and GamepadAxis. A different numbering stops the build.
static_assert(SDL_CONTROLLER_AXIS_LEFTX == 0 && SDL_CONTROLLER_AXIS_TRIGGERRIGHT == 5);

// The raw range is lopsided: 32767 gives exactly 1, but -32768 would give slightly less than -1,
// so the low end is clamped.
float axis_value(int16_t raw) {
    return std::max(-1.0f, static_cast<float>(raw) / 32767.0f);
}

}  // namespace

SdlInput::~SdlInput() {
    close_controllers();
}

void SdlInput::set_geometry(const ViewLayout& layout, int window_width, int window_height,
                            int drawable_width, int drawable_height) {
    _layout = layout;
    // Sizes are kept at 1 or more, since the two factors below divide by them. A window 1280 wide
    // with a drawable 2560 wide gives 2 pixels per window unit.
    _window_width = std::max(window_width, 1);
    _window_height = std::max(window_height, 1);
    _pixels_per_window_x = static_cast<float>(std::max(drawable_width, 1)) / _window_width;
    _pixels_per_window_y = static_cast<float>(std::max(drawable_height, 1)) / _window_height;
}

Vector2 SdlInput::_to_view(float window_x, float window_y) const {
    return _layout.window_to_view(
        {window_x * _pixels_per_window_x, window_y * _pixels_per_window_y});
}

// A movement is only scaled; it must not go through window_to_view(), which converts positions.
// With 2 pixels per window unit and a layout scale of 4, a move of 10 units is 20 pixels and so 5
// view units.
Vector2 SdlInput::_to_view_delta(float window_dx, float window_dy) const {
    return {window_dx * _pixels_per_window_x / _layout.scale,
            window_dy * _pixels_per_window_y / _layout.scale};
}

// Appends to `out` without clearing it. A new controller adds no event, a removed one adds many,
// and types not listed are ignored.
void SdlInput::translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyEvent key;
            // The physical key is the place on the keyboard, the other one what the layout puts
            // there; on a French layout the two differ for the key right of Tab.
            key.physical = key_of_scancode(event.key.keysym.scancode);
            key.key = key_of_keycode(event.key.keysym.sym);
            key.modifiers = modifiers_of(event.key.keysym.mod);
            key.pressed = event.key.state == SDL_PRESSED;
            key.echo = event.key.repeat != 0;
            out.emplace_back(key);
            return;
        }
        case SDL_TEXTINPUT:
            out.emplace_back(TextEvent{std::string(event.text.text)});
            return;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            _translate_mouse(event, out);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            _translate_touch(event, out);
            return;
        case SDL_CONTROLLERDEVICEADDED:
            _controller_added(event.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            _controller_removed(event.cdevice.which, out);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            _translate_controller(event, out);
            return;
        default:
            return;
    }
}

void SdlInput::_translate_mouse(const SDL_Event& event, std::vector<InputEvent>& out) {
    if (event.type == SDL_MOUSEMOTION) {
        // Skips mouse events that SDL made up from touches. The finger events report those
        // already, so passing them on would count one touch twice.
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        MouseMotionEvent motion;
        motion.position =
            _to_view(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        motion.relative = _to_view_delta(static_cast<float>(event.motion.xrel),
                                         static_cast<float>(event.motion.yrel));
        motion.button_mask = button_mask_of(event.motion.state);
        out.emplace_back(motion);
    } else if (event.type == SDL_MOUSEWHEEL) {
        if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
        // With reversed ("natural") scrolling SDL hands over negated amounts. Multiplying by -1
        // brings back the usual direction.
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        const float dx = event.wheel.preciseX * flip;
        const float dy = event.wheel.preciseY * flip;
        int x = 0, y = 0;
        // The pointer's position is asked for separately and is in window units, like that of the
        // other mouse events.
        sdl().GetMouseState(&x, &y);
        const Vector2 at = _to_view(static_cast<float>(x), static_cast<float>(y));
        // A wheel has no held state, so each turn is a press followed at once by a release, both
        // with the amount as factor. A dy of 1.5 gives WHEEL_UP with factor 1.5, a dy of -0.5
        // gives WHEEL_DOWN with 0.5; a diagonal scroll makes two such pairs.
        const auto turn = [&](MouseButton button, float amount) {
            MouseButtonEvent e;
            e.button = button;
            e.position = at;
            e.factor = amount;
            e.pressed = true;
            out.emplace_back(e);
            e.pressed = false;
            out.emplace_back(e);
        };
        if (dy > 0.0f) turn(MouseButton::WHEEL_UP, dy);
        if (dy < 0.0f) turn(MouseButton::WHEEL_DOWN, -dy);
        if (dx > 0.0f) turn(MouseButton::WHEEL_RIGHT, dx);
        if (dx < 0.0f) turn(MouseButton::WHEEL_LEFT, -dx);
    } else {
        if (event.button.which == SDL_TOUCH_MOUSEID) return;
        MouseButtonEvent e;
        e.button = mouse_button_of(event.button.button);
        if (e.button == MouseButton::NONE) return;
        e.position =
            _to_view(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        e.pressed = event.button.state == SDL_PRESSED;
        // Only the second press of a series is a double click; its release and a third press are
        // not.
        e.double_click = e.pressed && event.button.clicks == 2;
        out.emplace_back(e);
    }
}

void SdlInput::_translate_touch(const SDL_Event& event, std::vector<InputEvent>& out) {
    const SDL_TouchFingerEvent& f = event.tfinger;
    // SDL gives finger positions as fractions of the window, 0 to 1. Scaled by the window size
    // they take the same path as the mouse: 0.5 in a window 1280 wide is 640.
    const Vector2 at =
        _to_view(f.x * static_cast<float>(_window_width), f.y * static_cast<float>(_window_height));
    if (event.type == SDL_FINGERDOWN) {
        const int index = _finger_down(f.fingerId);
        if (index < 0) return;
        out.emplace_back(TouchEvent{index, at, true});
    } else if (event.type == SDL_FINGERUP) {
        const int index = _finger_index(f.fingerId);
        if (index < 0) return;
        // The slot is freed after its index was read, and the event still carries that index. The
        // next finger down may get the same one.
        _finger_up(index);
        out.emplace_back(TouchEvent{index, at, false});
    } else {
        const int index = _finger_index(f.fingerId);
        if (index < 0) return;
        out.emplace_back(DragEvent{index, at,
                                   _to_view_delta(f.dx * static_cast<float>(_window_width),
                                                  f.dy * static_cast<float>(_window_height))});
    }
}

// Gives the finger the lowest free slot, or the slot it already holds if its press is reported
// again. With all MAX_FINGERS slots taken it returns -1, and that finger's later moves and release
// find no slot either, so the game sees nothing of it.
int SdlInput::_finger_down(int64_t finger) {
    const int known = _finger_index(finger);
    if (known >= 0) return known;
    for (int i = 0; i < MAX_FINGERS; ++i) {
        if (!_finger_used[i]) {
            _finger_used[i] = true;
            _finger_ids[i] = finger;
            return i;
        }
    }
    return -1;
}

int SdlInput::_finger_index(int64_t finger) const {
    for (int i = 0; i < MAX_FINGERS; ++i) {
        // The used flag has to be checked too, because _finger_up() leaves the old id in its slot.
        if (_finger_used[i] && _finger_ids[i] == finger) return i;
    }
    return -1;
}

void SdlInput::_finger_up(int index) {
    _finger_used[index] = false;
}

void SdlInput::_translate_controller(const SDL_Event& event, std::vector<InputEvent>& out) {
    if (event.type == SDL_CONTROLLERAXISMOTION) {
        const int device = _device_of(event.caxis.which);
        // The number is checked before the cast, so an axis the engine has no name for is dropped.
        // Buttons get the same check below.
        if (device < 0 || event.caxis.axis >= static_cast<int>(GamepadAxis::COUNT)) return;
        out.emplace_back(GamepadAxisEvent{device, static_cast<GamepadAxis>(event.caxis.axis),
                                          axis_value(event.caxis.value)});
        return;
    }
    const int device = _device_of(event.cbutton.which);
    if (device < 0 || event.cbutton.button >= static_cast<int>(GamepadButton::COUNT)) return;
    out.emplace_back(GamepadButtonEvent{device, static_cast<GamepadButton>(event.cbutton.button),
                                        event.cbutton.state == SDL_PRESSED});
}

// Maps SDL's instance id, which is new for every connection, to the engine's device number. Gives
// -1 for a pad that is not open.
int SdlInput::_device_of(int32_t instance) const {
    for (const Controller& c : _controllers) {
        if (c.instance == instance) return c.device;
    }
    return -1;
}

// The added event carries a joystick index, while every later event carries an instance id. The id
// is read from the opened handle and stored for those lookups.
void SdlInput::_controller_added(int joystick_index) {
    SDL_GameController* handle = sdl().GameControllerOpen(joystick_index);
    if (!handle) {
        Log::warning("SdlInput: cannot open game controller %d (%s)", joystick_index,
                     sdl().GetError());
        return;
    }
    const int32_t instance = sdl().JoystickInstanceID(sdl().GameControllerGetJoystick(handle));
    if (_device_of(instance) >= 0) {
        // SDL counts the opens of a controller, so this drops only the second one and the stored
        // handle stays valid.
        sdl().GameControllerClose(handle);  // reported twice (present at start and added)
        return;
    }
    int device = 0;
    // Finds the lowest number not in use. If pads 0, 1 and 2 are connected and 1 leaves, the next
    // pad becomes 1, and the others keep their numbers.
    while (std::any_of(_controllers.begin(), _controllers.end(),
                       [&](const Controller& c) { return c.device == device; })) {
        ++device;
    }
    _controllers.push_back({handle, instance, device});
    Log::info("SdlInput: game controller %d is %s", device, sdl().GameControllerName(handle));
}

void SdlInput::_controller_removed(int32_t instance, std::vector<InputEvent>& out) {
    auto it = std::find_if(_controllers.begin(), _controllers.end(),
                           [&](const Controller& c) { return c.instance == instance; });
    if (it == _controllers.end()) return;
    // Whatever the pad held is let go, so no action stays pressed by a pad that is gone.
    for (int b = 0; b < static_cast<int>(GamepadButton::COUNT); ++b) {
        out.emplace_back(GamepadButtonEvent{it->device, static_cast<GamepadButton>(b), false});
    }
    for (int a = 0; a < static_cast<int>(GamepadAxis::COUNT); ++a) {
        out.emplace_back(GamepadAxisEvent{it->device, static_cast<GamepadAxis>(a), 0.0f});
    }
    sdl().GameControllerClose(it->handle);
    // Comes last, since the events and the close above still read the entry through the iterator.
    _controllers.erase(it);
}

// Also forgets the fingers, so a display opened again starts with every slot free.
// SdlBackend::close() calls this before it quits SDL's subsystems; the destructor then finds an
// empty list and makes no SDL call.
void SdlInput::close_controllers() {
    for (const Controller& c : _controllers) sdl().GameControllerClose(c.handle);
    _controllers.clear();
    _finger_used.fill(false);
}

void SdlInput::rumble(int duration_ms, float amplitude) {
    // The amplitude is clamped before the cast, because a float beyond the range of uint16_t has
    // no defined result. 0.5 gives 32767, and both motors get the same strength.
    const auto strength = static_cast<uint16_t>(std::clamp(amplitude, 0.0f, 1.0f) * 65535.0f);
    for (const Controller& c : _controllers) {
        if (sdl().GameControllerHasRumble(c.handle)) {
            sdl().GameControllerRumble(c.handle, strength, strength,
                                       static_cast<uint32_t>(duration_ms));
        }
    }
}

}  // namespace tarvik
