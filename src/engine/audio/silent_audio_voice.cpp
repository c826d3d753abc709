// AudioVoice's device half in a build without sound (the room server): there is never a
// source, so every voice keeps time on its silent clock and the rest is never reached.
#include "engine/audio/audio_voice.h"

namespace tarvik {

void AudioVoice::release_device() {}

bool AudioVoice::_acquire_source() {
    return false;
}

void AudioVoice::_configure_source(double /*gain*/, double /*pitch*/) {}
void AudioVoice::_set_source_gain(double /*linear*/) {}
void AudioVoice::_set_source_pitch(double /*pitch*/) {}
void AudioVoice::_play_source() {}
void AudioVoice::_pause_source() {}
void AudioVoice::_stop_source() {}
void AudioVoice::_unqueue_processed() {}
void AudioVoice::_fill_queue() {}

bool AudioVoice::_update_device() {
    return true;
}

int64_t AudioVoice::_device_frames_played() const {
    return 0;
}

}  // namespace tarvik
