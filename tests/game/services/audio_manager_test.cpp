// AudioManager: keys allowed to become paths, file lookup (ogg before wav, the cache, missing
// keys looked for once), bus volumes from the options, silence without a device, the players
// in turn and the music fades, the relay on the room server and requests replayed by name.
#include "game/services/audio_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../support/service_rig.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream_wav.h"
#include "engine/core/log.h"
#include "engine/core/variant_json.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/resource_path.h"
#include "game/game_services.h"
#include "game/net/net_server.h"
#include "game/services/services.h"

namespace tarvik {
namespace {

using testing::ServiceRig;

// Writes the low `bytes` bytes of v, least significant first, as WAV headers need: le(22050, 4)
// gives 22 56 00 00 in hex.
std::string le(uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

/// A WAV file of `frames` silent 16-bit mono frames at 22050 Hz.
std::string wav_file(uint32_t frames) {
    // In order: PCM format, one channel, sample rate, bytes per second (22050 x 2), bytes per
    // frame, bits per sample. These are 16 bytes, the chunk length written in front of them below.
    const std::string fmt =
        le(1, 2) + le(1, 2) + le(22050, 4) + le(44100, 4) + le(2, 2) + le(16, 2);
    const std::string body =
        "WAVEfmt " + le(16, 4) + fmt + "data" + le(frames * 2, 4) + std::string(frames * 2, '\0');
    // The RIFF length counts what follows it, not the eight bytes before: 36 bytes of headers plus
    // two per frame, so 236 for 100 frames.
    return "RIFF" + le(static_cast<uint32_t>(body.size()), 4) + body;
}

/// A sound of `seconds` that the players can run (silent samples; nothing is heard in tests).
std::shared_ptr<AudioStreamWav> sound_of(double seconds) {
    PcmSound pcm;
    pcm.sample_rate = 22050;
    pcm.channels = 1;
    // With one channel, samples and frames are the same count: 2 s makes 44100 of them.
    pcm.samples.assign(static_cast<size_t>(seconds * pcm.sample_rate), 0);
    auto stream = std::make_shared<AudioStreamWav>();
    stream->set_sound(std::move(pcm));
    return stream;
}

// The run-state services, then the audio service over a data folder of the test's own.
struct AudioRig : ServiceRig {
    // The order matters: the base rig has already built the services whose options start() reads,
    // and the data root must point at the test's folder before any sound is looked up.
    AudioRig() {
        register_engine_classes();  // the audio file formats
        data_root = user.path() + "/data";
        std::filesystem::create_directories(data_root);
        ResourceLoader::set_data_root(data_root);
        audio = graph.root()->add_child(std::make_unique<AudioManager>());
        audio->start(CommandLine());
    }
    // The data root is shared by the whole process, so it is put back for the tests that follow.
    ~AudioRig() { ResourceLoader::reset_data_root(); }
    // Creates the folders on the way. The stream is a temporary that closes at the end of its
    // statement, so the file is complete when this returns; binary mode keeps the bytes unchanged.
    void write(const std::string& relative, const std::string& bytes) const {
        const std::filesystem::path file = std::filesystem::path(data_root) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    double bus_db(const char* bus) { return AudioServer::of(graph).bus_volume_db(bus); }
    bool bus_mute(const char* bus) { return AudioServer::of(graph).is_bus_mute(bus); }

    std::string data_root;
    AudioManager* audio = nullptr;
};

// A room-server node that records the sound requests Net hands it.
class RecordingServer : public NetServer {
public:
    RecordingServer() : NetServer(nullptr, "ABCD", 2) {}
    // Turns each request into one line of method, JSON arguments and slot tag, so a test can
    // compare content and order in one go. A tag of -1 means no slot.
    void queue_audio(const std::string& method, const Array& args, int slot_tag) override {
        lines.push_back(method + " " + to_json(Variant(args)) + " tag " + std::to_string(slot_tag));
    }
    std::vector<std::string> lines;
};

TEST(AudioManager, OnlyPlainLowerCaseKeysBecomePaths) {
    struct Case {
        std::string key;
        bool allowed;
    };
    // The length limit is tested on both sides. The key with a zero byte is built with an explicit
    // length of 7; without it the string would end at "pis", which is a valid key.
    const Case cases[] = {
        {"pistol_fire", true},
        {"level1_boss", true},
        {std::string(AudioManager::MAX_KEY_LENGTH, 'a'), true},
        {std::string(AudioManager::MAX_KEY_LENGTH + 1, 'a'), false},
        {"../secret", false},
        {"sfx/secret", false},
        {"Pistol", false},
        {"pistol.wav", false},
        {"pistol fire", false},
        {"/etc/passwd", false},
        {std::string("pis\0tol", 7), false},
        {"caf\xc3\xa9", false},
    };
    for (const Case& c : cases) {
        // Some keys hold a zero byte or non-ASCII bytes, so they are made printable for the trace.
        SCOPED_TRACE(ResourcePath::printable(c.key));
        EXPECT_EQ(AudioManager::is_valid_key(c.key), c.allowed);
    }
    // A refused key never reaches the folders, though a file is where it points.
    AudioRig rig;
    // Both files exist where the refused keys would lead, so a null result can only come from the
    // refusal. The last lookup, of ok by its plain name, proves that such a file does load.
    rig.write("assets/audio/secret.wav", wav_file(100));
    rig.write("assets/audio/sfx/ok.wav", wav_file(100));
    LogCapture log;
    EXPECT_EQ(rig.audio->get_stream("sfx", "../secret"), nullptr);
    EXPECT_EQ(rig.audio->get_stream("sfx/..", "secret"), nullptr);
    EXPECT_EQ(rig.audio->get_stream("../assets/audio/sfx", "ok"), nullptr);
    EXPECT_TRUE(log.contains("AudioManager: refused sound key 'sfx/../secret'"));
    EXPECT_NE(rig.audio->get_stream("sfx", "ok"), nullptr);
}

TEST(AudioManager, AKeyResolvesToItsOggFileBeforeItsWavFile) {
    AudioRig rig;
    rig.write("assets/audio/sfx/explosion.wav", wav_file(2205));
    rig.write("assets/audio/voice/go.wav", wav_file(100));
    rig.write("assets/audio/voice/go.ogg", "OggS not really");  // tried first, and broken

    // 2205 frames at 22050 Hz last 0.1 s, which shows that the file itself was decoded.
    const std::shared_ptr<AudioStream> explosion = rig.audio->get_stream("sfx", "explosion");
    ASSERT_NE(std::dynamic_pointer_cast<AudioStreamWav>(explosion), nullptr);
    EXPECT_NEAR(explosion->length_seconds(), 0.1, 1e-9);
    // With the file gone, getting the same pointer back means the stream was kept, not read again.
    std::filesystem::remove(rig.data_root + "/assets/audio/sfx/explosion.wav");
    EXPECT_EQ(rig.audio->get_stream("sfx", "explosion"), explosion) << "from the cache";

    LogCapture log;
    // A broken ogg file ends the lookup: the valid go.wav beside it is not used as a fallback.
    EXPECT_EQ(rig.audio->get_stream("voice", "go"), nullptr);
    EXPECT_TRUE(log.contains("assets/audio/voice/go is not a usable ogg file"));
    // Categories are separate folders.
    EXPECT_EQ(rig.audio->get_stream("music", "explosion"), nullptr);
}

TEST(AudioManager, AMissingKeyIsWarnedOnceAndNeverLookedForAgain) {
    AudioRig rig;
    LogCapture log;
    EXPECT_EQ(rig.audio->get_stream("sfx", "enemy_hit"), nullptr);
    // The file appears only after the first miss. The later requests still find nothing, because
    // the miss itself is remembered.
    rig.write("assets/audio/sfx/enemy_hit.wav", wav_file(100));
    rig.audio->play_sfx("enemy_hit");
    EXPECT_EQ(rig.audio->get_stream("sfx", "enemy_hit"), nullptr);
    // Comparing the whole log shows that three requests for the key gave exactly one warning.
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"WARNING: AudioManager: no sound file for sfx/enemy_hit"});

    // A stream registered by hand goes ahead of any file, the missing record included.
    const std::shared_ptr<AudioStreamWav> made = sound_of(0.1);
    rig.audio->register_stream("sfx", "enemy_hit", made);
    EXPECT_EQ(rig.audio->get_stream("sfx", "enemy_hit"), made);
}

TEST(AudioManager, AnMp3FileIsReportedAndSkipped) {
    AudioRig rig;
    // The content does not matter here; the file is reported by its full name, extension included,
    // and the lookup then yields nothing.
    rig.write("assets/audio/music/menu.mp3", "ID3");
    LogCapture log;
    EXPECT_EQ(rig.audio->get_stream("music", "menu"), nullptr);
    EXPECT_TRUE(log.contains("assets/audio/music/menu.mp3 cannot be played"));
}

TEST(AudioManager, BusVolumesFollowTheLinearOptions) {
    struct Case {
        const char* option;
        double value;
        const char* bus;
        double db;
        bool muted;
    };
    // The level is 20 x log10(value), so 0.5 gives -6.02 dB. Zero has no finite logarithm and
    // reads as -80. A value of 0.001, exactly -60 dB, is muted while 0.0011 is still audible, and
    // values above 1 amplify.
    const Case cases[] = {
        {"music_volume", 1.0, "Music", 0.0, false},
        {"music_volume", 0.5, "Music", -6.0206, false},
        {"music_volume", 0.0, "Music", -80.0, true},
        {"sfx_volume", 0.25, "SFX", -12.0412, false},
        {"sfx_volume", 0.001, "SFX", -60.0, true},
        {"voice_volume", 0.0011, "Voice", -59.1721, false},
        {"voice_volume", 2.0, "Voice", 6.0206, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.option << " " << c.value);
        AudioRig rig;
        // The manager is already running, so the volume arrives through the option change and not
        // through start(). It must take effect at once: no frame is stepped before the bus is
        // read.
        rig.save->set_option(c.option, c.value, false);
        EXPECT_NEAR(rig.bus_db(c.bus), c.db, 1e-4);
        EXPECT_EQ(rig.bus_mute(c.bus), c.muted);
    }
}

TEST(AudioManager, StartAppliesTheSavedOptionsAndOnlyVolumeChangesReapply) {
    AudioRig rig;
    EXPECT_NEAR(rig.bus_db("Music"), 20.0 * std::log10(0.8), 1e-9);  // the default option
    EXPECT_NEAR(rig.bus_db("SFX"), 0.0, 1e-9);

    // A level no option would give, set directly on the bus as a marker. It survives the haptics
    // change and is overwritten by the voice change, which shows when the volumes are applied.
    AudioServer::of(rig.graph).set_bus_volume_db("Music", -30.0);
    rig.save->set_option("haptics", 2, false);
    EXPECT_DOUBLE_EQ(rig.bus_db("Music"), -30.0);
    rig.save->set_option("voice_volume", 0.5, false);  // every volume is applied again
    EXPECT_NEAR(rig.bus_db("Music"), 20.0 * std::log10(0.8), 1e-9);
    EXPECT_NEAR(rig.bus_db("Voice"), -6.0206, 1e-4);

    // A started service reads what the save file holds.
    AudioRig saved;
    saved.save->set_option("sfx_volume", 0.5, false);
    auto late = std::make_unique<AudioManager>();
    AudioManager* second = saved.graph.root()->add_child(std::move(late));
    // The rig's first manager has already applied the new option, so the bus is set back to 0 dB
    // by hand. Only the second manager's start() can then bring it to -6.02.
    AudioServer::of(saved.graph).set_bus_volume_db("SFX", 0.0);
    second->start(CommandLine());
    EXPECT_NEAR(saved.bus_db("SFX"), -6.0206, 1e-4);
}

TEST(AudioManager, TheInstallerStartsItAfterTheSaveFileIsLoaded) {
    // Outlives both graphs, so the second one loads the file the first one wrote. The inner scope
    // ends the first graph before the second begins.
    testing::TempUserDir user;
    {
        SceneGraph graph;
        auto* save = graph.root()->add_child(std::make_unique<SaveManager>());
        save->start(CommandLine());
        save->set_option("music_volume", 0.25);  // written to the save file
    }
    register_game_classes();
    SceneGraph graph;
    install_game_services(graph, CommandLine());
    ASSERT_NE(Services::of(graph).audio_manager(), nullptr);
    EXPECT_EQ(Services::of(graph).audio_manager()->sfx_players().size(), 12u);
    // 0.25 is -12.04 dB. Had the audio service started before the save was loaded, the bus would
    // show the default 0.8, about -1.94 dB.
    EXPECT_NEAR(AudioServer::of(graph).bus_volume_db("Music"), -12.0412, 1e-4);
}

TEST(AudioManager, WithoutADeviceNothingPlaysButTheBookkeepingGoesOn) {
    AudioRig rig;
    ASSERT_TRUE(rig.audio->is_silent()) << "tests open no audio device";
    // All three sounds are registered, so a player that stays idle does so because of the silence
    // and not for want of a stream.
    rig.audio->register_stream("music", "menu", sound_of(2.0));
    rig.audio->register_stream("sfx", "explosion", sound_of(1.0));
    rig.audio->register_stream("voice", "go", sound_of(1.0));
    rig.audio->play_music("menu", 0.0);
    rig.audio->play_sfx("explosion");
    rig.audio->play_voice("go");
    // The track name is kept even though no player runs, and stop_music clears it just the same.
    EXPECT_EQ(rig.audio->current_music(), "menu");
    EXPECT_FALSE(rig.audio->music_player()->is_playing());
    EXPECT_FALSE(rig.audio->voice_player()->is_playing());
    ASSERT_EQ(rig.audio->sfx_players().size(), 12u);
    for (const AudioPlayer* player : rig.audio->sfx_players()) EXPECT_FALSE(player->is_playing());
    rig.audio->stop_music();
    EXPECT_EQ(rig.audio->current_music(), "");
}

// The room server plays nothing, so it must not read or decode what it would not play; a peer
// with a device decodes a sound once however often it plays it.
TEST(AudioManager, SoundFilesAreReadOnlyToBePlayedAndOnlyOnce) {
    AudioRig rig;
    rig.write("assets/audio/music/menu.wav", wav_file(2205));
    rig.write("assets/audio/sfx/explosion.wav", wav_file(2205));
    rig.write("assets/audio/voice/go.wav", wav_file(2205));
    LogCapture log;
    ASSERT_TRUE(rig.audio->is_silent());
    rig.audio->play_music("menu", 0.0);
    rig.audio->play_sfx("explosion");
    rig.audio->play_voice("go");
    // The loader's cache would hold any file that had been read, so its emptiness shows that the
    // silent requests stopped before loading.
    for (const char* path :
         {"assets/audio/music/menu", "assets/audio/sfx/explosion", "assets/audio/voice/go"}) {
        EXPECT_FALSE(ResourceLoader::cached(path)) << path << " was loaded while silent";
    }
    EXPECT_EQ(rig.audio->current_music(), "menu");

    rig.audio->set_silent(false);
    rig.audio->play_sfx("explosion", 0.0, 0.0);
    // This is still the first player: the effect requested while silent did not use up a turn.
    const std::shared_ptr<AudioStream> first = rig.audio->sfx_players()[0]->stream();
    ASSERT_NE(first, nullptr);
    std::filesystem::remove(rig.data_root + "/assets/audio/sfx/explosion.wav");
    // The file and the loader's cache are both gone, so the same stream can only come from the
    // manager's own store.
    ResourceLoader::clear_cache();
    rig.audio->play_sfx("explosion", 0.0, 0.0);
    EXPECT_EQ(rig.audio->sfx_players()[1]->stream(), first) << "decoded again";
    EXPECT_TRUE(rig.audio->sfx_players()[1]->is_playing());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

TEST(AudioManager, EffectPlayersAreUsedStrictlyInTurn) {
    AudioRig rig;
    rig.audio->set_silent(false);  // run the players; the silent server keeps their time
    std::vector<std::shared_ptr<AudioStreamWav>> sounds;
    // One sound more than the 12 players. Each lasts 5 s and no frame is stepped, so none can end
    // by itself and free its player early.
    for (int i = 0; i < 13; ++i) {
        sounds.push_back(sound_of(5.0));
        rig.audio->register_stream("sfx", "shot" + std::to_string(i), sounds.back());
    }
    for (int i = 0; i < 13; ++i) rig.audio->play_sfx("shot" + std::to_string(i), -3.0, 0.0);
    const std::vector<AudioPlayer*>& players = rig.audio->sfx_players();
    // The thirteenth cut the first, the oldest started; the others play on.
    EXPECT_EQ(players[0]->stream(), sounds[12]);
    for (int i = 1; i < 12; ++i) {
        EXPECT_EQ(players[static_cast<size_t>(i)]->stream(), sounds[static_cast<size_t>(i)]);
        EXPECT_TRUE(players[static_cast<size_t>(i)]->is_playing());
    }
    EXPECT_TRUE(players[0]->is_playing());
    EXPECT_DOUBLE_EQ(players[0]->volume_db(), -3.0);
    // A pitch spread of 0 leaves the pitch at exactly 1; the spread of 0.05 below allows 0.95 to
    // 1.05.
    EXPECT_DOUBLE_EQ(players[0]->pitch_scale(), 1.0);
    EXPECT_EQ(players[0]->bus(), "SFX");

    // The thirteenth sound took player 0, so the next in turn is player 1, although it is still
    // playing.
    rig.audio->play_sfx("shot1", 0.0, 0.05);
    const double pitch = players[1]->pitch_scale();
    EXPECT_GE(pitch, 0.95);
    EXPECT_LE(pitch, 1.05);
}

TEST(AudioManager, MusicFadesInAndOutInDecibels) {
    AudioRig rig;
    rig.audio->set_silent(false);
    rig.audio->register_stream("music", "level1", sound_of(10.0));
    AudioPlayer* music = rig.audio->music_player();
    EXPECT_EQ(music->bus(), "Music");

    rig.audio->play_music("level1", 0.5);
    EXPECT_DOUBLE_EQ(music->volume_db(), AudioManager::FADE_FLOOR_DB);
    // 15 steps are 0.25 s, half of the fade. The tolerance of 1.5 dB leaves room for about one
    // step more or less. The 20 steps after it run past the end at step 30.
    rig.graph.step_physics(15);
    EXPECT_NEAR(music->volume_db(), -20.0, 1.5) << "linear in dB, half way";
    rig.graph.step_physics(20);
    EXPECT_DOUBLE_EQ(music->volume_db(), 0.0);

    // Restarting the fade would drop the volume back to the floor, so an unchanged 0 dB shows that
    // the request was ignored.
    rig.audio->play_music("level1", 0.5);  // the same track goes on untouched
    EXPECT_DOUBLE_EQ(music->volume_db(), 0.0);

    rig.audio->stop_music(0.5);
    // The name is cleared as soon as the stop is asked for, while the player runs on until the
    // fade has ended.
    EXPECT_EQ(rig.audio->current_music(), "");
    rig.graph.step_physics(15);
    EXPECT_TRUE(music->is_playing());
    EXPECT_NEAR(music->volume_db(), -20.0, 1.5);
    rig.graph.step_physics(20);
    EXPECT_FALSE(music->is_playing());

    rig.audio->play_music("level1", 0.0);  // no fade: full volume at once
    EXPECT_DOUBLE_EQ(music->volume_db(), 0.0);
    EXPECT_TRUE(music->is_playing());
    LogCapture quiet;
    rig.audio->play_music("no_such_track");  // a missing track stops the music at once
    EXPECT_FALSE(music->is_playing());
    // The requested name is recorded although nothing plays, so the current track tells what was
    // asked for, not what is heard.
    EXPECT_EQ(rig.audio->current_music(), "no_such_track");
}

TEST(AudioManager, TheRoomServerRelaysEveryRequestWithItsSlotTag) {
    AudioRig rig;
    LogCapture quiet;  // no sound files, and the room's exit line
    rig.go_online(2);
    auto* server = rig.net->adopt_server(std::make_unique<RecordingServer>());
    // The cast holds because the node just handed over is a RecordingServer. Net owns it, and the
    // test only borrows the pointer.
    auto* recorder = static_cast<RecordingServer*>(server);
    rig.audio->register_stream("music", "menu", sound_of(1.0));

    rig.audio->play_music("menu", 1.5);
    rig.audio->play_music("menu", 1.5);  // relayed again, though it plays already
    rig.audio->stop_music();
    rig.audio->play_sfx("");  // an empty key is not even relayed
    rig.audio->play_sfx("explosion", -4.0, 0.1);
    rig.audio->play_owned_sfx(1, "jump");
    rig.audio->play_voice("");
    rig.audio->play_voice("go");
    // Defaults are filled in before the relay: stop_music sends its fade of -1.0, and the jump
    // sends volume 0.0 and pitch spread 0.05. The effects and voice have no file here, so a
    // request is relayed whether or not the sound can be found.
    EXPECT_EQ(recorder->lines, (std::vector<std::string>{
                                   "play_music [\"menu\",1.5] tag -1",
                                   "play_music [\"menu\",1.5] tag -1",
                                   "stop_music [-1.0] tag -1",
                                   "play_sfx [\"explosion\",-4.0,0.1] tag -1",
                                   "play_sfx [\"jump\",0.0,0.05] tag 1",
                                   "play_voice [\"go\"] tag -1",
                               }));
    // The slot tag lasts only for the owned effect. If it stayed at 1, the voice cue sent after it
    // would carry slot 1 too.
    EXPECT_EQ(rig.net->audio_slot, -1);

    recorder->lines.clear();
    // The same recorder stays in place, so an empty list means that nothing was sent to it, not
    // that nobody was listening.
    rig.net->set_mode(Net::Mode::CLIENT);  // a client relays nothing
    rig.audio->play_sfx("explosion");
    EXPECT_TRUE(recorder->lines.empty());
}

TEST(AudioManager, RelayedRequestsAreReplayedOnlyThroughTheAllowList) {
    struct Case {
        const char* name;
        std::string method;
        Array args;
        bool accepted;
        const char* music_after;
    };
    // The refused requests fail in different ways: an operation not on the list, a key of the
    // wrong type, a key that is a path, and a fade that is text. An empty music key is accepted,
    // as a request to stop, and a fade left out takes its default.
    const Case cases[] = {
        {"music", "play_music", Array{"level1", 0.0}, true, "level1"},
        {"music with the default fade", "play_music", Array{"level1"}, true, "level1"},
        {"an empty music key stops it", "play_music", Array{"", 0.0}, true, ""},
        {"stop", "stop_music", Array{0.5}, true, ""},
        {"an effect", "play_sfx", Array{"explosion", -4.0, 0.1}, true, "menu"},
        {"a voice cue", "play_voice", Array{"go"}, true, "menu"},
        {"another operation", "queue_free", Array{}, false, "menu"},
        {"a key that is not text", "play_music", Array{5}, false, "menu"},
        {"a key that is a path", "play_music", Array{"../../save"}, false, "menu"},
        {"a fade that is not a number", "stop_music", Array{"soon"}, false, "menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioRig rig;
        LogCapture log;  // no sound files: the lookups warn
        // Starting from a known track shows that refused requests, effects and voice cues leave
        // the music as it was.
        rig.audio->play_music("menu");
        // Accepted means well formed, not heard: the rig has no sound files, yet the effect and
        // the voice cue return true. The log check below ties the refusal message to exactly the
        // cases that return false.
        EXPECT_EQ(rig.audio->replay_request(c.method, c.args), c.accepted);
        EXPECT_EQ(rig.audio->current_music(), c.music_after);
        EXPECT_EQ(log.contains("AudioManager: refused relayed"), !c.accepted);
    }
}

}  // namespace
}  // namespace tarvik
