// AudioManager: the service through which the whole game makes sound. Callers name a sound by a
// key and a category (music, effects, voice cues); the service finds its file under
// "assets/audio/<category>/<key>", caches it, and plays it on players tied to the mix buses
// "Music", "SFX" and "Voice", whose volumes follow the options. Without an audio device it is
// silent but keeps its bookkeeping; on the room server it forwards every request to the clients
// through Net, and a client replays those requests with replay_request.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_fwd.h"
#include "engine/core/rng.h"
#include "engine/core/variant.h"
#include "engine/scene/scene_fwd.h"
#include "game/services/service.h"

namespace tarvik {

class AudioPlayer;

class AudioManager : public Service {
    TARVIK_CLASS(AudioManager, Service)

public:
    static constexpr const char* MUSIC_BUS = "Music";
    static constexpr const char* SFX_BUS = "SFX";
    static constexpr const char* VOICE_BUS = "Voice";
    static constexpr const char* AUDIO_ROOT = "assets/audio/";
    static constexpr const char* MUSIC = "music";
    static constexpr const char* SFX = "sfx";
    static constexpr const char* VOICE = "voice";
    /// File kinds tried in order. mp3 files are not decoded here: a key that has only one is
    /// reported and stays silent.
    static constexpr std::array<const char*, 2> EXTENSIONS = {".ogg", ".wav"};
    /// A key is 1 to MAX_KEY_LENGTH characters of [a-z0-9_]: keys can arrive from the room
    /// server, and they become file paths.
    static constexpr size_t MAX_KEY_LENGTH = 64;
    /// Most missing cache names remembered; beyond it a missing key is looked for again.
    static constexpr size_t MAX_MISSING_NAMES = 1024;
    /// Where music fades start and end.
    static constexpr double FADE_FLOOR_DB = -40.0;

    AudioManager();
    ~AudioManager() override;
    static void bind(ClassBuilder<AudioManager>& b);

    /// Number of effect players, made at start.
    int sfx_voices = 12;
    /// Seconds of a music fade when the caller gives a negative fade.
    double default_music_fade = 0.6;

    /// Makes the players, applies the volume options and follows their changes.
    void start(const CommandLine& args) override;

    /// Starts a track with a fade-in (negative: the default fade). The same track already
    /// playing goes on; an empty or missing key stops the music at once.
    void play_music(const std::string& key, double fade = -1.0);
    /// Fades the music out (negative: the default fade) and stops it.
    void stop_music(double fade = -1.0);
    /// The key last asked for by play_music, even when it had no sound; empty after stop_music.
    const std::string& current_music() const { return _current_music; }
    /// Plays an effect on the next effect player in turn, cutting what that one played.
    void play_sfx(const std::string& key, double volume_db = 0.0, double pitch_variation = 0.05);
    /// play_sfx for a sound that the owning client also plays itself: the relayed copy is
    /// tagged with `slot` (Net::audio_slot), so that client skips it.
    void play_owned_sfx(int slot, const std::string& key, double volume_db = 0.0,
                        double pitch_variation = 0.05);
    /// Plays a voice cue, cutting the cue before.
    void play_voice(const std::string& key);

    /// The sound of a key in a category, from the cache or the audio folder; null when there is
    /// none, or when the key or category is not an allowed name.
    std::shared_ptr<AudioStream> get_stream(const std::string& category, const std::string& key);
    /// Puts a sound into the cache ahead of any file.
    void register_stream(const std::string& category, const std::string& key,
                         std::shared_ptr<AudioStream> stream);
    /// Sets a bus from a linear 0..1 volume (applied in dB, muted at 0.001 or below); a bus
    /// that does not exist is ignored.
    void set_bus_volume(const std::string& bus, double linear);

    /// A sound request relayed by the room server, by operation name: only the four play and
    /// stop operations are accepted, with their arguments in order. False when refused.
    bool replay_request(const std::string& method, const Array& args);

    /// True for 1 to MAX_KEY_LENGTH characters of [a-z0-9_].
    static bool is_valid_key(std::string_view key);
    /// The dB of a linear volume: 20 log10(max(linear, 0.0001)).
    static double linear_to_bus_db(double linear);

    /// Set at start when there is no audio device; then nothing plays. Tests and tools may
    /// switch it to run the players while nothing is heard.
    bool is_silent() const { return _silent; }
    void set_silent(bool silent) { _silent = silent; }

    AudioPlayer* music_player() const { return _music; }
    AudioPlayer* voice_player() const { return _voice; }
    const std::vector<AudioPlayer*>& sfx_players() const { return _sfx; }

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    AudioPlayer* _make_player(const std::string& name, const char* bus);
    void _apply_volumes();
    /// On the room server, hands the request to Net for the clients.
    void _relay(const char* method, const Array& args) const;
    void _kill_music_tween();
    std::shared_ptr<AudioStream> _load(const std::string& category, const std::string& key,
                                       const std::string& name);

    std::map<std::string, std::shared_ptr<AudioStream>> _cache;  ///< "category/key"; may hold null
    std::set<std::string> _missing;
    AudioPlayer* _music = nullptr;  // children of this node
    AudioPlayer* _voice = nullptr;
    std::vector<AudioPlayer*> _sfx;
    size_t _next_sfx = 0;
    std::string _current_music;
    Ref<Tween> _music_tween;
    Rng _rng{0x5eedau};  // pitch variation only: nothing compares it across peers
    bool _silent = false;
    bool _started = false;
};

}  // namespace tarvik
