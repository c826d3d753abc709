// AudioVoice: one sound playing, on an OpenAL source or, without a device, on a silent clock
// that keeps the same time (the room server's build has only the clock). On the device the stream
// is streamed: a few buffers are queued and refilled from the frame loop, so long music and loops
// cost a few buffers whatever their length. Every stream is queued as stereo and played without
// spatial processing, so a sound plays at the level it was recorded at (a mono sound on both
// sides).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/audio/audio_fwd.h"
#include "engine/audio/audio_stream_playback.h"
#include "engine/audio/playback_timeline.h"

namespace tarvik {

class AudioVoice {
public:
    /// Buffers queued on a source; together they hold about 0.75 s at 44.1 kHz, so a frame
    /// loop running at 10 frames per second or more never lets the source run dry.
    static constexpr int BUFFER_COUNT = 4;
    static constexpr int BUFFER_FRAMES = 8192;
    /// Highest source gain OpenAL Soft applies (+24 dB); louder requests are held there.
    static constexpr double MAX_GAIN = 16.0;

    AudioVoice() = default;
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    /// Starts `stream` at `from_seconds` (clamped into it), cutting what played before. On the
    /// device when `on_device` and a source can be had, else on the silent clock.
    void start(const AudioStream& stream, double from_seconds, double gain, double pitch,
               bool paused, bool on_device);
    /// Stops at once; the voice is then idle.
    void stop();
    bool is_active() const { return _active; }
    bool is_on_device() const { return _active && _on_device; }

    void set_gain(double linear);
    void set_pitch(double pitch);
    void set_paused(bool paused);
    bool is_paused() const { return _paused; }

    /// Keeps the voice going: refills the source's queue, or moves the silent clock on by
    /// `real_delta` seconds. Returns true once, when the stream has played to its end; the
    /// voice is idle from then on.
    bool update(double real_delta);
    /// Seconds into the stream of what sounds now (loops folded back); 0 when idle.
    double position_seconds() const;

    /// The device is about to close: stops and lets go of the OpenAL objects.
    void release_device();

private:
    struct Queued {
        unsigned int buffer;
        int frames;
    };

    // The device half (openal_audio_voice.cpp; silent_audio_voice.cpp in builds without
    // sound, where no source is ever had and the rest is never reached).
    bool _acquire_source();
    void _configure_source(double gain, double pitch);
    void _set_source_gain(double linear);
    void _set_source_pitch(double pitch);
    void _play_source();
    void _pause_source();
    void _stop_source();
    void _unqueue_processed();
    void _fill_queue();
    bool _update_device();
    int64_t _device_frames_played() const;

    bool _update_silent(double real_delta);
    int64_t _frames_played() const;

    PlaybackTimeline _timeline;
    std::unique_ptr<AudioStreamPlayback> _playback;
    std::vector<int16_t> _read_buffer;
    std::vector<int16_t> _stereo_buffer;
    std::deque<Queued> _queue;  ///< buffers on the source, oldest first
    std::vector<unsigned int> _free_buffers;
    unsigned int _source = 0;
    unsigned int _buffers[BUFFER_COUNT] = {};
    int64_t _unqueued_frames = 0;  ///< frames of the buffers played and taken back
    double _silent_frames = 0.0;   ///< frames played on the silent clock
    int _sample_rate = 44100;
    double _pitch = 1.0;
    bool _active = false;
    bool _on_device = false;
    bool _paused = false;
};

}  // namespace tarvik
