/*
 * Copies frames out of a shared decoded sound from a position counted in frames, which reads
 * advance and seeks set.
 */
#include "engine/audio/pcm_playback.h"

#include <algorithm>
#include <cstring>

namespace tarvik {

// The sound must not be null, as its channel count is read at once.
PcmPlayback::PcmPlayback(std::shared_ptr<const PcmSound> sound)
    : AudioStreamPlayback(sound->channels), _sound(std::move(sound)) {}

int PcmPlayback::_read_raw(int16_t* out, int frames) {
    const int64_t left = _sound->frame_count() - _position;
    // With 100 frames left, a request for 8192 gives 100.
    const int count = static_cast<int>(std::clamp<int64_t>(left, 0, frames));
    if (count == 0) return 0;
    const size_t channels = static_cast<size_t>(_sound->channels);
    std::memcpy(out, _sound->samples.data() + static_cast<size_t>(_position) * channels,
                static_cast<size_t>(count) * channels * sizeof(int16_t));
    _position += count;
    return count;
}

bool PcmPlayback::_seek_raw(int64_t frame) {
    // The frame count itself is a valid target; the next read then returns 0.
    if (frame < 0 || frame > _sound->frame_count()) return false;
    _position = frame;
    return true;
}

}  // namespace tarvik
