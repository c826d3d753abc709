/*
 * Turns the node's settings into calls on the graph's AudioServer and keeps nothing of the sound
 * itself but the id of its voice. play() starts a voice and stores the id; later changes, queries
 * and pauses hand that id back, and the server ignores one whose voice has ended. The server is
 * looked up anew on each call, so outside a tree the volume, pitch and bus setters only store
 * their value for the next play().
 */
#include "engine/audio/audio_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {

AudioPlayer::AudioPlayer() = default;

AudioPlayer::~AudioPlayer() {
    stop();
}

void AudioPlayer::bind(ClassBuilder<AudioPlayer>& b) {
    b.property("stream", &AudioPlayer::stream, &AudioPlayer::set_stream,
               PROPERTY_STORED | PROPERTY_RESOURCE_PATH)
        .property("volume_db", &AudioPlayer::volume_db, &AudioPlayer::set_volume_db)
        .property("pitch_scale", &AudioPlayer::pitch_scale, &AudioPlayer::set_pitch_scale)
        .property("bus", &AudioPlayer::bus, &AudioPlayer::_set_bus_text)
        .property("autoplay", &AudioPlayer::is_autoplay, &AudioPlayer::set_autoplay)
        .read_only("playing", &AudioPlayer::is_playing);
}

void AudioPlayer::set_stream(std::shared_ptr<AudioStream> stream) {
    if (stream == _stream) return;
    stop();
    _stream = std::move(stream);
}

void AudioPlayer::set_volume_db(double volume_db) {
    if (std::isnan(volume_db) || volume_db == INFINITY) {
        Log::warning("AudioPlayer: %s refuses a volume of %f dB", name().c_str(), volume_db);
        return;
    }
    _volume_db = volume_db;
    if (!is_playing()) return;
    // A fade may come through here every frame, so the missing-bus warning is left to set_bus()
    // and play().
    _server()->set_voice_volume(_voice, _volume_db, _bus_index(false));
}

void AudioPlayer::set_pitch_scale(double pitch_scale) {
    if (std::isnan(pitch_scale)) {
        Log::warning("AudioPlayer: %s refuses a pitch scale that is not a number", name().c_str());
        return;
    }
    // NaN has to be refused before this, since std::clamp would not hold it to the range.
    // Infinities need no check: +inf becomes 16.
    _pitch_scale = std::clamp(pitch_scale, MIN_PITCH_SCALE, MAX_PITCH_SCALE);
    if (AudioServer* server = _server()) server->set_voice_pitch(_voice, _pitch_scale);
}

void AudioPlayer::set_bus(std::string_view bus) {
    _bus = std::string(bus);
    if (!is_playing()) return;
    _server()->set_voice_volume(_voice, _volume_db, _bus_index(true));
}

void AudioPlayer::play(double from_seconds) {
    AudioServer* server = _server();
    if (!server) {
        Log::warning("AudioPlayer: %s cannot play outside a tree", name().c_str());
        return;
    }
    server->stop_voice(_voice);
    _voice = 0;
    if (!_stream) return;
    AudioServer::VoiceRequest request;
    request.from_seconds = from_seconds;
    request.volume_db = _volume_db;
    request.pitch = _pitch_scale;
    request.bus = _bus_index(true);
    // A player that may not run now starts its voice held; _sync_paused() releases it on a later
    // notification.
    request.paused = !can_process();
    _voice = server->start_voice(
        *_stream, request,
        [this] {
            // Cleared before the signal goes out, so a listener that calls play() on this player
            // keeps its new id instead of having it wiped afterwards.
            _voice = 0;
            finished.emit();
        },
        this);
}

void AudioPlayer::stop() {
    if (AudioServer* server = _server()) server->stop_voice(_voice);
    _voice = 0;
}

// Asks the server instead of testing _voice against 0: a stolen voice leaves its old id here,
// which the server no longer finds.
bool AudioPlayer::is_playing() const {
    const AudioServer* server = _server();
    return server && server->is_voice_active(_voice);
}

double AudioPlayer::playback_position() const {
    const AudioServer* server = _server();
    return server ? server->voice_position(_voice) : 0.0;
}

void AudioPlayer::_notification(int what) {
    switch (what) {
        case NOTIFICATION_ENTER_TREE:
            if (_autoplay) play();
            break;
        case NOTIFICATION_EXIT_TREE:
            stop();
            break;
        case NOTIFICATION_PAUSED:
        case NOTIFICATION_UNPAUSED:
        case NOTIFICATION_DISABLED:
        case NOTIFICATION_ENABLED:
            _sync_paused();
            break;
        default:
            break;
    }
}

AudioServer* AudioPlayer::_server() const {
    SceneGraph* g = graph();
    return g ? &AudioServer::of(*g) : nullptr;
}

// Falls back to 0, the index of Master, for an unknown name and also when there is no server.
int AudioPlayer::_bus_index(bool warn) const {
    const AudioServer* server = _server();
    const int index = server ? server->bus_index(_bus) : -1;
    if (index >= 0) return index;
    if (warn && server) {
        Log::warning("AudioPlayer: %s has no bus \"%s\"; it plays on %s", name().c_str(),
                     _bus.c_str(), AudioServer::MASTER_BUS);
    }
    return 0;
}

void AudioPlayer::_sync_paused() {
    if (AudioServer* server = _server()) server->set_voice_paused(_voice, !can_process());
}

}  // namespace tarvik
