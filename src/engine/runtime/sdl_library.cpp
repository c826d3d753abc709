#include "engine/runtime/sdl_library.h"

#include <dlfcn.h>

#include "engine/core/log.h"

namespace tarvik {

namespace {

// Fills the table from an opened library; false (with the missing name) if one is absent.
bool resolve(void* handle, SdlLibrary& sdl, const char*& missing) {
#define TARVIK_SDL_RESOLVE(name)                                                  \
    sdl.name = reinterpret_cast<decltype(sdl.name)>(dlsym(handle, "SDL_" #name)); \
    if (!sdl.name) {                                                              \
        missing = "SDL_" #name;                                                   \
        return false;                                                             \
    }
    TARVIK_SDL_FUNCTIONS(TARVIK_SDL_RESOLVE)
#undef TARVIK_SDL_RESOLVE
    return true;
}

const SdlLibrary* open_library() {
    // The library stays loaded until the process ends, like a linked one: SDL's threads and
    // its drivers' allocations must not outlive their code.
    void* handle = dlopen(SdlLibrary::FILE_NAME, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        Log::error("SdlLibrary: cannot open %s (%s)", SdlLibrary::FILE_NAME, dlerror());
        return nullptr;
    }
    static SdlLibrary sdl;
    const char* missing = "";
    if (!resolve(handle, sdl, missing)) {
        Log::error("SdlLibrary: %s has no %s", SdlLibrary::FILE_NAME, missing);
        return nullptr;
    }
    return &sdl;
}

}  // namespace

const SdlLibrary* SdlLibrary::get() {
    static const SdlLibrary* const library = open_library();
    return library;
}

}  // namespace tarvik
