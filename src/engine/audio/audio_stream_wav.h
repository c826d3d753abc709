// AudioStreamWav: a stream decoded whole from a WAV file (see WavDecoder), with the loop of its
// "smpl" chunk, if it has one, as its loop points. Sound effects and placeholder music use it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_stream.h"
#include "engine/audio/pcm_sound.h"

namespace tarvik {

class AudioStreamWav : public AudioStream {
    TARVIK_CLASS(AudioStreamWav, AudioStream)

public:
    AudioStreamWav() = default;

    /// Decodes a WAV file's bytes. False, with an error line naming `where`, for a file that
    /// is not usable; the stream then holds no sound.
    bool load_from_memory(std::span<const uint8_t> bytes, const std::string& where);
    /// Takes a sound decoded elsewhere (a generator, a test).
    void set_sound(PcmSound sound);
    const PcmSound& sound() const { return *_sound; }

    std::unique_ptr<AudioStreamPlayback> create_playback() const override;

private:
    std::shared_ptr<const PcmSound> _sound = std::make_shared<const PcmSound>();
};

}  // namespace tarvik
