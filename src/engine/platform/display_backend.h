// DisplayBackend: the seam between the engine and a display. A backend opens a window (or
// nothing), turns the platform's events into input events, presents each frame's sorted draw
// list, and reads the last frame back for screenshots. Implementations:
//   HeadlessBackend  no window: drops the draw lists (room server, tests)
//   SdlBackend       SDL2 window with a GL ES 2 context and the GL renderer
// A new backend implements every pure call below; the frame loop needs nothing else.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math_types.h"

namespace tarvik {

class Image;
class Input;
struct DrawList;

struct DisplayOptions {
    std::string title = "Tarvik";
    /// Window size in pixels (the view is laid into it by ViewLayout).
    int window_width = 960;
    int window_height = 540;
    bool fullscreen = false;
    bool resizable = true;
    /// Wait for the display's refresh when presenting.
    bool vsync = true;
    /// Colour of the view where nothing is drawn.
    Color clear_color{0.0f, 0.0f, 0.0f, 1.0f};
    /// Count what drawing costs (draw calls, pixels painted) and log the averages on closing.
    bool render_stats = false;
};

class DisplayBackend {
public:
    virtual ~DisplayBackend() = default;

    /// A short name for logs ("headless", "sdl").
    virtual const char* name() const = 0;
    /// Opens the display and tells `input` what the platform offers (touchscreen, vibration,
    /// text input). False, with an error line, when it cannot.
    virtual bool open(const DisplayOptions& options, Input& input) = 0;
    /// Closes the display and clears what open() gave `input`; safe to call twice.
    virtual void close() = 0;
    virtual bool is_open() const = 0;

    /// Queues the platform's pending events into `input`; never blocks.
    virtual void poll_events(Input& input) = 0;
    /// The window was asked to close (its close button, the system's quit).
    virtual bool close_requested() const = 0;
    /// The window's focus changes since the last call, oldest first: true where it gained the
    /// focus, false where it lost it. Backends without a window have none.
    virtual std::vector<bool> take_focus_changes() { return {}; }

    /// The logical view in pixels: 270 high, as wide as the window's aspect ratio asks.
    virtual Vector2 view_size() const = 0;

    /// Whether present() shows anything; when not, the loop does not collect draw lists.
    virtual bool draws() const = 0;
    /// Whether present() waits for the display's refresh, so the loop need not pace itself.
    virtual bool paces_frames() const = 0;
    /// Draws one frame's commands, already sorted, and shows it.
    virtual void present(const DrawList& list) = 0;
    /// The last presented frame at the view's resolution, rows top to bottom. False when the
    /// backend keeps no picture.
    virtual bool read_back(Image& out) = 0;

    /// A vibration of `duration_ms` at `amplitude` 0..1; nothing where there is none.
    virtual void vibrate(int duration_ms, float amplitude) = 0;
    virtual bool has_touchscreen() const = 0;
    /// The system language as "ll" or "ll_RR".
    virtual std::string system_locale() const = 0;
};

}  // namespace tarvik
