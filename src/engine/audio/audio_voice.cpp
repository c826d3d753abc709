/*
 * Plays one stream either through an OpenAL source or by counting time, with start choosing the
 * way, update moving it on and stop returning to idle. Both ways yield a count of frames since the
 * start, which the timeline turns into a stream position. The source survives stop and serves the
 * next start; release_device deletes it.
 */
#include "engine/audio/audio_voice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_stream.h"

namespace tarvik {

AudioVoice::~AudioVoice() {
    release_device();
}

void AudioVoice::start(const AudioStream& stream, double from_seconds, double gain, double pitch,
                       bool paused, bool on_device) {
    stop();
    _sample_rate = stream.sample_rate();
    // std::clamp lets NaN through and casting NaN to an integer is undefined, so a start that is
    // not finite becomes 0.
    const double from_frames = std::isfinite(from_seconds) ? from_seconds * _sample_rate : 0.0;
    const double clamped =
        std::clamp(from_frames, 0.0, static_cast<double>(stream.length_frames()));
    _timeline = PlaybackTimeline(stream.length_frames(), stream.loop_points(),
                                 static_cast<int64_t>(clamped));
    _pitch = pitch;
    _paused = paused;
    _unqueued_frames = 0;
    _silent_frames = 0.0;
    _active = true;
    _on_device = on_device && _acquire_source();
    if (!_on_device) return;
    _playback = stream.create_playback();
    // Without a playback the queue stays empty, and the next update reports the end.
    if (_playback) _playback->start(_timeline);
    _configure_source(gain, pitch);
    _fill_queue();
    if (!_paused && !_queue.empty()) _play_source();
}

void AudioVoice::stop() {
    if (_source != 0) {
        _stop_source();
        // Stopping the source detached its buffers, so the whole set is free again, whatever was
        // queued.
        _free_buffers.assign(std::begin(_buffers), std::end(_buffers));
    }
    _queue.clear();
    _playback.reset();
    _active = false;
    _on_device = false;
}

void AudioVoice::set_gain(double linear) {
    if (is_on_device()) _set_source_gain(linear);
}

void AudioVoice::set_pitch(double pitch) {
    // Kept even off the device, where the silent clock multiplies by it.
    _pitch = pitch;
    if (is_on_device()) _set_source_pitch(pitch);
}

void AudioVoice::set_paused(bool paused) {
    if (paused == _paused) return;
    _paused = paused;
    if (!is_on_device()) return;
    if (paused) {
        _pause_source();
    } else if (!_queue.empty()) {
        _play_source();
    }
}

bool AudioVoice::update(double real_delta) {
    if (!_active) return false;
    const bool finished = _on_device ? _update_device() : _update_silent(real_delta);
    // Going idle here is what makes update return true only once for a start.
    if (finished) stop();
    return finished;
}

double AudioVoice::position_seconds() const {
    if (!_active) return 0.0;
    return static_cast<double>(_timeline.stream_frame(_frames_played())) / _sample_rate;
}

bool AudioVoice::_update_silent(double real_delta) {
    // At pitch 2 and 44100 Hz, 0.5 s adds 44100 frames. The sum is a double so that fractions of a
    // frame carry over between updates.
    if (!_paused && real_delta > 0.0) _silent_frames += real_delta * _sample_rate * _pitch;
    const int64_t total = _timeline.total_frames();
    return total != PlaybackTimeline::ENDLESS && _silent_frames >= static_cast<double>(total);
}

int64_t AudioVoice::_frames_played() const {
    if (_on_device) return _device_frames_played();
    const double total = static_cast<double>(_timeline.total_frames());
    // ENDLESS is -1, so taking the minimum with it would give a negative count.
    const double played = _timeline.total_frames() == PlaybackTimeline::ENDLESS
                              ? _silent_frames
                              : std::min(_silent_frames, total);
    return static_cast<int64_t>(played);
}

}  // namespace tarvik
