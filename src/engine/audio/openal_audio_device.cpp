// AudioDevice on OpenAL Soft: the one output device and context of the process.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/openal_library.h"
#include "engine/core/log.h"

namespace tarvik {

namespace {

// OpenAL Soft's fallback backend: it mixes into nothing, so it counts as no device.
constexpr const char* NULL_OUTPUT_NAME = "No Output";

// Reached only once open() has found the library.
const OpenAlLibrary& openal() {
    return *OpenAlLibrary::get();
}

}  // namespace

AudioDevice& AudioDevice::instance() {
    // Never destroyed: graphs (and their audio servers) may outlive any static at exit.
    // OpenAL Soft closes a device left open when the process ends.
    static AudioDevice* const device = new AudioDevice();
    return *device;
}

bool AudioDevice::open() {
    if (_device) return true;
    if (!OpenAlLibrary::get()) {
        Log::warning("AudioDevice: no audio output; sound stays silent");
        return false;
    }
    ALCdevice* device = openal().alcOpenDevice(nullptr);
    if (!device) {
        Log::warning("AudioDevice: no audio output; sound stays silent");
        return false;
    }
    const ALCchar* name = openal().alcGetString(device, ALC_DEVICE_SPECIFIER);
    const std::string device_name = name ? name : "";
    if (device_name == NULL_OUTPUT_NAME) {
        openal().alcCloseDevice(device);
        Log::warning("AudioDevice: only the null output exists; sound stays silent");
        return false;
    }
    ALCcontext* context = openal().alcCreateContext(device, nullptr);
    if (!context || !openal().alcMakeContextCurrent(context)) {
        if (context) openal().alcDestroyContext(context);
        openal().alcCloseDevice(device);
        Log::warning("AudioDevice: cannot start a context on %s; sound stays silent",
                     device_name.c_str());
        return false;
    }
    _device = device;
    _context = context;
    _name = device_name;
    return true;
}

void AudioDevice::close() {
    if (!_device) return;
    // Copied: a server may go away while it lets go of its voices.
    const std::vector<AudioServer*> servers = _servers;
    for (AudioServer* server : servers) server->_release_device();
    openal().alcMakeContextCurrent(nullptr);
    openal().alcDestroyContext(static_cast<ALCcontext*>(_context));
    openal().alcCloseDevice(static_cast<ALCdevice*>(_device));
    _device = nullptr;
    _context = nullptr;
    _name.clear();
}

void AudioDevice::_add_server(AudioServer* server) {
    _servers.push_back(server);
}

void AudioDevice::_remove_server(AudioServer* server) {
    std::erase(_servers, server);
}

}  // namespace tarvik
