// AudioDevice in a build without sound (the room server): there is no device to open, so
// every audio server stays silent.
#include <algorithm>

#include "engine/audio/audio_device.h"

namespace tarvik {

AudioDevice& AudioDevice::instance() {
    static AudioDevice* const device = new AudioDevice();
    return *device;
}

bool AudioDevice::open() {
    return false;
}

void AudioDevice::close() {}

void AudioDevice::_add_server(AudioServer* server) {
    _servers.push_back(server);
}

void AudioDevice::_remove_server(AudioServer* server) {
    std::erase(_servers, server);
}

}  // namespace tarvik
