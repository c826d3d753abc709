#include "engine/audio/openal_library.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include "engine/core/log.h"

namespace tarvik {

namespace {

#ifdef __EMSCRIPTEN__

// The page links the browser's OpenAL; there is nothing to open.
const OpenAlLibrary* open_library() {
    static const OpenAlLibrary openal = [] {
        OpenAlLibrary linked;
#define TARVIK_OPENAL_LINK(name) linked.name = &::name;
        TARVIK_OPENAL_FUNCTIONS(TARVIK_OPENAL_LINK)
#undef TARVIK_OPENAL_LINK
        return linked;
    }();
    return &openal;
}

#else

// Fills the table from an opened library; false (with the missing name) if one is absent.
bool resolve(void* handle, OpenAlLibrary& openal, const char*& missing) {
#define TARVIK_OPENAL_RESOLVE(name)                                              \
    openal.name = reinterpret_cast<decltype(openal.name)>(dlsym(handle, #name)); \
    if (!openal.name) {                                                          \
        missing = #name;                                                         \
        return false;                                                            \
    }
    TARVIK_OPENAL_FUNCTIONS(TARVIK_OPENAL_RESOLVE)
#undef TARVIK_OPENAL_RESOLVE
    return true;
}

const OpenAlLibrary* open_library() {
    // Kept until the process ends, like a linked library: OpenAL Soft's mixer thread and its
    // clean-up at exit run its own code.
    void* handle = dlopen(OpenAlLibrary::FILE_NAME, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        Log::error("OpenAlLibrary: cannot open %s (%s)", OpenAlLibrary::FILE_NAME, dlerror());
        return nullptr;
    }
    static OpenAlLibrary openal;
    const char* missing = "";
    if (!resolve(handle, openal, missing)) {
        Log::error("OpenAlLibrary: %s has no %s", OpenAlLibrary::FILE_NAME, missing);
        return nullptr;
    }
    return &openal;
}

#endif

}  // namespace

const OpenAlLibrary* OpenAlLibrary::get() {
    static const OpenAlLibrary* const library = open_library();
    return library;
}

}  // namespace tarvik
