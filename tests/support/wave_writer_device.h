// Test fixture shared by the audio and game suites: points OpenAL Soft at its wave file writer
// while it lives, then closes the device (which finishes the file) and puts the environment
// back, whatever the test's outcome. OpenAL Soft reads its configuration once per process, so
// every fixture of a process writes the same file.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/wav_decoder.h"

namespace tarvik::testing {

class WaveWriterDevice {
public:
    explicit WaveWriterDevice(std::string_view tag)
        : _dir(std::filesystem::temp_directory_path() /
               (std::string(tag) + "_" + std::to_string(getpid()))),
          _out(_dir / "mix.wav") {
        std::filesystem::create_directories(_dir);
        std::filesystem::remove(_out);
        std::ofstream(_dir / "alsoft.conf") << "[general]\ndrivers = wave\nchannels = stereo\n"
                                               "sample-type = int16\nfrequency = 44100\n"
                                               "dither = false\n[wave]\nfile = "
                                            << _out.string() << "\n";
        setenv("ALSOFT_CONF", (_dir / "alsoft.conf").c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    ~WaveWriterDevice() {
        AudioDevice::instance().close();
        unsetenv("ALSOFT_CONF");
        unsetenv("ALSOFT_DRIVERS");
        std::filesystem::remove_all(_dir);
    }
    WaveWriterDevice(const WaveWriterDevice&) = delete;
    WaveWriterDevice& operator=(const WaveWriterDevice&) = delete;

    /// Closes the device and reads back what it wrote; false when there is no usable file.
    bool recording(PcmSound& out) {
        AudioDevice::instance().close();
        std::ifstream in(_out, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        std::string error;
        return WavDecoder::decode(bytes, out, error);
    }

private:
    std::filesystem::path _dir;
    std::filesystem::path _out;
};

}  // namespace tarvik::testing
