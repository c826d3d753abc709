// SdlInput: the SDL side of input. It opens the game controllers SDL reports, numbers pads and
// fingers with small indices (the lowest free one), and turns SDL's events into input events
// with positions in view pixels. Rumble goes to every open controller that has it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/platform/view_layout.h"

union SDL_Event;
struct _SDL_GameController;

namespace tarvik {

class SdlInput {
public:
    /// More fingers than this at once are ignored.
    static constexpr int MAX_FINGERS = 16;

    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Where the view lies in the window: `layout` is in drawable pixels; window coordinates
    /// (mouse, fingers) are `window_width` x `window_height` and are scaled to them first.
    void set_geometry(const ViewLayout& layout, int window_width, int window_height,
                      int drawable_width, int drawable_height);

    /// Appends the input events `event` stands for (none, one, or two for a wheel turn).
    /// Controllers being plugged in and out are handled here too.
    void translate(const SDL_Event& event, std::vector<InputEvent>& out);

    void close_controllers();
    void rumble(int duration_ms, float amplitude);
    size_t controller_count() const { return _controllers.size(); }

private:
    struct Controller {
        _SDL_GameController* handle = nullptr;
        int32_t instance = -1;
        int device = 0;
    };

    Vector2 _to_view(float window_x, float window_y) const;
    Vector2 _to_view_delta(float window_dx, float window_dy) const;
    void _controller_added(int joystick_index);
    void _controller_removed(int32_t instance, std::vector<InputEvent>& out);
    int _device_of(int32_t instance) const;
    int _finger_down(int64_t finger);
    int _finger_index(int64_t finger) const;
    void _finger_up(int index);
    void _translate_mouse(const SDL_Event& event, std::vector<InputEvent>& out);
    void _translate_touch(const SDL_Event& event, std::vector<InputEvent>& out);
    void _translate_controller(const SDL_Event& event, std::vector<InputEvent>& out);

    ViewLayout _layout;
    float _pixels_per_window_x = 1.0f;
    float _pixels_per_window_y = 1.0f;
    int _window_width = 1;
    int _window_height = 1;
    std::vector<Controller> _controllers;
    std::array<int64_t, MAX_FINGERS> _finger_ids{};  ///< SDL's finger id for each index
    std::array<bool, MAX_FINGERS> _finger_used{};
};

}  // namespace tarvik
