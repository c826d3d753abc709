// SdlLibrary: SDL2, opened the first time a window is asked for. SDL pulls in some fifty
// libraries of its own (X11, Wayland, sound servers, D-Bus), which the loader would otherwise
// map and relocate at every start, headless runs and tests included, that never open a window.
// The table holds the entry points the desktop backend calls, typed from SDL's own
// declarations, so a call through it is checked as a direct call would be.
#pragma once

#include <SDL.h>

namespace tarvik {

// Every SDL function the desktop backend calls, by its name without the "SDL_" prefix.
#define TARVIK_SDL_FUNCTIONS(X)  \
    X(CreateWindow)              \
    X(DestroyWindow)             \
    X(free)                      \
    X(GameControllerClose)       \
    X(GameControllerGetJoystick) \
    X(GameControllerHasRumble)   \
    X(GameControllerName)        \
    X(GameControllerOpen)        \
    X(GameControllerRumble)      \
    X(GetCurrentVideoDriver)     \
    X(GetDesktopDisplayMode)     \
    X(GetError)                  \
    X(GetMouseState)             \
    X(GetNumTouchDevices)        \
    X(GetNumVideoDisplays)       \
    X(GetPreferredLocales)       \
    X(GetTouchDevice)            \
    X(GetTouchDeviceType)        \
    X(GetWindowSize)             \
    X(GL_CreateContext)          \
    X(GL_DeleteContext)          \
    X(GL_GetDrawableSize)        \
    X(GL_GetProcAddress)         \
    X(GL_GetSwapInterval)        \
    X(GL_LoadLibrary)            \
    X(GL_MakeCurrent)            \
    X(GL_SetAttribute)           \
    X(GL_SetSwapInterval)        \
    X(GL_SwapWindow)             \
    X(InitSubSystem)             \
    X(JoystickInstanceID)        \
    X(PollEvent)                 \
    X(QuitSubSystem)             \
    X(SetHint)                   \
    X(StartTextInput)            \
    X(StopTextInput)

struct SdlLibrary {
    /// The file opened: the runtime library of SDL 2, as the distributions name it.
    static constexpr const char* FILE_NAME = "libSDL2-2.0.so.0";

    /// The library, opened and resolved on the first call and kept for the process. Null, with
    /// an error line beginning "SdlLibrary:", when it is missing or lacks an entry point; every
    /// later call gives the same answer without trying again.
    static const SdlLibrary* get();

#define TARVIK_SDL_ENTRY(name) decltype(&::SDL_##name) name = nullptr;
    TARVIK_SDL_FUNCTIONS(TARVIK_SDL_ENTRY)
#undef TARVIK_SDL_ENTRY
};

}  // namespace tarvik
