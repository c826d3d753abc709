// PcmPlayback: a reading of a sound decoded whole into memory (a WAV stream). It shares the
// samples with its stream, so it stays valid however long the stream's holders keep it.
#pragma once

#include <memory>

#include "engine/audio/audio_stream_playback.h"
#include "engine/audio/pcm_sound.h"

namespace tarvik {

class PcmPlayback : public AudioStreamPlayback {
public:
    explicit PcmPlayback(std::shared_ptr<const PcmSound> sound);

protected:
    int _read_raw(int16_t* out, int frames) override;
    bool _seek_raw(int64_t frame) override;

private:
    std::shared_ptr<const PcmSound> _sound;
    int64_t _position = 0;
};

}  // namespace tarvik
