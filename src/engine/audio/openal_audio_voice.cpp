// AudioVoice's device half: its OpenAL source and the buffers streamed through it.
#include <AL/al.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif

#include <algorithm>

#include "engine/audio/audio_voice.h"
#include "engine/audio/openal_library.h"
#include "engine/core/log.h"

namespace tarvik {

namespace {

// A voice reaches the device only while the device is open, so the library is loaded.
const OpenAlLibrary& openal() {
    return *OpenAlLibrary::get();
}

}  // namespace

void AudioVoice::release_device() {
    // The destructor calls this for every voice, so one that never had a source must return before
    // it touches the library, which may not be loaded.
    if (_source == 0) return;
    // Stopping detaches the buffers first; OpenAL refuses to delete a buffer that a source still
    // holds.
    stop();
    openal().alDeleteSources(1, &_source);
    openal().alDeleteBuffers(BUFFER_COUNT, _buffers);
    _source = 0;
    std::fill(std::begin(_buffers), std::end(_buffers), 0u);
    _free_buffers.clear();
}

bool AudioVoice::_acquire_source() {
    // A source from an earlier start is used again, with its buffers and fixed settings.
    if (_source != 0) return true;
    // OpenAL keeps an error until it is read, so an old one is cleared here lest it be blamed on
    // alGenSources.
    openal().alGetError();
    openal().alGenSources(1, &_source);
    if (openal().alGetError() != AL_NO_ERROR) {
        _source = 0;
        Log::warning("AudioVoice: the device gives no more sources; this sound is silent");
        return false;
    }
    openal().alGenBuffers(BUFFER_COUNT, _buffers);
    if (openal().alGetError() != AL_NO_ERROR) {
        // The source is given back too: a nonzero _source without buffers would pass the test at
        // the top on the next start.
        openal().alDeleteSources(1, &_source);
        _source = 0;
        Log::warning("AudioVoice: the device gives no more buffers; this sound is silent");
        return false;
    }
    _free_buffers.assign(std::begin(_buffers), std::end(_buffers));
    _read_buffer.resize(static_cast<size_t>(BUFFER_FRAMES) * 2);
    _stereo_buffer.resize(static_cast<size_t>(BUFFER_FRAMES) * 2);
    // A 2D game: no position, distance or cone, and the channels go straight to the speakers.
    openal().alSourcei(_source, AL_SOURCE_RELATIVE, AL_TRUE);
    openal().alSource3f(_source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    openal().alSourcef(_source, AL_ROLLOFF_FACTOR, 0.0f);
    // Loops are resolved by the timeline before samples are queued. With AL_LOOPING on, the source
    // would repeat its queue and never report a buffer as processed.
    openal().alSourcei(_source, AL_LOOPING, AL_FALSE);
    // A source's maximum gain is 1 by default, which would hold back any louder request.
    openal().alSourcef(_source, AL_MAX_GAIN, static_cast<float>(MAX_GAIN));
#ifdef AL_DIRECT_CHANNELS_SOFT
    // The browser's OpenAL has no extension header and no such extension.
    if (openal().alIsExtensionPresent("AL_SOFT_direct_channels")) {
        openal().alSourcei(_source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    }
#endif
    return true;
}

void AudioVoice::_configure_source(double gain, double pitch) {
    _set_source_gain(gain);
    _set_source_pitch(pitch);
}

void AudioVoice::_set_source_gain(double linear) {
    openal().alSourcef(_source, AL_GAIN, static_cast<float>(std::min(linear, MAX_GAIN)));
}

void AudioVoice::_set_source_pitch(double pitch) {
    openal().alSourcef(_source, AL_PITCH, static_cast<float>(pitch));
}

void AudioVoice::_play_source() {
    openal().alSourcePlay(_source);
}

void AudioVoice::_pause_source() {
    openal().alSourcePause(_source);
}

void AudioVoice::_stop_source() {
    openal().alSourceStop(_source);
    // OpenAL accepts this only on a source that is not playing or paused, so the stop must come
    // first.
    openal().alSourcei(_source, AL_BUFFER, 0);  // takes every queued buffer back
}

void AudioVoice::_unqueue_processed() {
    ALint processed = 0;
    openal().alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed && !_queue.empty(); ++i) {
        ALuint buffer = 0;
        openal().alSourceUnqueueBuffers(_source, 1, &buffer);
        // Buffers come back in the order they were queued, so the front entry describes the one
        // just taken and its frames move into the played count.
        _unqueued_frames += _queue.front().frames;
        _queue.pop_front();
        _free_buffers.push_back(buffer);
    }
}

// Reads, uploads and queues until no buffer is free or the stream ends. Stereo is read straight
// into the upload buffer, while mono goes through _read_buffer to be doubled.
void AudioVoice::_fill_queue() {
    if (!_playback) return;
    const int channels = _playback->channels();
    while (!_free_buffers.empty() && !_playback->at_end()) {
        int16_t* target = channels == 2 ? _stereo_buffer.data() : _read_buffer.data();
        // A read may return fewer frames than asked for, so the real count is stored with each
        // queued buffer.
        const int frames = _playback->read(target, BUFFER_FRAMES);
        if (frames <= 0) break;
        if (channels == 1) {
            for (int i = 0; i < frames; ++i) {
                // Mono frame 3 fills samples 6 and 7, left and right.
                _stereo_buffer[2 * static_cast<size_t>(i)] = _read_buffer[i];
                _stereo_buffer[2 * static_cast<size_t>(i) + 1] = _read_buffer[i];
            }
        }
        const ALuint buffer = _free_buffers.back();
        _free_buffers.pop_back();
        // OpenAL copies the samples, so _stereo_buffer can be refilled at once for the next
        // buffer. A full one is 8192 * 2 * 2 = 32768 bytes.
        openal().alBufferData(buffer, AL_FORMAT_STEREO16, _stereo_buffer.data(),
                              static_cast<ALsizei>(frames * 2 * sizeof(int16_t)), _sample_rate);
        openal().alSourceQueueBuffers(_source, 1, &buffer);
        _queue.push_back({buffer, frames});
    }
}

bool AudioVoice::_update_device() {
    // Played buffers must be taken back first, since _fill_queue can only use free ones.
    _unqueue_processed();
    _fill_queue();
    // An empty queue ends the voice only if nothing is left to read; otherwise the voice stays
    // active and the next update tries again.
    if (_queue.empty()) return !_playback || _playback->at_end();
    ALint state = AL_STOPPED;
    openal().alGetSourcei(_source, AL_SOURCE_STATE, &state);
    // A source that ran dry (the frame loop stalled) stops by itself: start it again.
    if (state != AL_PLAYING && !_paused) openal().alSourcePlay(_source);
    return false;
}

int64_t AudioVoice::_device_frames_played() const {
    int64_t queued = 0;
    for (const Queued& q : _queue) queued += q.frames;
    ALint state = AL_STOPPED;
    openal().alGetSourcei(_source, AL_SOURCE_STATE, &state);
    // A stopped source reports offset 0 although it has played its whole queue, so the queued
    // frames are all counted.
    if (state == AL_STOPPED) return _unqueued_frames + queued;
    ALint offset = 0;
    openal().alGetSourcei(_source, AL_SAMPLE_OFFSET, &offset);
    // The offset runs from the start of the oldest queued buffer, played ones included: 8192
    // frames taken back and an offset of 100 make 8292.
    return _unqueued_frames + std::clamp<int64_t>(offset, 0, queued);
}

}  // namespace tarvik
