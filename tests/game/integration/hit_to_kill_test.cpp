// One shot's road through the shared services, headless: a player-side hitbox hits an enemy's
// hurtbox until its health runs out, the kill and the score reach the Events bus in order and
// the shooter's slot, the death sound plays through the SFX bus into OpenAL Soft's wave file
// writer at the option's volume, and a hit-stop slows time until its real-time end.
//
// The enemy here is a stand-in doing what the enemy base does with its components. The effects
// director answers the score with a popup from the pools, and a damaging blast from the pools
// hurts the next enemy and brings its muted visual double.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../../support/wave_writer_device.h"
#include "../support/service_rig.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/wav_decoder.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/register_engine_classes.h"
#include "engine/render/transformable.h"
#include "engine/resource/resource_loader.h"
#include "game/components/health_component.h"
#include "game/components/hitbox_component.h"
#include "game/components/hurtbox_component.h"
#include "game/core/layers.h"
#include "game/fx/explosion.h"
#include "game/fx/fx.h"
#include "game/fx/fx_director.h"
#include "game/fx/score_popup.h"
#include "game/services/audio_manager.h"
#include "game/services/game_feel.h"
#include "game/services/pools.h"

namespace tarvik {
namespace {

using testing::ServiceRig;

constexpr int RATE = 44100;

std::string le(uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

/// A full-scale 440 Hz mono sine of `seconds` as a 16-bit WAV file; its RMS goes to `rms`.
std::string sine_wav(double seconds, double& rms) {
    const int frames = static_cast<int>(seconds * RATE);
    std::string data;
    double sum = 0.0;
    for (int i = 0; i < frames; ++i) {
        const auto v =
            static_cast<int16_t>(std::lround(32767.0 * std::sin(2.0 * M_PI * 440.0 * i / RATE)));
        sum += static_cast<double>(v) * v;
        data += le(static_cast<uint16_t>(v), 2);
    }
    rms = std::sqrt(sum / frames);
    const std::string fmt =
        le(1, 2) + le(1, 2) + le(RATE, 4) + le(RATE * 2, 4) + le(2, 2) + le(16, 2);
    const std::string body =
        "WAVEfmt " + le(16, 4) + fmt + "data" + le(static_cast<uint32_t>(data.size()), 4) + data;
    return "RIFF" + le(static_cast<uint32_t>(body.size()), 4) + body;
}

/// The shared wave-writer fixture, opened at once (before the audio service starts, as the
/// game opens it), measuring what sounded.
class WaveWriterDevice : public testing::WaveWriterDevice {
public:
    WaveWriterDevice() : testing::WaveWriterDevice("tarvik_game_wave") {
        opened = AudioDevice::instance().open();
    }

    /// Closes the device (which finishes the file) and reads back the left channel's RMS over
    /// the frames that sound; false when nothing usable was written.
    bool sounding_rms(double& rms) {
        PcmSound mix;
        if (!recording(mix) || mix.channels != 2) return false;
        size_t first = 0, end = 0;
        for (size_t i = 0; i < static_cast<size_t>(mix.frame_count()); ++i) {
            if (std::abs(mix.samples[2 * i]) <= 327) continue;
            if (end == 0) first = i;
            end = i + 1;
        }
        if (end == 0) return false;
        double sum = 0.0;
        for (size_t i = first; i < end; ++i) sum += double(mix.samples[2 * i]) * mix.samples[2 * i];
        rms = std::sqrt(sum / static_cast<double>(end - first));
        return true;
    }

    bool opened = false;
};

// A soldier as the enemy base wires it: its hurtbox forwards to its health, every damage is
// reported, and its death reports the kill, credits the points to the killer's slot and plays
// its death sound.
struct Soldier {
    static constexpr int POINTS = 100;

    Soldier(ServiceRig& rig, AudioManager& audio) {
        body = rig.graph.root()->add_child(std::make_unique<Transformable>());
        body->set_name("Soldier");
        body->set_position({100.0f, 0.0f});
        health = body->add_child(std::make_unique<HealthComponent>());
        health->set_name("HealthComponent");
        health->max_health = 2;
        health->reset();
        hurtbox = body->add_child(std::make_unique<HurtboxComponent>());
        hurtbox->set_name("Hurtbox");
        hurtbox->add_new_child<Collider>(ShapeDef::rectangle({12.0f, 24.0f}));
        hurtbox->set_collision_layer(Layers::ENEMY_HURTBOX);
        hurtbox->set_health_component(health);
        Events& events = *rig.events;
        GameState& state = *rig.state;
        health->damaged.connect([this, &events](const HitRef& hit) {
            events.enemy_hit.emit(body, static_cast<int>(hit->type));
        });
        health->died.connect([this, &events, &state, &audio](const HitRef& hit) {
            events.enemy_killed.emit(body, "soldier", static_cast<int>(hit->type), POINTS);
            state.add_score(POINTS, body->global_position(), hit->owner_slot);
            audio.play_sfx("explosion", 0.0, 0.0);
        });
    }
    Transformable* body = nullptr;
    HealthComponent* health = nullptr;
    HurtboxComponent* hurtbox = nullptr;
};

struct Rig : ServiceRig {
    Rig() {
        register_engine_classes();
        graph.set_clock([this] { return now_usec; });
        const std::filesystem::path game_data = ResourceLoader::data_root();
        data_root = user.path() + "/data";
        std::filesystem::create_directories(data_root + "/scenes");
        std::filesystem::copy(game_data / "scenes/fx", data_root + "/scenes/fx",
                              std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(data_root + "/assets/audio/sfx");
        std::ofstream(data_root + "/assets/audio/sfx/explosion.wav", std::ios::binary)
            << sine_wav(0.25, input_rms);
        ResourceLoader::set_data_root(data_root);
        save->set_option("sfx_volume", 0.5, false);
        audio = graph.root()->add_child(std::make_unique<AudioManager>());
        feel = graph.root()->add_child(std::make_unique<GameFeel>());
        pools = graph.root()->add_child(std::make_unique<Pools>());
        audio->start(CommandLine());
        feel->start(CommandLine());
        pools->start(CommandLine());
        director = graph.root()->add_child(std::make_unique<FxDirector>());
    }
    template <class T>
    std::vector<T*> active() const {
        std::vector<T*> out;
        for (const auto& child : pools->children()) {
            auto* node = dynamic_cast<T*>(child.get());
            if (node != nullptr && Pools::is_active(node)) out.push_back(node);
        }
        return out;
    }
    ~Rig() { ResourceLoader::reset_data_root(); }

    uint64_t now_usec = 1'000'000;
    std::string data_root;
    double input_rms = 0.0;
    AudioManager* audio = nullptr;
    GameFeel* feel = nullptr;
    Pools* pools = nullptr;
    FxDirector* director = nullptr;
};

TEST(HitToKill, AShotKillsAnEnemyAndEveryServiceAnswersInOrder) {
    WaveWriterDevice device;  // before the audio service starts, as the game opens it
    Rig rig;
    Soldier soldier(rig, *rig.audio);
    rig.log->clear();

    auto bullet = std::make_unique<HitboxComponent>();
    bullet->set_name("Bullet");
    bullet->add_new_child<Collider>(ShapeDef::rectangle({6.0f, 6.0f}));
    bullet->set_collision_layer(Layers::PLAYER_PROJECTILE);
    bullet->set_collision_mask(Layers::PLAYER_ATTACK_TARGETS);
    bullet->team = Damage::Team::PLAYER;
    bullet->owner_slot = 0;
    bullet->hit_interval = 0.105;  // a flame-like hitbox: hits again while it stays inside
    bullet->set_position({96.0f, 0.0f});
    rig.graph.root()->add_child(std::move(bullet));

    int steps = 0;
    while (!soldier.health->is_dead() && steps < 60) {
        rig.graph.step_physics(1);
        ++steps;
    }
    ASSERT_TRUE(soldier.health->is_dead());
    const std::string who = Variant(static_cast<const Object*>(soldier.body)).to_string();
    EXPECT_EQ(steps, 8) << "an entry hit, then one re-hit 0.105 s later";
    EXPECT_EQ(rig.log->lines, (std::vector<std::string>{
                                  "enemy_hit(" + who + ", 0)",
                                  "enemy_hit(" + who + ", 0)",
                                  "enemy_killed(" + who + ", soldier, 0, 100)",
                                  "score_added(0, 100, (100, 0))",
                                  "score_changed(0, 100)",
                                  "team_score_changed(100)",
                              }));
    EXPECT_EQ(rig.state->players[0].score, 100);
    EXPECT_EQ(rig.state->enemies_killed, 1);

    // The director's popup for the score comes from the pools, above the kill.
    rig.graph.step_physics(1);
    const auto popups = rig.active<ScorePopup>();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0]->text(), "+100");

    // A player's grenade blast from the pools hurts a second soldier once, and the director
    // answers its explosion event with a muted visual double.
    Soldier second(rig, *rig.audio);
    second.body->set_position({300.0f, 0.0f});
    rig.graph.step_physics(1);
    Explosion* grenade =
        Fx(rig.graph.root()).explosion({300.0f, 0.0f}, Fx::Size::MEDIUM, 1, Damage::Team::PLAYER);
    ASSERT_NE(grenade, nullptr);
    rig.graph.step_physics(2);
    EXPECT_EQ(second.health->current(), 1);
    int muted = 0;
    for (Explosion* blast : rig.active<Explosion>()) muted += blast->feedback_muted ? 1 : 0;
    EXPECT_EQ(muted, 1);

    // A big blast asks for a hit-stop; game time crawls until its end on the real-time clock.
    rig.events->hit_stop.emit(0.1f);
    EXPECT_DOUBLE_EQ(rig.graph.time_scale(), 0.05);
    rig.now_usec += 99'000;
    rig.graph.step_physics(1);
    EXPECT_DOUBLE_EQ(rig.graph.time_scale(), 0.05);
    rig.now_usec += 1'000;
    rig.graph.step_physics(1);
    EXPECT_DOUBLE_EQ(rig.graph.time_scale(), 1.0);

    if (!device.opened) GTEST_SKIP() << "OpenAL Soft cannot open even its wave file writer";
    ASSERT_FALSE(rig.audio->is_silent());
    AudioPlayer* player = rig.audio->sfx_players()[0];
    EXPECT_TRUE(player->is_playing());
    // The writer mixes on OpenAL's own thread at the pace of real time, so the sound is waited
    // for rather than stepped; the bound only stops a hang.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (player->is_playing() && std::chrono::steady_clock::now() < give_up) {
        rig.graph.step_physics(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    double recorded_rms = 0.0;
    ASSERT_TRUE(device.sounding_rms(recorded_rms)) << "the wave writer recorded no sound";
    // sfx_volume 0.5 on the SFX bus is -6.02 dB.
    EXPECT_NEAR(20.0 * std::log10(recorded_rms / rig.input_rms), -6.02, 0.3);
}

}  // namespace
}  // namespace tarvik
