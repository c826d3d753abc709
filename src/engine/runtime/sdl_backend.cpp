/*
 * Runs the desktop window through SDL. open() starts SDL's subsystems, then the window, its GL
 * context and the renderer, and last hooks rumble and text input into Input; any failing step
 * after the first goes through close(), which undoes whatever was reached. Once open, a frame is
 * poll_events(), which feeds SDL's events to Input through SdlInput, followed by present(), which
 * draws and swaps. Both rely on the geometry _update_layout() stored, so it runs at opening and
 * again on each size change. An open display is one whose _window is not null.
 */
#include "engine/runtime/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/platform/rasteriser_threads.h"
#include "engine/render/image.h"
#include "engine/runtime/sdl_library.h"

namespace tarvik {

namespace {

// Reached only once open() has found the library.
const SdlLibrary& sdl() {
    return *SdlLibrary::get();
}

// True for a run of ASCII letters and digits whose length lies within the two bounds. With bounds
// 2 and 3, "en" and "419" pass, "e" is too short, and "engl" is refused at its fourth character,
// so reading stops there however long the text is.
bool is_locale_part(const char* text, size_t min_length, size_t max_length) {
    size_t n = 0;
    for (; text[n] != '\0'; ++n) {
        const char c = text[n];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!ok || n >= max_length) return false;
    }
    return n >= min_length;
}

// GL ES 2 without depth or stencil. Set before the GL library loads, since the platform picks
// EGL or its own GL interface by the profile asked for.
void set_gl_attributes() {
    sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    sdl().GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

// Before the GL library loads, since the software rasteriser reads its thread count when it
// starts. Only that driver reads the variable; every other one ignores it. The player's own
// setting is never overwritten.
void choose_rasteriser_threads() {
    long long largest_screen = 0;
    const int displays = sdl().GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
        SDL_DisplayMode mode;
        if (sdl().GetDesktopDisplayMode(i, &mode) != 0) continue;
        // The width is widened before the multiplication, so the area is computed in long long. Of
        // a 1920x1080 and a 2560x1440 screen the second wins with 3686400 pixels; with no readable
        // display the area stays 0.
        largest_screen = std::max(largest_screen, static_cast<long long>(mode.w) * mode.h);
    }
    const std::optional<int> threads =
        RasteriserThreads::choose(static_cast<int>(std::thread::hardware_concurrency()),
                                  largest_screen, std::getenv(RasteriserThreads::VARIABLE));
    // The last argument 0 tells setenv to keep a value that is already there.
    if (threads) ::setenv(RasteriserThreads::VARIABLE, std::to_string(*threads).c_str(), 0);
}

// SDL's video and the GL driver are started once for the process and stay until it ends:
// reopening a display does not load the driver again, and the driver's lasting allocations
// stay reachable instead of being orphaned by an unload (which leak checkers report).
bool keep_video_loaded() {
    static bool loaded = false;
    if (loaded) return true;
    // SDL counts the starts of a subsystem. This one comes on top of the start in open() and is
    // not given back after success, so the quit in close() leaves video running.
    if (sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    set_gl_attributes();
    choose_rasteriser_threads();
    if (sdl().GL_LoadLibrary(nullptr) != 0) {
        Log::error("SdlBackend: cannot load the GL library (%s)", sdl().GetError());
        // Gives back the extra start. As `loaded` stays false, the next open() tries again from
        // the beginning.
        sdl().QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    loaded = true;
    return true;
}

}  // namespace

SdlBackend::~SdlBackend() {
    close();
}

bool SdlBackend::open(const DisplayOptions& options, Input& input) {
    if (is_open()) return true;
    if (!SdlLibrary::get()) return false;
    // Touch is touch and the mouse is the mouse: the touch controls tell them apart.
    sdl().SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    sdl().SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (sdl().InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::error("SdlBackend: cannot start SDL video (%s)", sdl().GetError());
        return false;
    }
    // Recorded as soon as the start succeeds, so that close() quits exactly the subsystems this
    // object started, also when a later step fails.
    _subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
    if (!keep_video_loaded()) {
        close();
        return false;
    }
    // Without game controllers the game still plays on the keyboard.
    if (sdl().InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        _subsystems |= SDL_INIT_GAMECONTROLLER;
    } else {
        Log::warning("SdlBackend: no game controllers (%s)", sdl().GetError());
    }
    if (!_create_window(options)) {
        close();
        return false;
    }
    _renderer.set_clear_color(options.clear_color);
    _renderer.set_counting_coverage(options.render_stats);
    // Needs the context that _create_window() has just made current.
    if (!_renderer.init(sdl().GL_GetProcAddress)) {
        close();
        return false;
    }
    _update_layout();
    _close_requested = false;
    // Set only after every step that can fail, so a close() from a failed open leaves the handlers
    // of `input` alone.
    _input = &input;
    input.set_touchscreen_available(has_touchscreen());
    // The handler captures this object, which is why close() has to take it out of Input again.
    input.set_vibration_handler([this](int ms, float amplitude) { vibrate(ms, amplitude); });
    input.set_text_input_handler([](bool active) {
        if (active) {
            sdl().StartTextInput();
        } else {
            sdl().StopTextInput();
        }
    });
    Log::info("SdlBackend: %s video, %s", sdl().GetCurrentVideoDriver(),
              _renderer.describe_context().c_str());
    return true;
}

bool SdlBackend::_create_window(const DisplayOptions& options) {
    // SDL reads the attributes when a window and its context are created, so they are set again
    // for each window.
    set_gl_attributes();
    uint32_t flags = SDL_WINDOW_OPENGL;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A width or height of 0 or less becomes 1.
    _window = sdl().CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, std::max(options.window_width, 1),
                                 std::max(options.window_height, 1), flags);
    if (!_window) {
        Log::error("SdlBackend: cannot open a window (%s)", sdl().GetError());
        return false;
    }
    _gl_context = sdl().GL_CreateContext(_window);
    if (!_gl_context) {
        Log::error("SdlBackend: cannot make a GL ES 2 context (%s)", sdl().GetError());
        return false;
    }
    sdl().GL_MakeCurrent(_window, _gl_context);
    // Late frames tear rather than stall when adaptive sync is there; plain vsync otherwise.
    if (options.vsync && sdl().GL_SetSwapInterval(-1) != 0) sdl().GL_SetSwapInterval(1);
    if (!options.vsync) sdl().GL_SetSwapInterval(0);
    return true;
}

// Takes things down in the reverse order of their need: handlers first, then the pads while their
// subsystem still runs, the renderer while its context is current, the context before its window,
// and the subsystems last. Each part is checked or emptied, so closing twice, or closing a backend
// that was never opened, does nothing more.
void SdlBackend::close() {
    if (_input) {
        _input->set_vibration_handler(nullptr);
        _input->set_text_input_handler(nullptr);
        _input->set_touchscreen_available(false);
        _input = nullptr;
    }
    _sdl_input.close_controllers();
    if (_gl_context) {
        _log_render_stats();
        sdl().GL_MakeCurrent(_window, _gl_context);
        _renderer.shutdown();
        sdl().GL_DeleteContext(_gl_context);
        _gl_context = nullptr;
    }
    if (_window) sdl().DestroyWindow(_window);
    _window = nullptr;
    if (_subsystems) sdl().QuitSubSystem(_subsystems);
    _subsystems = 0;
}

// Divides the run's totals by its frames: 3000 draw calls over 600 frames print as 5.0. Overdraw
// is covered pixels over view pixels, so 2.50 means each view pixel was painted two and a half
// times on average. A run without frames logs nothing, and zero view pixels print as 0.00 instead
// of dividing by zero.
void SdlBackend::_log_render_stats() const {
    const GlRenderer::RunStats& run = _renderer.run_stats();
    if (!_renderer.counting_coverage() || run.frames == 0) return;
    const auto frames = static_cast<double>(run.frames);
    Log::info(
        "SdlBackend: render stats over %llu frames: %.1f draw calls, %.1f commands, "
        "%.1f of them blended, overdraw %.2f (%.2f blended), %.1f target switches per frame",
        static_cast<unsigned long long>(run.frames), static_cast<double>(run.draw_calls) / frames,
        static_cast<double>(run.commands) / frames,
        static_cast<double>(run.blended_draw_calls) / frames,
        run.view_pixels > 0.0 ? run.covered_pixels / run.view_pixels : 0.0,
        run.view_pixels > 0.0 ? run.blended_pixels / run.view_pixels : 0.0,
        static_cast<double>(run.target_switches) / frames);
}

// The window size is in the units of SDL's mouse positions, the drawable size in real pixels. They
// differ on a high-density screen, for example 1280x720 against 2560x1440, so SdlInput gets both.
void SdlBackend::_update_layout() {
    sdl().GetWindowSize(_window, &_window_width, &_window_height);
    sdl().GL_GetDrawableSize(_window, &_drawable_width, &_drawable_height);
    _layout = ViewLayout::for_window(_drawable_width, _drawable_height);
    _sdl_input.set_geometry(_layout, _window_width, _window_height, _drawable_width,
                            _drawable_height);
}

void SdlBackend::poll_events(Input& input) {
    if (!is_open()) return;
    SDL_Event event;
    while (sdl().PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            _close_requested = true;
        } else if (event.type == SDL_WINDOWEVENT) {
            // Done in the middle of the queue, so the pointer events after the resize are already
            // converted with the new geometry.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) _update_layout();
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) _close_requested = true;
            // Changes queue up in order until take_focus_changes() collects them: losing and
            // regaining focus within one poll gives false, then true.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) _focus_changes.push_back(true);
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) _focus_changes.push_back(false);
        } else {
            // The vector is a member so that its memory is reused from event to event; translate()
            // only appends, hence the clear.
            _translated.clear();
            _sdl_input.translate(event, _translated);
            for (InputEvent& e : _translated) input.push_event(std::move(e));
        }
    }
}

std::vector<bool> SdlBackend::take_focus_changes() {
    std::vector<bool> changes;
    changes.swap(_focus_changes);
    return changes;
}

void SdlBackend::present(const DrawList& list) {
    if (!is_open()) return;
    _renderer.render(list, _layout.view_width, _layout.view_height);
    _renderer.present_to_window(_layout, _drawable_width, _drawable_height);
    sdl().GL_SwapWindow(_window);
}

// An interval of -1, adaptive sync, counts as pacing just as 1 does. The driver is asked, since it
// may have refused what _create_window() requested.
bool SdlBackend::paces_frames() const {
    return is_open() && sdl().GL_GetSwapInterval() != 0;
}

bool SdlBackend::read_back(Image& out) {
    return is_open() && _renderer.read_back(out);
}

void SdlBackend::vibrate(int duration_ms, float amplitude) {
    if (is_open()) _sdl_input.rumble(duration_ms, amplitude);
}

bool SdlBackend::has_touchscreen() const {
    if (!SdlLibrary::get()) return false;
    for (int i = 0; i < sdl().GetNumTouchDevices(); ++i) {
        // Only touch on the screen itself counts; a trackpad is an indirect device.
        if (sdl().GetTouchDeviceType(sdl().GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT)
            return true;
    }
    return false;
}

// Builds "en_US" from "en" and "US", or just "en" when the country is absent or misshapen. Only
// the first, most preferred entry is looked at; if its language does not fit, the platform's own
// answer is used.
std::string SdlBackend::system_locale() const {
    if (!SdlLibrary::get()) return Platform::system_locale();
    SDL_Locale* locales = sdl().GetPreferredLocales();
    std::string result;
    // SDL's answer comes from the system; it is used only when it has the expected shape.
    if (locales && locales[0].language && is_locale_part(locales[0].language, 2, 3)) {
        result = locales[0].language;
        if (locales[0].country && is_locale_part(locales[0].country, 2, 3)) {
            result += "_";
            result += locales[0].country;
        }
    }
    // The list and its strings are one allocation, so this single call comes after the last use of
    // them. It accepts null.
    sdl().free(locales);
    return result.empty() ? Platform::system_locale() : result;
}

}  // namespace tarvik
