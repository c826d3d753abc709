// MainLoop: the program's frame loop. Each frame it polls the display's events into input,
// flushes them (actions, then the UI's routing), steps the graph by the real time that
// passed, collects the draw list and presents it. It stops on a quit from the game, the
// window's close button, SIGINT or SIGTERM, or after --frames frames; with --screenshot it
// then writes the last frame's picture.
//
// The program's entry point is MainLoop::run_program(graph, command line).
#pragma once

#include <functional>
#include <string>

#include "engine/input/input_fwd.h"
#include "engine/platform/display_backend.h"
#include "engine/platform/platform_fwd.h"
#include "engine/scene/scene_fwd.h"

namespace tarvik {

struct MainLoopOptions {
    /// Stop after this many frames (0: run until a quit). Such runs step exactly 1/60 s per
    /// frame, as fast as they can, so the same run always gives the same picture.
    long long frames = 0;
    /// Frames take real time even with `frames` (paced, stepped by the time that passed): for
    /// runs that talk to other processes, such as an online client taking a screenshot.
    bool realtime = false;
    /// Written as PNG at the view's resolution when the loop ends; empty for none.
    std::string screenshot_path;
    /// No window, GPU or picture: the room server and tests.
    bool headless = false;
    /// After each frame that changed what the interface shows, log it on one line (UiDump),
    /// for tests that watch the program from outside.
    bool ui_dump = false;
    /// Frames per second a run paces itself to when the display does not (headless, or
    /// without vsync).
    int max_fps = 60;
    /// A paced frame spends its spare time waiting on the network, so what arrives between
    /// frames is handled as it comes; off, it sleeps, and what arrives waits for the next frame's
    /// start. A room server sleeps: every message would wake it, which costs it more than what
    /// it gains.
    bool wait_on_network = true;

    /// From "--frames=<n>", "--screenshot=<file.png>", "--headless", "--realtime", "--ui-dump"
    /// and "--server". False, with an error line, for a value that is not usable.
    static bool from_command_line(const CommandLine& args, MainLoopOptions& out);
};

class MainLoop {
public:
    /// Longest real time one frame may account for, so a stall (a breakpoint, a dragged
    /// window) does not fast-forward the game.
    static constexpr double MAX_FRAME_DELTA = 0.25;
    /// --frames above this are refused.
    static constexpr long long MAX_FRAMES = 1'000'000'000LL;

    /// `backend` must be open. The loop makes `input` follow the graph's steps.
    MainLoop(SceneGraph& graph, DisplayBackend& backend, Input& input);

    void set_options(const MainLoopOptions& options) { _options = options; }
    const MainLoopOptions& options() const { return _options; }

    /// Runs frames until a stop; writes the screenshot if one is asked for. Returns the exit
    /// code: the graph's, or 1 when the screenshot could not be written. In the browser it
    /// hands the frames to the page's animation frame and does not return.
    int run();
    /// One frame of `delta` seconds. False once the loop should stop.
    bool run_frame(double delta);
    long long frames_run() const { return _frames_run; }

    /// Picks the backend (headless with --headless, else SDL), opens it, installs the quit
    /// signals and the default input map (actions the game set up before keep theirs) and
    /// runs the graph's input (Input::of) through it. Returns the process's exit code (2 for a bad
    /// command line, 1 when no display could be opened).
    static int run_program(SceneGraph& graph, const CommandLine& args,
                           const DisplayOptions& display = {});
#ifdef __EMSCRIPTEN__
    /// In the browser the program outlives main(): what main() does after the loop on the
    /// desktop (ending the graph, so that its services say their last word) is handed here
    /// and runs once the frames stop, after the display has closed.
    static void at_browser_stop(std::function<void()> work);
#endif

private:
#ifdef __EMSCRIPTEN__
    static void _browser_frame(void* loop);
    uint64_t _last_frame_usec = 0;
#endif
    void _dump_ui();
    bool _should_stop() const;
    bool _write_screenshot();
    void _pace(uint64_t frame_start_usec) const;

    SceneGraph& _graph;
    DisplayBackend& _backend;
    Input& _input;
    MainLoopOptions _options;
    long long _frames_run = 0;
    bool _stopped = false;
    std::string _last_ui_dump;
};

}  // namespace tarvik
