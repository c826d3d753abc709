/*
 * Turns sound requests into playback on a fixed set of child players: one for music, one for voice
 * and a rotating pool for effects. `start` builds them once the node is in the tree; before that a
 * request can be relayed but plays nothing. Requests pass through `_relay` before they reach a
 * local player, and `get_stream` finds the sound in `_cache`, rules it out through `_missing`, or
 * falls back to `_load`. `replay_request` is the receiving end: it checks relayed arguments, then
 * calls the same public methods. Bus volumes come from the options, read at start and again when a
 * volume option changes.
 */
#include "game/services/audio_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/log.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/resource_path.h"
#include "engine/scene/scene_graph.h"
#include "engine/scene/tween.h"
#include "game/services/events.h"
#include "game/services/net_service.h"
#include "game/services/save_manager.h"
#include "game/services/services.h"

namespace tarvik {

namespace {

constexpr const char* MP3_EXTENSION = ".mp3";

bool is_category(const std::string& category) {
    return category == AudioManager::MUSIC || category == AudioManager::SFX ||
           category == AudioManager::VOICE;
}

bool ends_with(const std::string& text, std::string_view suffix) {
    // The size test must come first: the subtraction is unsigned and would wrap for a text shorter
    // than the suffix. For "sfx_volume" (10) and "_volume" (7) the comparison starts at index 3.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Falls back to the built-in defaults when no SaveManager is attached, so the buses get a volume
// in that case too.
double option_real(const Node& from, const char* key) {
    if (const SaveManager* save = Services::of(from).save_manager()) {
        return save->get_option(key).to_float();
    }
    return SaveManager::default_options().get(key).to_float();
}

}  // namespace

AudioManager::AudioManager() {
    // Menus play music and effects while the game is paused.
    set_process_mode(ProcessMode::ALWAYS);
}

AudioManager::~AudioManager() = default;

void AudioManager::bind(ClassBuilder<AudioManager>& b) {
    // `sfx_voices` counts only if set before `start`, which reads it once; `default_music_fade` is
    // read at each request and may change later.
    b.property("sfx_voices", &AudioManager::sfx_voices)
        .property("default_music_fade", &AudioManager::default_music_fade);
}

void AudioManager::_enter_tree() {
    Services::of(*graph()).attach(this);
}

void AudioManager::_exit_tree() {
    Services::of(*graph()).detach(this);
}

void AudioManager::start(const CommandLine& /*args*/) {
    if (!is_inside_tree()) {
        Log::error("AudioManager: cannot start outside a scene graph");
        return;
    }
    // A second run would add another set of players and a second listener. The flag is set after
    // the tree check, so a start refused outside the tree can be repeated.
    if (_started) return;
    _started = true;
    _silent = AudioServer::of(*graph()).is_silent();
    _music = _make_player("Music", MUSIC_BUS);
    _voice = _make_player("Voice", VOICE_BUS);
    // A count of zero or less makes no players; `play_sfx` then returns on the empty pool before
    // it takes a remainder by its size.
    for (int i = 0; i < sfx_voices; ++i) {
        _sfx.push_back(_make_player("Sfx" + std::to_string(i + 1), SFX_BUS));
    }
    _apply_volumes();
    if (Events* events = Services::of(this).events()) {
        events->options_changed.connect(
            [this](const std::string& key, const Variant&) {
                // The signal's value is ignored and all three volumes are read again through
                // `option_real`, so the new value has to be stored before the signal is emitted.
                if (ends_with(key, "_volume")) _apply_volumes();
            },
            this);
    }
}

// The child is handed over to this node; the returned pointer does not own it and is good only
// while the player stays alive.
AudioPlayer* AudioManager::_make_player(const std::string& name, const char* bus) {
    auto player = std::make_unique<AudioPlayer>();
    player->set_name(name);
    player->set_bus(bus);
    return add_child(std::move(player));
}

void AudioManager::_apply_volumes() {
    set_bus_volume(MUSIC_BUS, option_real(*this, "music_volume"));
    set_bus_volume(SFX_BUS, option_real(*this, "sfx_volume"));
    set_bus_volume(VOICE_BUS, option_real(*this, "voice_volume"));
}

double AudioManager::linear_to_bus_db(double linear) {
    // The floor keeps zero and negative volumes out of the logarithm: 1.0 gives 0 dB, 0.5 about -6
    // dB, and 0 gives -80 dB.
    return 20.0 * std::log10(std::max(linear, 0.0001));
}

void AudioManager::set_bus_volume(const std::string& bus, double linear) {
    if (!is_inside_tree()) return;
    AudioServer& server = AudioServer::of(*graph());
    if (server.bus_index(bus) < 0) return;
    server.set_bus_volume_db(bus, linear_to_bus_db(linear));
    // The lowest level is still -80 dB, not silence, so the mute does the rest. Any volume above
    // 0.001 lifts it again.
    server.set_bus_mute(bus, linear <= 0.001);
}

// --- requests -----------------------------------------------------------------------------------

void AudioManager::_relay(const char* method, const Array& args) const {
    NetService* net = Services::of(this).net();
    // Only the room server relays: it is online and decides, but has no one to play to.
    if (net != nullptr && net->is_online() && net->is_authority()) net->relay_audio(method, args);
}

// Has to run before a new track or fade starts: a fade-out left running would keep lowering the
// volume, and its callback would stop the new track.
void AudioManager::_kill_music_tween() {
    if (Tween* tween = _music_tween.get()) tween->kill();
    _music_tween = nullptr;
}

void AudioManager::play_music(const std::string& key, double fade) {
    // Relayed ahead of the local returns, so a server that plays nothing still passes it on. An
    // empty key is relayed too, because it means stop.
    _relay("play_music", Array{key, fade});
    if (_music == nullptr) return;
    // `stop_music` clears the key at once, so asking for the same track during its fade-out starts
    // it afresh. A track that has run out also starts again.
    if (key == _current_music && _music->is_playing()) return;
    _current_music = key;
    // Silent, nothing is played: the file is not even read.
    std::shared_ptr<AudioStream> stream = _silent ? nullptr : get_stream(MUSIC, key);
    const double fade_time = fade < 0.0 ? default_music_fade : fade;
    _kill_music_tween();
    if (!stream) {
        _music->stop();
        return;
    }
    _music->set_stream(stream);
    // Set before `play`, so a fade-in does not open at the old level. Without a fade, the 0 dB
    // also undoes whatever level an interrupted fade left behind.
    _music->set_volume_db(fade_time > 0.0 ? FADE_FLOOR_DB : 0.0);
    _music->play();
    if (fade_time > 0.0) {
        Tween* tween = graph()->create_tween(_music);
        tween->tween_property(_music, "volume_db", 0.0, fade_time);
        _music_tween = tween;
    }
}

void AudioManager::stop_music(double fade) {
    _relay("stop_music", Array{fade});
    _current_music.clear();
    if (_music == nullptr) return;
    const double fade_time = fade < 0.0 ? default_music_fade : fade;
    _kill_music_tween();
    // The negated test also catches a NaN fade, which stops the music at once like a fade of 0.
    if (!(fade_time > 0.0) || !_music->is_playing()) {
        _music->stop();
        return;
    }
    Tween* tween = graph()->create_tween(_music);
    AudioPlayer* music = _music;
    tween->tween_property(_music, "volume_db", FADE_FLOOR_DB, fade_time);
    // The tween is bound to the player, so the player is alive whenever this runs.
    tween->tween_callback([music] { music->stop(); });
    _music_tween = tween;
}

void AudioManager::play_sfx(const std::string& key, double volume_db, double pitch_variation) {
    // Unlike in `play_music`, an empty key asks for nothing here, so it is dropped before the
    // relay.
    if (key.empty()) return;
    _relay("play_sfx", Array{key, volume_db, pitch_variation});
    if (_silent || _sfx.empty()) return;
    std::shared_ptr<AudioStream> stream = get_stream(SFX, key);
    if (!stream) return;
    // Strictly in turn: a new effect cuts the one that started longest ago.
    AudioPlayer* player = _sfx[_next_sfx];
    // With 12 players the index runs 0 to 11 and the thirteenth effect takes player 0 again. A key
    // without a sound has returned by now, so it neither uses up a turn nor cuts a playing effect.
    _next_sfx = (_next_sfx + 1) % _sfx.size();
    player->set_stream(stream);
    player->set_volume_db(volume_db);
    const auto spread = static_cast<float>(pitch_variation);
    // A variation of 0.05 gives a pitch scale between 0.95 and 1.05; 0 leaves the pitch unchanged.
    player->set_pitch_scale(1.0 + _rng.randf_range(-spread, spread));
    player->play();
}

void AudioManager::play_owned_sfx(int slot, const std::string& key, double volume_db,
                                  double pitch_variation) {
    NetService* net = Services::of(this).net();
    if (net == nullptr) {
        play_sfx(key, volume_db, pitch_variation);
        return;
    }
    // The slot is state held by NetService, not an argument of the relayed call. `play_sfx` relays
    // before it returns, so the slot must be set around it and put back to -1, or it would stick
    // to later requests.
    net->set_audio_slot(slot);
    play_sfx(key, volume_db, pitch_variation);
    net->set_audio_slot(-1);
}

void AudioManager::play_voice(const std::string& key) {
    if (key.empty()) return;
    _relay("play_voice", Array{key});
    if (_silent || _voice == nullptr) return;
    std::shared_ptr<AudioStream> stream = get_stream(VOICE, key);
    if (!stream) return;
    _voice->set_stream(stream);
    _voice->play();
}

// Missing trailing arguments take defaults, while a wrong type refuses the whole request:
// `play_sfx` with just a key plays at 0 dB with 0.05 variation, but a text volume is rejected. A
// replay on a client is not forwarded again, since `_relay` sends only from an online authority.
bool AudioManager::replay_request(const std::string& method, const Array& args) {
    // A key must be text, and empty or an allowed name, before it is even remembered.
    const auto key_at = [&args](size_t i, bool& ok) {
        if (i >= args.size()) return std::string();
        std::string key = args[i].type() == VariantType::STRING ? args[i].to_string() : "";
        if (args[i].type() != VariantType::STRING || (!key.empty() && !is_valid_key(key))) {
            ok = false;
        }
        return key;
    };
    const auto real = [&args](size_t i, double fallback, bool& ok) {
        if (i >= args.size()) return fallback;
        const VariantType type = args[i].type();
        if (type != VariantType::FLOAT && type != VariantType::INT) ok = false;
        const double value = args[i].to_float();
        // NaN and infinity are swapped for the fallback without refusing the request, so neither
        // reaches a fade time or a volume.
        return std::isfinite(value) ? value : fallback;
    };
    bool ok = true;
    if (method == "play_music") {
        const std::string key = key_at(0, ok);
        const double fade = real(1, -1.0, ok);
        if (ok) play_music(key, fade);
    } else if (method == "stop_music") {
        const double fade = real(0, -1.0, ok);
        if (ok) stop_music(fade);
    } else if (method == "play_sfx") {
        const std::string key = key_at(0, ok);
        const double volume_db = real(1, 0.0, ok);
        const double pitch_variation = real(2, 0.05, ok);
        if (ok) play_sfx(key, volume_db, pitch_variation);
    } else if (method == "play_voice") {
        const std::string key = key_at(0, ok);
        if (ok) play_voice(key);
    } else {
        Log::warning("AudioManager: refused relayed request '%s'",
                     ResourcePath::printable(method).c_str());
        return false;
    }
    if (!ok) {
        // The method can be printed as it is here, because it has matched one of the four known
        // names; above it could be any text.
        Log::warning("AudioManager: refused relayed %s with arguments of the wrong type",
                     method.c_str());
    }
    return ok;
}

// --- lookup -------------------------------------------------------------------------------------

bool AudioManager::is_valid_key(std::string_view key) {
    if (key.empty() || key.size() > MAX_KEY_LENGTH) return false;
    // Dots and slashes fail, so a key can neither name another folder nor bring its own extension:
    // "../x" is refused.
    return std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::shared_ptr<AudioStream> AudioManager::get_stream(const std::string& category,
                                                      const std::string& key) {
    if (key.empty()) return nullptr;  // "no sound", as play_music("") asks for
    if (!is_category(category) || !is_valid_key(key)) {
        Log::warning("AudioManager: refused sound key '%s/%s'",
                     ResourcePath::printable(category).c_str(),
                     ResourcePath::printable(key).c_str());
        return nullptr;
    }
    const std::string name = category + "/" + key;
    // Tests for the entry, not for a non-null sound: a cached null is a final answer and does not
    // lead to another load.
    if (const auto it = _cache.find(name); it != _cache.end()) return it->second;
    if (_missing.count(name) != 0) return nullptr;
    return _load(category, key, name);
}

std::shared_ptr<AudioStream> AudioManager::_load(const std::string& category,
                                                 const std::string& key, const std::string& name) {
    const std::string path = std::string(AUDIO_ROOT) + category + "/" + key;
    for (const char* extension : EXTENSIONS) {
        // Extensions are asked for one at a time to keep their order, so an ogg wins over a wav of
        // the same key. The first file found settles the result, even when loading it yields null.
        if (ResourceLoader::find_file(path, {extension}).empty()) continue;
        std::shared_ptr<AudioStream> stream =
            ResourceLoader::load_as<AudioStream>(path + extension);
        _cache[name] = stream;  // an unusable file is not read again either
        return stream;
    }
    if (!ResourceLoader::find_file(path, {MP3_EXTENSION}).empty()) {
        Log::warning("AudioManager: %s%s cannot be played (mp3 is not decoded; use ogg or wav)",
                     path.c_str(), MP3_EXTENSION);
    } else {
        Log::warning("AudioManager: no sound file for %s", name.c_str());
    }
    // Remembering the name also keeps the warning above from repeating at each request for that
    // key.
    if (_missing.size() < MAX_MISSING_NAMES) _missing.insert(name);
    return nullptr;
}

void AudioManager::register_stream(const std::string& category, const std::string& key,
                                   std::shared_ptr<AudioStream> stream) {
    if (!is_category(category) || !is_valid_key(key)) {
        Log::warning("AudioManager: refused sound key '%s/%s'",
                     ResourcePath::printable(category).c_str(),
                     ResourcePath::printable(key).c_str());
        return;
    }
    const std::string name = category + "/" + key;
    // The cache is consulted first, so the new sound would be found anyway; erasing the name frees
    // its place under the limit on `_missing`.
    _missing.erase(name);
    _cache[name] = std::move(stream);
}

}  // namespace tarvik
