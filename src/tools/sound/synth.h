// Synth: the building blocks of the placeholder sounds. A sound is a run of float samples at
// RATE, nominally -1..1; sums may leave that range until the WAV writer clamps them. Every
// block is a pure function of its arguments (noise draws from a generator seeded by its own
// length), so a recipe always gives the same samples.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tarvik {

using Sound = std::vector<float>;

class Synth {
public:
    /// Samples per second of the synthesis and of every file written.
    static constexpr int RATE = 22050;
    /// Seconds of every tone's linear attack.
    static constexpr double ATTACK = 0.004;

    /// Sample count of `duration` seconds, truncated; 0 for a duration of 0 or less.
    static int64_t length(double duration);

    /// A pulse wave gliding exponentially from f0 to f1 Hz: +1 while the phase is below `duty`,
    /// else -1, times `volume`, a 4 ms attack and a linear fade over the whole tone.
    static Sound tone(double f0, double f1, double duration, double duty, double volume);
    /// White noise smoothed by `smooth` (0..1, lower is darker), fading as (1 - t)^2; the
    /// generator is seeded with the sample count, so equal lengths draw the same sequence.
    static Sound noise(double duration, double volume, double smooth);
    /// The sample-wise sum; as long as the longest part.
    static Sound mix(std::initializer_list<Sound> parts);
    /// The parts one after the other.
    static Sound concat(std::initializer_list<Sound> parts);
    /// `duration` seconds of zero samples: a gap between the parts of a concat.
    static Sound silence(double duration);
    /// `sound` played backwards: a fading tone or noise becomes a swell, for sounds that warn
    /// before something lands.
    static Sound reverse(Sound sound);
    /// `count` copies of `unit`, each followed by `gap` seconds of silence but the last.
    static Sound train(const Sound& unit, int count, double gap);
    /// A copy of `sound` scaled by `gain`.
    static Sound gain(Sound sound, double gain);
    /// The frequency of a MIDI note in Hz (69 is 440 Hz).
    static double midi(double note);
    /// One square tone per note, `step` seconds each except the last, which lasts `last`.
    static Sound jingle(std::initializer_list<int> notes, double step, double last);
    /// The two falling buzzes of the "GO" cue.
    static Sound voice_go();
};

}  // namespace tarvik
