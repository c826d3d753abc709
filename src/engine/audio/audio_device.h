// AudioDevice: the process's one OpenAL Soft output device and context. Until open() succeeds
// (and after close()) there is no device and every audio server is silent: players keep time
// and report their state, but nothing sounds. The room server and tests never open it; the
// desktop game opens it at start-up. OpenAL Soft's configuration picks the output (ALSOFT_CONF,
// ALSOFT_DRIVERS), which is how tests send the mix to its wave file writer.
#pragma once

#include <string>
#include <vector>

namespace tarvik {

class AudioServer;

class AudioDevice {
public:
    static AudioDevice& instance();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Opens the default output and makes its context current. True when a device sounds;
    /// false (one warning line) when there is none, or only OpenAL's null output, and the
    /// audio stays silent. Opening an open device does nothing.
    bool open();
    /// Stops every voice of every server, then closes the device (a wave writer then finishes
    /// its file). Harmless when nothing is open.
    void close();
    bool is_open() const { return _device != nullptr; }
    /// The open device's name; empty when silent.
    const std::string& name() const { return _name; }

private:
    friend class AudioServer;

    AudioDevice() = default;
    void _add_server(AudioServer* server);
    void _remove_server(AudioServer* server);

    void* _device = nullptr;   ///< ALCdevice
    void* _context = nullptr;  ///< ALCcontext
    std::string _name;
    std::vector<AudioServer*> _servers;  ///< live servers, told before the device goes
};

}  // namespace tarvik
