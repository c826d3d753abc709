/*
 * Renders a track in one pass over its samples: time gives the step, bar and beat, and bass, lead,
 * kick and hat are added up from these. The lead's pattern is drawn once, before the pass, and
 * repeats in each bar, moved by that bar's root. Oscillator phases and the hat's filter carry over
 * from sample to sample, so the samples have to be made in order.
 */
#include "tools/sound/music_loop.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/rng.h"

namespace tarvik {
namespace {

constexpr int PATTERN_STEPS = 16;
constexpr int REST = -1;
// Semitones above the lead's root. The draw in render() picks indices 0 to 4, so its bounds must
// change with the size of this array.
constexpr std::array<int, 5> CHORD_TONES = {0, 3, 7, 10, 12};

double wrap(double phase) {
    return phase - std::floor(phase);
}

}  // namespace

Sound MusicLoop::render(const MusicTrack& track) {
    const double beat = 60.0 / track.tempo_bpm;
    const double sixteenth = beat / 4.0;
    const int bars = static_cast<int>(track.bar_offsets.size());
    // At 160 beats a minute a beat is 0.375 s, so four bars last 6 s, or 132300 samples.
    const int64_t n = Synth::length(beat * 4.0 * bars);

    // The draw order is part of the sound: one draw per rest, two per note, then one per sample
    // for the hat's noise, all from the same generator.
    Rng rng(track.seed);
    std::array<int, PATTERN_STEPS> pattern{};
    for (int& step : pattern) {
        step = rng.randf() < 0.25f ? REST : CHORD_TONES[static_cast<size_t>(rng.randi_range(0, 4))];
    }

    Sound out(static_cast<size_t>(n));
    double bass_phase = 0.0, lead_phase = 0.0, hat = 0.0;
    for (int64_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / Synth::RATE;
        const auto step = static_cast<int64_t>(t / sixteenth);
        // Step 37 falls in bar 37 / 16 = 2 and plays pattern step 5.
        const auto bar = static_cast<size_t>((step / PATTERN_STEPS) % bars);
        const double in_step = std::fmod(t, sixteenth) / sixteenth;
        const int chord_root = track.root_note + track.bar_offsets[bar];

        // The bass changes every two steps: steps 0 and 1 take the root, 2 and 3 the octave above.
        const int bass_note = chord_root + ((step / 2) % 2 == 1 ? 12 : 0);
        // The phase is accumulated rather than computed from t, so a change of note bends the wave
        // without a jump.
        bass_phase = wrap(bass_phase + Synth::midi(bass_note) / Synth::RATE);
        double sample = (4.0 * std::abs(bass_phase - 0.5) - 1.0) * 0.32;

        const int tone = pattern[static_cast<size_t>(step % PATTERN_STEPS)];
        if (tone != REST) {
            lead_phase = wrap(lead_phase + Synth::midi(chord_root + 24 + tone) / Synth::RATE);
            sample += (lead_phase < 0.25 ? 1.0 : -1.0) * 0.12 * (1.0 - 0.7 * in_step);
        }

        const double position = std::fmod(t, beat) / beat;
        const auto beat_index = static_cast<int64_t>(t / beat) % 4;
        if ((beat_index == 0 || beat_index == 2) && position < 0.25) {
            const double k = position / 0.25;
            // Both the phase and the level reach zero at k = 1, so the kick ends without a step.
            sample += std::sin(2.0 * std::numbers::pi * 55.0 * (1.0 - k) * position * beat) * 0.45 *
                      (1.0 - k);
        }

        hat += (rng.randf_range(-1.0f, 1.0f) - hat) * 0.8;
        if (step % 2 == 1 && in_step < 0.3) sample += hat * 0.08 * (1.0 - in_step / 0.3);

        // The voices' peaks add up to at most 0.32 + 0.12 + 0.45 + 0.08 = 0.97, so the clamp takes
        // effect only if a level is raised.
        out[static_cast<size_t>(i)] = static_cast<float>(std::clamp(sample, -1.0, 1.0));
    }

    // The bass and lead ring through the end of bar four, so the seam is faded rather than cut.
    const auto seam = std::min<size_t>(static_cast<size_t>(Synth::length(SEAM)), out.size() / 2);
    for (size_t i = 0; i < seam; ++i) {
        const auto ramp = static_cast<float>(static_cast<double>(i) / static_cast<double>(seam));
        out[i] *= ramp;
        out[out.size() - 1 - i] *= ramp;
    }
    return out;
}

}  // namespace tarvik
