// The sandbox played through OpenAL Soft's wave writer, paced to real time as the writer mixes:
// the soldier fires a shot, then throws a grenade, and the recorded mix holds the shot and the
// blast where the game played them, with silence before.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include "../../support/wave_writer_device.h"
#include "../level/sandbox_rig.h"
#include "engine/audio/audio_device.h"
#include "engine/input/input.h"
#include "game/player/player.h"
#include "game/services/audio_manager.h"

namespace tarvik {
namespace {

using Clock = std::chrono::steady_clock;
using testing::SandboxRig;

constexpr double MIX_RATE = 44100.0;
/// Seconds within which a played sound must start in the mix: the writer renders in periods
/// of a few milliseconds, and the game's step lands up to a frame late.
constexpr double ONSET_TOLERANCE = 0.15;
/// Seconds of the RMS windows the mix is measured in.
constexpr double WINDOW = 0.02;
/// A window louder than this (of 32767) sounds: far above dither, far below any effect.
constexpr double SOUNDING_RMS = 300.0;

/// The left channel's RMS over the window that starts at `seconds` (0 past the end).
double rms_at(const PcmSound& mix, double seconds) {
    const auto first = static_cast<int64_t>(seconds * MIX_RATE);
    const auto count = static_cast<int64_t>(WINDOW * MIX_RATE);
    if (first < 0 || first + count > mix.frame_count()) return 0.0;
    double sum = 0.0;
    for (int64_t i = first; i < first + count; ++i) {
        const double v = mix.samples[static_cast<size_t>(2 * i)];
        sum += v * v;
    }
    return std::sqrt(sum / static_cast<double>(count));
}

/// The first sounding window at or after `from` seconds, searched up to `to`.
std::optional<double> onset(const PcmSound& mix, double from, double to) {
    for (double t = from; t < to; t += WINDOW / 2) {
        if (rms_at(mix, t) > SOUNDING_RMS) return t;
    }
    return std::nullopt;
}

bool quiet(const PcmSound& mix, double from, double to) {
    for (double t = from; t + WINDOW <= to; t += WINDOW / 2) {
        if (rms_at(mix, t) > SOUNDING_RMS) return false;
    }
    return true;
}

struct SandboxSound : ::testing::Test {
    SandboxSound() : device("tarvik_game_wave") {
        opened = AudioDevice::instance().open();  // before the audio service starts
        start = Clock::now();
    }

    /// Seconds of the recording at this moment.
    double now() const { return std::chrono::duration<double>(Clock::now() - start).count(); }

    /// Runs the game for `seconds` at the pace of real time, one physics step per 1/60 s.
    void play_for(SandboxRig& rig, double seconds) {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        auto next = Clock::now();
        while (Clock::now() < until) {
            rig.graph.step_physics(1);
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
    }

    testing::WaveWriterDevice device;
    bool opened = false;
    std::optional<double> shot, blast;  ///< seconds of the recording when each was played
    Clock::time_point start;
};

TEST_F(SandboxSound, TheMixHoldsTheShotAndTheBlastWhenTheyWerePlayed) {
    if (!opened) GTEST_SKIP() << "OpenAL Soft cannot open even its wave file writer";
    SandboxRig rig;
    ASSERT_NE(rig.sandbox, nullptr);
    Player* player = rig.sandbox->player();
    ASSERT_NE(player, nullptr);
    AudioManager* audio = Services::of(rig.graph).audio_manager();
    ASSERT_NE(audio, nullptr);
    ASSERT_FALSE(audio->is_silent());

    Events& events = *Services::of(rig.graph).events();
    events.weapon_fired.connect([&](int, WeaponData*, Vector2, int) { shot = shot ? shot : now(); },
                                player);
    events.explosion.connect([&](Vector2, float, int) { blast = blast ? blast : now(); }, player);

    rig.graph.step_physics(30);  // everything settles
    player->set_global_position({300.0f, 224.0f});
    play_for(rig, 0.8);

    Input::of(rig.graph).action_press("fire");
    rig.graph.step_physics(1);
    Input::of(rig.graph).action_release("fire");
    play_for(rig, 1.0);
    ASSERT_TRUE(shot.has_value()) << "the pistol did not fire";

    Input::of(rig.graph).action_press("grenade");
    rig.graph.step_physics(2);
    Input::of(rig.graph).action_release("grenade");
    for (int i = 0; i < 8 && !blast; ++i) play_for(rig, 0.5);
    ASSERT_TRUE(blast.has_value()) << "the grenade did not explode";
    play_for(rig, 1.2);

    PcmSound mix;
    ASSERT_TRUE(device.recording(mix)) << "the wave writer wrote no usable file";
    ASSERT_EQ(mix.channels, 2);
    ASSERT_GT(static_cast<double>(mix.frame_count()) / MIX_RATE, *blast + 0.6);

    // Nothing plays while the soldier stands still, so the shot is what breaks the silence.
    EXPECT_TRUE(quiet(mix, *shot - 0.5, *shot - 0.05)) << "the mix sounds before the shot";
    const std::optional<double> shot_onset = onset(mix, *shot - 0.05, *shot + 0.5);
    ASSERT_TRUE(shot_onset.has_value()) << "the shot at " << *shot << " s is not in the mix";
    EXPECT_LT(std::abs(*shot_onset - *shot), ONSET_TOLERANCE) << "played at " << *shot;

    // The blast is long and loud: a quarter second after it was played it still sounds in
    // every window, which neither a shot nor a bounce does.
    const std::optional<double> blast_onset = onset(mix, *blast - 0.05, *blast + 0.5);
    ASSERT_TRUE(blast_onset.has_value()) << "the blast at " << *blast << " s is not in the mix";
    EXPECT_LT(std::abs(*blast_onset - *blast), ONSET_TOLERANCE) << "played at " << *blast;
    for (double t = *blast + ONSET_TOLERANCE; t < *blast + 0.4; t += WINDOW) {
        EXPECT_GT(rms_at(mix, t), SOUNDING_RMS) << "the blast fell silent at " << t << " s";
    }
}

}  // namespace
}  // namespace tarvik
