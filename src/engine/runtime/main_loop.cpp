#include "engine/runtime/main_loop.h"

#include <charconv>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/input/default_input_map.h"
#include "engine/input/input.h"
#include "engine/net/net_poll.h"
#include "engine/platform/command_line.h"
#include "engine/platform/headless_backend.h"
#include "engine/platform/platform.h"
#include "engine/platform/quit_signals.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/viewport.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/runtime/web_backend.h"
#elif !defined(TARVIK_DEDICATED_SERVER)
#include "engine/runtime/sdl_backend.h"
#endif
#include "engine/scene/scene_graph.h"
#include "engine/ui/gui_router.h"
#include "engine/ui/ui_dump.h"

namespace tarvik {

bool MainLoopOptions::from_command_line(const CommandLine& args, MainLoopOptions& out) {
    MainLoopOptions options;
    // The room-server build has no window to open.
    options.headless = args.has_flag("headless") || Platform::is_dedicated_server();
    options.ui_dump = args.has_flag("ui-dump");
    options.realtime = args.has_flag("realtime");
    options.wait_on_network = !args.has_flag("server") && !Platform::is_dedicated_server();
    options.screenshot_path = args.option("screenshot");
    const std::string frames = args.option("frames");
    if (!frames.empty()) {
        long long n = 0;
        const char* end = frames.data() + frames.size();
        const auto [ptr, ec] = std::from_chars(frames.data(), end, n);
        if (ec != std::errc() || ptr != end || n < 1 || n > MainLoop::MAX_FRAMES) {
            Log::error("MainLoop: --frames wants a whole number from 1 to %lld, not \"%s\"",
                       MainLoop::MAX_FRAMES, CommandLine::printable(frames).c_str());
            return false;
        }
        options.frames = n;
    }
    if (!options.screenshot_path.empty() && options.frames == 0) {
        Log::error("MainLoop: --screenshot needs --frames=<n> to know which frame to keep");
        return false;
    }
    if (!options.screenshot_path.empty() && options.headless) {
        Log::error("MainLoop: --screenshot needs a display, and --headless has none");
        return false;
    }
    out = options;
    return true;
}

MainLoop::MainLoop(SceneGraph& graph, DisplayBackend& backend, Input& input)
    : _graph(graph), _backend(backend), _input(input) {
    _input.follow(_graph);
    GuiRouter::of(_graph).attach(_input);
}

bool MainLoop::run_frame(double delta) {
    if (_stopped) return false;
    _backend.poll_events(_input);
    // Before the frame's input, so what the game does on losing the focus (saving, pausing)
    // happens before anything else the player did in that frame.
    for (const bool focused : _backend.take_focus_changes()) {
        _graph.notify_application(focused ? NOTIFICATION_APPLICATION_FOCUS_IN
                                          : NOTIFICATION_APPLICATION_FOCUS_OUT);
    }
    _input.flush_events();
    if (_backend.close_requested()) {
        _graph.notify_application(NOTIFICATION_WM_CLOSE_REQUEST);
        _stopped = true;
        return false;
    }
    Viewport& viewport = _graph.extension<Viewport>();
    viewport.set_view_size(_backend.view_size());
    // What arrived since the last frame is read and handled before this frame's steps.
    NetPoll::poll();
    _graph.step_frame(delta);
    // After the frame's deferred calls and frees, so what the game queued this frame goes out
    // now.
    NetPoll::poll();
    if (_backend.draws()) _backend.present(viewport.collect_draw_list());
    if (_options.ui_dump) _dump_ui();
    ++_frames_run;
    if (_should_stop()) _stopped = true;
    return !_stopped;
}

void MainLoop::_dump_ui() {
    std::string dump = UiDump::describe(_graph.root());
    if (dump == _last_ui_dump) return;
    _last_ui_dump = std::move(dump);
    Log::info("UiDump: %s", _last_ui_dump.c_str());
}

bool MainLoop::_should_stop() const {
    return _graph.quit_requested() || QuitSignals::quit_requested() ||
           (_options.frames > 0 && _frames_run >= _options.frames);
}

#ifdef __EMSCRIPTEN__
namespace {

std::function<void()>& browser_stop_work() {
    static std::function<void()> work;
    return work;
}

}  // namespace

// The browser calls each frame from its animation frame; run() never returns to its caller.
void MainLoop::_browser_frame(void* loop) {
    MainLoop& self = *static_cast<MainLoop*>(loop);
    const uint64_t now = Clock::ticks_usec();
    double delta = SceneGraph::PHYSICS_DELTA;
    if (self._options.frames == 0 || self._options.realtime) {
        delta = std::min(static_cast<double>(now - self._last_frame_usec) / 1e6, MAX_FRAME_DELTA);
    }
    self._last_frame_usec = now;
    if (self.run_frame(delta)) return;
    emscripten_cancel_main_loop();
    if (!self._options.screenshot_path.empty()) self._write_screenshot();
    Log::info("MainLoop: stopped after %lld frames", self._frames_run);
    // As on the desktop: the display closes before the graph ends, so no event reaches a
    // graph that is gone.
    self._backend.close();
    if (std::function<void()> work = std::move(browser_stop_work())) work();
}

void MainLoop::at_browser_stop(std::function<void()> work) {
    browser_stop_work() = std::move(work);
}

int MainLoop::run() {
    _last_frame_usec = Clock::ticks_usec();
    emscripten_set_main_loop_arg(&MainLoop::_browser_frame, this, 0, true);
    return 0;
}
#else
int MainLoop::run() {
    const bool fixed_step = _options.frames > 0 && !_options.realtime;
    uint64_t last = Clock::ticks_usec();
    while (!_stopped) {
        const uint64_t start = Clock::ticks_usec();
        double delta = SceneGraph::PHYSICS_DELTA;
        if (!fixed_step) {
            delta = static_cast<double>(start - last) / 1e6;
            if (delta > MAX_FRAME_DELTA) delta = MAX_FRAME_DELTA;
        }
        last = start;
        if (!run_frame(delta)) break;
        if (!fixed_step) _pace(start);
    }
    if (!_options.screenshot_path.empty() && !_write_screenshot()) return 1;
    return _graph.exit_code();
}
#endif

void MainLoop::_pace(uint64_t frame_start_usec) const {
    if (_backend.paces_frames() || _options.max_fps <= 0) return;
    const uint64_t frame_usec = 1'000'000ULL / static_cast<uint64_t>(_options.max_fps);
    // The spare time is spent waiting on the network where there is one, so what arrives is
    // handled as it comes (a PING answered, a PONG timed) rather than at the next frame's start.
    while (_options.wait_on_network && NetPoll::active()) {
        const uint64_t spent = Clock::ticks_usec() - frame_start_usec;
        if (spent >= frame_usec) return;
        // Nothing ran: the time is up, or no socket has work to wait for.
        if (NetPoll::wait(static_cast<double>(frame_usec - spent) / 1e6) == 0) break;
    }
    const uint64_t spent = Clock::ticks_usec() - frame_start_usec;
    if (spent < frame_usec)
        std::this_thread::sleep_for(std::chrono::microseconds(frame_usec - spent));
}

bool MainLoop::_write_screenshot() {
    Image picture;
    if (!_backend.read_back(picture)) {
        Log::error("MainLoop: the %s display keeps no picture for %s", _backend.name(),
                   _options.screenshot_path.c_str());
        return false;
    }
    if (!picture.save_png_file(_options.screenshot_path)) return false;
    Log::info("MainLoop: wrote %s (%dx%d)", _options.screenshot_path.c_str(), picture.width(),
              picture.height());
    return true;
}

int MainLoop::run_program(SceneGraph& graph, const CommandLine& args,
                          const DisplayOptions& display) {
    MainLoopOptions options;
    if (!MainLoopOptions::from_command_line(args, options)) return 2;
    QuitSignals::install();
    std::unique_ptr<DisplayBackend> backend;
    if (options.headless) {
        backend = std::make_unique<HeadlessBackend>();
    } else {
#if defined(__EMSCRIPTEN__)
        backend = std::make_unique<WebBackend>();
#elif !defined(TARVIK_DEDICATED_SERVER)
        backend = std::make_unique<SdlBackend>();
#endif
    }
    Input& input = Input::of(graph);
    DefaultInputMap::install(input);
    DisplayOptions display_options = display;
    display_options.render_stats = args.has_flag("render-stats");
    if (!backend->open(display_options, input)) return 1;
#ifdef __EMSCRIPTEN__
    // The browser unwinds the stack when it takes over the frames, so what the frames use
    // lives on the heap, for as long as the page.
    auto* browser_loop = new MainLoop(graph, *backend.release(), input);
    browser_loop->set_options(options);
    return browser_loop->run();
#endif
    MainLoop loop(graph, *backend, input);
    loop.set_options(options);
    const int code = loop.run();
    backend->close();
    return code;
}

}  // namespace tarvik
