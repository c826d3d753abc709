// WebBackend: the browser display. The page's canvas (#canvas) with a WebGL 1 context drawn
// by GlRenderer as on the desktop, sized to its CSS box times the device pixel ratio; the
// page's HTML5 events (keys, mouse, touch, focus, visibility) and its gamepads turned into
// input events; vibration through the browser's. The page never closes the program.
//
// Implements every call of DisplayBackend.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/display_backend.h"
#include "engine/platform/view_layout.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/runtime/web_input.h"

namespace tarvik {

class WebBackend : public DisplayBackend {
public:
    /// The element the page draws in.
    static constexpr const char* CANVAS = "#canvas";

    WebBackend() = default;
    ~WebBackend() override;
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    const char* name() const override { return "web"; }
    bool open(const DisplayOptions& options, Input& input) override;
    void close() override;
    bool is_open() const override { return _context != 0; }
    void poll_events(Input& input) override;
    bool close_requested() const override { return false; }
    std::vector<bool> take_focus_changes() override;
    Vector2 view_size() const override { return _layout.view_size(); }
    bool draws() const override { return true; }
    /// The browser's animation frame calls each frame at the display's refresh.
    bool paces_frames() const override { return true; }
    void present(const DrawList& list) override;
    bool read_back(Image& out) override;
    void vibrate(int duration_ms, float amplitude) override;
    bool has_touchscreen() const override;
    std::string system_locale() const override;

    /// For the page's event callbacks.
    WebInput& web_input() { return _web_input; }
    std::vector<InputEvent>& pending() { return _pending; }
    void focus_changed(bool focused);

private:
    void _install_callbacks();
    void _remove_callbacks();
    void _update_layout();

    int _context = 0;
    Input* _input = nullptr;
    GlRenderer _renderer;
    WebInput _web_input;
    ViewLayout _layout;
    int _canvas_width = 0;
    int _canvas_height = 0;
    bool _focused = true;
    std::vector<bool> _focus_changes;
    std::vector<InputEvent> _pending;
};

}  // namespace tarvik
