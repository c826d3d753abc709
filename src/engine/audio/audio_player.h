// AudioPlayer: a node that plays one stream at a time on a mix bus of its graph's AudioServer,
// with its own volume in dB and pitch. Playing again cuts the sound before. It stops when it
// leaves the tree, and holds its sound while it does not run (the graph paused it, or it is
// disabled), so a paused game's sounds pause with it while a menu's players, which run
// paused, go on.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream.h"
#include "engine/scene/node.h"

namespace tarvik {

class AudioPlayer : public Node {
    TARVIK_CLASS(AudioPlayer, Node)

public:
    /// Pitch scales are held between these (a scale of 0 or below would never end).
    static constexpr double MIN_PITCH_SCALE = 0.01;
    static constexpr double MAX_PITCH_SCALE = 16.0;

    AudioPlayer();
    ~AudioPlayer() override;
    static void bind(ClassBuilder<AudioPlayer>& b);

    const std::shared_ptr<AudioStream>& stream() const { return _stream; }
    /// Another stream stops what plays.
    void set_stream(std::shared_ptr<AudioStream> stream);
    double volume_db() const { return _volume_db; }
    /// Applies at once, also to a sound that plays (fades tween it). NaN and +inf are refused
    /// with a warning line; -inf dB is silence.
    void set_volume_db(double volume_db);
    double pitch_scale() const { return _pitch_scale; }
    /// Playback speed (2 is an octave up and twice as fast); held to the range above, a
    /// value that is not a number is refused with a warning line.
    void set_pitch_scale(double pitch_scale);
    const std::string& bus() const { return _bus; }
    /// A bus the server lacks plays on Master (a warning line when the sound starts).
    void set_bus(std::string_view bus);
    bool is_autoplay() const { return _autoplay; }
    /// Plays from the start when the player enters the tree.
    void set_autoplay(bool autoplay) { _autoplay = autoplay; }

    /// Plays the stream from `from_seconds`. Refused with a warning line outside a tree;
    /// does nothing without a stream.
    void play(double from_seconds = 0.0);
    void stop();
    bool is_playing() const;
    /// Seconds into the stream of what sounds now (loops folded back); 0 when not playing.
    double playback_position() const;

    /// Emitted from the frame loop when the stream played to its end (never for a loop that
    /// repeats for ever, nor after stop() or a stolen voice).
    Signal<> finished;

protected:
    void _notification(int what) override;

private:
    void _set_bus_text(std::string bus) { set_bus(bus); }
    AudioServer* _server() const;
    int _bus_index(bool warn) const;
    void _sync_paused();

    std::shared_ptr<AudioStream> _stream;
    std::string _bus = AudioServer::MASTER_BUS;
    AudioServer::VoiceId _voice = 0;
    double _volume_db = 0.0;
    double _pitch_scale = 1.0;
    bool _autoplay = false;
};

}  // namespace tarvik
