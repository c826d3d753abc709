// SdlBackend: the desktop display. An SDL2 window with a GL ES 2 context drawn by GlRenderer,
// SDL events turned into input events (SDL's own touch-to-mouse and mouse-to-touch
// imitations are off, so each device speaks for itself), game controllers with rumble, and
// text input for line edits. Under SDL_VIDEODRIVER=offscreen it renders without a screen,
// which the screenshot tests use.
//
// Implements every call of DisplayBackend.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/display_backend.h"
#include "engine/platform/view_layout.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/runtime/sdl_input.h"

struct SDL_Window;

namespace tarvik {

class SdlBackend : public DisplayBackend {
public:
    SdlBackend() = default;
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    const char* name() const override { return "sdl"; }
    bool open(const DisplayOptions& options, Input& input) override;
    void close() override;
    bool is_open() const override { return _window != nullptr; }
    void poll_events(Input& input) override;
    bool close_requested() const override { return _close_requested; }
    std::vector<bool> take_focus_changes() override;
    Vector2 view_size() const override { return _layout.view_size(); }
    bool draws() const override { return true; }
    bool paces_frames() const override;
    void present(const DrawList& list) override;
    bool read_back(Image& out) override;
    void vibrate(int duration_ms, float amplitude) override;
    bool has_touchscreen() const override;
    std::string system_locale() const override;

    const ViewLayout& layout() const { return _layout; }
    const GlRenderer& renderer() const { return _renderer; }
    GlRenderer& renderer() { return _renderer; }

private:
    bool _create_window(const DisplayOptions& options);
    void _update_layout();
    /// The averages of a run drawn with DisplayOptions::render_stats.
    void _log_render_stats() const;

    SDL_Window* _window = nullptr;
    void* _gl_context = nullptr;
    uint32_t _subsystems = 0;
    Input* _input = nullptr;
    GlRenderer _renderer;
    SdlInput _sdl_input;
    ViewLayout _layout;
    int _window_width = 0;
    int _window_height = 0;
    int _drawable_width = 0;
    int _drawable_height = 0;
    bool _close_requested = false;
    std::vector<bool> _focus_changes;
    std::vector<InputEvent> _translated;
};

}  // namespace tarvik
