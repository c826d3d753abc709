/*
 * Holds one decoded sound as an immutable, shared PcmSound. Both ways in, WAV bytes and a ready
 * sound, end in set_sound, which passes the format and loop points to the base class before the
 * samples are moved.
 */
#include "engine/audio/audio_stream_wav.h"

#include "engine/audio/pcm_playback.h"
#include "engine/audio/wav_decoder.h"
#include "engine/core/log.h"

namespace tarvik {

bool AudioStreamWav::load_from_memory(std::span<const uint8_t> bytes, const std::string& where) {
    PcmSound sound;
    std::string error;
    if (!WavDecoder::decode(bytes, sound, error)) {
        Log::error("AudioStreamWav: %s is not a usable WAV file (%s)", where.c_str(),
                   error.c_str());
        set_sound(PcmSound{});
        return false;
    }
    set_sound(std::move(sound));
    return true;
}

void AudioStreamWav::set_sound(PcmSound sound) {
    // A sound with 6 channels, say, becomes an empty one with 0 channels, for which
    // create_playback returns null.
    if (sound.channels != 1 && sound.channels != 2) sound = PcmSound{};
    const int rate = sound.sample_rate > 0 ? sound.sample_rate : 44100;
    const int channels = sound.channels > 0 ? sound.channels : 1;
    _set_format(rate, channels, sound.frame_count());
    set_loop_points(sound.loop);
    // A new object replaces the old one, so playbacks already made keep the samples they began
    // with.
    _sound = std::make_shared<const PcmSound>(std::move(sound));
}

std::unique_ptr<AudioStreamPlayback> AudioStreamWav::create_playback() const {
    if (_sound->channels == 0) return nullptr;
    return std::make_unique<PcmPlayback>(_sound);
}

}  // namespace tarvik
