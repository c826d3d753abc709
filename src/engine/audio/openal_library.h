// OpenAlLibrary: OpenAL Soft, opened when the sound device is. The library and the sound
// servers' clients it links (sndio, ALSA) would otherwise be mapped and relocated at every
// start, though headless runs and tests never open a device. The table holds the entry points
// the audio module calls, typed from OpenAL's own declarations; the browser build links
// emscripten's OpenAL and fills the table from it directly.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

namespace tarvik {

// Every OpenAL function the audio module calls.
#define TARVIK_OPENAL_FUNCTIONS(X) \
    X(alBufferData)                \
    X(alDeleteBuffers)             \
    X(alDeleteSources)             \
    X(alGenBuffers)                \
    X(alGenSources)                \
    X(alGetError)                  \
    X(alGetSourcei)                \
    X(alIsExtensionPresent)        \
    X(alSource3f)                  \
    X(alSourcef)                   \
    X(alSourcei)                   \
    X(alSourcePause)               \
    X(alSourcePlay)                \
    X(alSourceQueueBuffers)        \
    X(alSourceStop)                \
    X(alSourceUnqueueBuffers)      \
    X(alcCloseDevice)              \
    X(alcCreateContext)            \
    X(alcDestroyContext)           \
    X(alcGetString)                \
    X(alcMakeContextCurrent)       \
    X(alcOpenDevice)

struct OpenAlLibrary {
    /// The file opened on the desktop: OpenAL Soft's runtime library.
    static constexpr const char* FILE_NAME = "libopenal.so.1";

    /// The library, opened and resolved on the first call and kept for the process. Null, with
    /// an error line beginning "OpenAlLibrary:", when it is missing or lacks an entry point;
    /// every later call gives the same answer without trying again.
    static const OpenAlLibrary* get();

#define TARVIK_OPENAL_ENTRY(name) decltype(&::name) name = nullptr;
    TARVIK_OPENAL_FUNCTIONS(TARVIK_OPENAL_ENTRY)
#undef TARVIK_OPENAL_ENTRY
};

}  // namespace tarvik
