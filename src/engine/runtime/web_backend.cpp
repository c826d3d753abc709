/*
 * Runs the display in a browser canvas and queues the page's events for the game. The HTML5
 * callbacks reach the backend through their user data and turn what they get into input events in
 * _pending, between frames. poll_events then refreshes the layout, adds the gamepads' changes and
 * hands the queue to Input, and present draws with that same layout. _context is non-zero exactly
 * while the display is open, and most calls do nothing without it. The Input given to open must
 * outlive the open display, because close still clears its handlers.
 */
#include "engine/runtime/web_backend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/render/image.h"

namespace tarvik {

namespace {

// A marker Emscripten compares by value, not a selector string: it must not be read or printed as
// text.
const char* const WINDOW = EMSCRIPTEN_EVENT_TARGET_WINDOW;

// Valid only because _install_callbacks registers `this` as a WebBackend pointer; the cast back
// has no check of its own.
WebBackend& backend_of(void* user_data) {
    return *static_cast<WebBackend*>(user_data);
}

// Returning true cancels the browser's default action. The input event is queued in either case:
// F5 reaches the game as a key and still reloads the page, while an arrow key reaches the game and
// does not scroll.
EM_BOOL on_key(int type, const EmscriptenKeyboardEvent* event, void* user_data) {
    WebBackend& backend = backend_of(user_data);
    const bool taken =
        backend.web_input().key(*event, type == EMSCRIPTEN_EVENT_KEYDOWN, backend.pending());
    // The browser keeps its own shortcuts (reload, developer tools, zoom); keys the game took
    // do not also scroll the page.
    const bool function_key =
        event->code[0] == 'F' && event->code[1] >= '0' && event->code[1] <= '9';
    return taken && !event->ctrlKey && !event->metaKey && !function_key;
}

EM_BOOL on_mouse(int type, const EmscriptenMouseEvent* event, void* user_data) {
    WebBackend& backend = backend_of(user_data);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        backend.web_input().mouse_motion(*event, backend.pending());
    } else {
        backend.web_input().mouse_button(*event, type == EMSCRIPTEN_EVENT_MOUSEDOWN,
                                         backend.pending());
    }
    // Presses and releases are taken from the browser; plain motion is left to it, as nothing
    // needs cancelling there.
    return type != EMSCRIPTEN_EVENT_MOUSEMOVE;
}

EM_BOOL on_wheel(int, const EmscriptenWheelEvent* event, void* user_data) {
    WebBackend& backend = backend_of(user_data);
    backend.web_input().wheel(*event, backend.pending());
    return true;
}

EM_BOOL on_touch(int type, const EmscriptenTouchEvent* event, void* user_data) {
    WebBackend& backend = backend_of(user_data);
    // The numbers WebInput::touch expects: 0 for down, 1 for a move, 2 for a lift. A cancelled
    // touch falls under 2, so a finger the browser takes away is released like a lifted one.
    const int kind = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? 0
                     : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? 1
                                                          : 2;
    backend.web_input().touch(*event, kind, backend.pending());
    // Taken, so the browser neither scrolls, zooms nor imitates a mouse with the finger.
    return true;
}

EM_BOOL on_focus(int type, const EmscriptenFocusEvent*, void* user_data) {
    backend_of(user_data).focus_changed(type == EMSCRIPTEN_EVENT_FOCUS);
    return false;
}

// Hiding the page counts as losing focus. Switching tabs may bring both a blur and this event;
// focus_changed drops the second because the state is already the same.
EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* event, void* user_data) {
    backend_of(user_data).focus_changed(!event->hidden);
    return false;
}

}  // namespace

WebBackend::~WebBackend() {
    close();
}

// An open display returns true at once, and the options and Input of that second call are ignored.
// On failure no callback is installed and Input is untouched.
bool WebBackend::open(const DisplayOptions& options, Input& input) {
    if (is_open()) return true;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    attributes.depth = false;
    attributes.stencil = false;
    attributes.antialias = false;
    attributes.premultipliedAlpha = false;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(CANVAS, &attributes);
    // Emscripten gives a positive handle on success and zero or a negative result code on failure.
    if (context <= 0) {
        Log::error("WebBackend: cannot make a WebGL context on %s (%d)", CANVAS,
                   static_cast<int>(context));
        return false;
    }
    // Stored before the renderer starts, since close does nothing while _context is zero and the
    // failure path below relies on it to destroy the context.
    _context = static_cast<int>(context);
    emscripten_webgl_make_context_current(context);
    _renderer.set_clear_color(options.clear_color);
    if (!_renderer.init()) {
        close();
        return false;
    }
    // The geometry comes before the callbacks, so the first mouse or touch event is already
    // converted with the real canvas size.
    _update_layout();
    _install_callbacks();
    _input = &input;
    input.set_touchscreen_available(has_touchscreen());
    // Both handlers capture `this`; close replaces them with null so that Input cannot call a
    // backend that is gone.
    input.set_vibration_handler([this](int ms, float amplitude) { vibrate(ms, amplitude); });
    input.set_text_input_handler([this](bool active) { _web_input.set_text_input(active); });
    Log::info("WebBackend: %s", _renderer.describe_context().c_str());
    return true;
}

void WebBackend::_install_callbacks() {
    emscripten_set_keydown_callback(WINDOW, this, true, on_key);
    emscripten_set_keyup_callback(WINDOW, this, true, on_key);
    emscripten_set_mousedown_callback(CANVAS, this, true, on_mouse);
    // Released anywhere on the page, so a drag that leaves the canvas still ends.
    emscripten_set_mouseup_callback(WINDOW, this, true, on_mouse);
    emscripten_set_mousemove_callback(CANVAS, this, true, on_mouse);
    emscripten_set_wheel_callback(CANVAS, this, true, on_wheel);
    emscripten_set_touchstart_callback(CANVAS, this, true, on_touch);
    emscripten_set_touchmove_callback(CANVAS, this, true, on_touch);
    emscripten_set_touchend_callback(CANVAS, this, true, on_touch);
    emscripten_set_touchcancel_callback(CANVAS, this, true, on_touch);
    emscripten_set_focus_callback(WINDOW, this, true, on_focus);
    emscripten_set_blur_callback(WINDOW, this, true, on_focus);
    emscripten_set_visibilitychange_callback(this, true, on_visibility);
}

// A null callback unregisters the handler for that target and event type, so each line here must
// match one in _install_callbacks. A callback added there and not here would keep a pointer to
// this backend after it closes.
void WebBackend::_remove_callbacks() {
    emscripten_set_keydown_callback(WINDOW, nullptr, true, nullptr);
    emscripten_set_keyup_callback(WINDOW, nullptr, true, nullptr);
    emscripten_set_mousedown_callback(CANVAS, nullptr, true, nullptr);
    emscripten_set_mouseup_callback(WINDOW, nullptr, true, nullptr);
    emscripten_set_mousemove_callback(CANVAS, nullptr, true, nullptr);
    emscripten_set_wheel_callback(CANVAS, nullptr, true, nullptr);
    emscripten_set_touchstart_callback(CANVAS, nullptr, true, nullptr);
    emscripten_set_touchmove_callback(CANVAS, nullptr, true, nullptr);
    emscripten_set_touchend_callback(CANVAS, nullptr, true, nullptr);
    emscripten_set_touchcancel_callback(CANVAS, nullptr, true, nullptr);
    emscripten_set_focus_callback(WINDOW, nullptr, true, nullptr);
    emscripten_set_blur_callback(WINDOW, nullptr, true, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, true, nullptr);
}

void WebBackend::close() {
    if (!is_open()) return;
    // Callbacks go first, so no page event can be queued while the rest is taken down. _input is
    // still null when open failed in the renderer.
    _remove_callbacks();
    if (_input) {
        _input->set_vibration_handler(nullptr);
        _input->set_text_input_handler(nullptr);
        _input->set_touchscreen_available(false);
        _input = nullptr;
    }
    // The renderer frees its GL objects in whichever context is current, so this one is made
    // current first and destroyed only afterwards.
    emscripten_webgl_make_context_current(_context);
    _renderer.shutdown();
    emscripten_webgl_destroy_context(_context);
    _context = 0;
    _pending.clear();
}

// The canvas's backing store follows its CSS box (which the page fits to the viewport) at the
// device pixel ratio, so a phone turned on its side gets a new layout on the next frame.
void WebBackend::_update_layout() {
    double css_width = 0.0;
    double css_height = 0.0;
    emscripten_get_element_css_size(CANVAS, &css_width, &css_height);
    // The floor keeps the ratio above zero, as WebInput scales positions by it. A box of 390x844
    // CSS pixels at ratio 3 gives a canvas of 1170x2532; a collapsed box still gives 1x1.
    const double ratio = std::max(emscripten_get_device_pixel_ratio(), 1.0 / 8.0);
    const int width = std::max(1, static_cast<int>(std::lround(css_width * ratio)));
    const int height = std::max(1, static_cast<int>(std::lround(css_height * ratio)));
    // Setting a canvas's size clears it, even to the same size, so this happens only on a real
    // change.
    if (width != _canvas_width || height != _canvas_height) {
        emscripten_set_canvas_element_size(CANVAS, width, height);
        _canvas_width = width;
        _canvas_height = height;
        Log::info("WebBackend: canvas %dx%d (%gx%g CSS pixels at %g)", width, height, css_width,
                  css_height, ratio);
    }
    _layout = ViewLayout::for_window(_canvas_width, _canvas_height);
    _web_input.set_geometry(_layout, static_cast<float>(ratio));
}

// Page events come out in the order they arrived, followed by this frame's gamepad changes. Those
// page events were converted with the layout of the previous poll.
void WebBackend::poll_events(Input& input) {
    if (!is_open()) return;
    _update_layout();
    _web_input.poll_gamepads(_pending);
    for (InputEvent& e : _pending) input.push_event(std::move(e));
    _pending.clear();
}

// Only real changes are recorded. On a loss the fingers still down are released into _pending, as
// their lifts may never reach the page; the next poll_events delivers them.
void WebBackend::focus_changed(bool focused) {
    if (focused == _focused) return;
    _focused = focused;
    _focus_changes.push_back(focused);
    if (!focused) _web_input.release_fingers(_pending);
}

// Hands over the changes in order and leaves the list empty, so each one is reported once.
std::vector<bool> WebBackend::take_focus_changes() {
    std::vector<bool> changes;
    changes.swap(_focus_changes);
    return changes;
}

void WebBackend::present(const DrawList& list) {
    if (!is_open()) return;
    // The scene is drawn at the view's size first, then placed in the canvas as the layout says.
    _renderer.render(list, _layout.view_width, _layout.view_height);
    // The browser shows the canvas once the animation frame's callback returns.
    _renderer.present_to_window(_layout, _canvas_width, _canvas_height);
}

bool WebBackend::read_back(Image& out) {
    return is_open() && _renderer.read_back(out);
}

void WebBackend::vibrate(int duration_ms, float amplitude) {
    // The browser's vibration has no strength, only a length.
    if (!is_open() || amplitude <= 0.0f || duration_ms <= 0) return;
    // $0 is duration_ms. Browsers without navigator.vibrate simply skip the call.
    EM_ASM(
        {
            if (navigator.vibrate) navigator.vibrate($0);
        },
        duration_ms);
}

bool WebBackend::has_touchscreen() const {
    return EM_ASM_INT({ return navigator.maxTouchPoints > 0 ? 1 : 0; }) != 0;
}

std::string WebBackend::system_locale() const {
    // Emscripten sets LANG from the browser's first language ("fr_FR.UTF-8").
    return Platform::system_locale();
}

}  // namespace tarvik
