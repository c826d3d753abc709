/*
 * Generates tones and noise sample by sample and combines finished sounds by adding, joining,
 * reversing or repeating them. Durations become sample counts through length(), so parts built
 * from equal durations line up exactly. The combining functions apply no limit to the level, which
 * leaves sums free to pass 1.
 */
#include "tools/sound/synth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/rng.h"

namespace tarvik {

// 0.09 s is 1984.5 samples and gives 1984. Each part is truncated by itself, so a chain of parts
// may be a few samples shorter than its summed duration.
int64_t Synth::length(double duration) {
    return duration > 0.0 ? static_cast<int64_t>(duration * RATE) : 0;
}

Sound Synth::tone(double f0, double f1, double duration, double duty, double volume) {
    const int64_t n = length(duration);
    Sound out(static_cast<size_t>(n));
    double phase = 0.0;
    for (int64_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n);
        // f0 and f1 must both be above zero because of the ratio. A glide from 400 to 800 Hz
        // passes 566 Hz halfway, not 600, so it climbs evenly to the ear.
        const double frequency = f0 * std::pow(f1 / f0, t);
        const double value = phase < duty ? 1.0 : -1.0;
        const double envelope = std::min(static_cast<double>(i) / (ATTACK * RATE), 1.0) * (1.0 - t);
        out[static_cast<size_t>(i)] = static_cast<float>(value * volume * envelope);
        // The phase adds up the changing frequency; frequency times elapsed time would give the
        // wrong pitch during a glide.
        phase += frequency / RATE;
        phase -= std::floor(phase);
    }
    return out;
}

Sound Synth::noise(double duration, double volume, double smooth) {
    const int64_t n = length(duration);
    Sound out(static_cast<size_t>(n));
    Rng rng(static_cast<uint64_t>(n));
    // Smoothing lowers the level, and this gain makes up for it: 0.4 gives 2.5. It stops at 5, so
    // values below 0.2 get quieter as they get darker.
    const double makeup = 1.0 / std::max(smooth, 0.2);
    double y = 0.0;
    for (int64_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(n);
        const double r = rng.randf_range(-1.0f, 1.0f);
        y += (r - y) * smooth;
        out[static_cast<size_t>(i)] =
            static_cast<float>(y * volume * (1.0 - t) * (1.0 - t) * makeup);
    }
    return out;
}

Sound Synth::mix(std::initializer_list<Sound> parts) {
    size_t n = 0;
    for (const Sound& part : parts) n = std::max(n, part.size());
    Sound out(n, 0.0f);
    for (const Sound& part : parts) {
        for (size_t i = 0; i < part.size(); ++i) out[i] += part[i];
    }
    return out;
}

Sound Synth::concat(std::initializer_list<Sound> parts) {
    Sound out;
    for (const Sound& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

Sound Synth::silence(double duration) {
    return Sound(static_cast<size_t>(length(duration)), 0.0f);
}

Sound Synth::reverse(Sound sound) {
    std::reverse(sound.begin(), sound.end());
    return sound;
}

Sound Synth::train(const Sound& unit, int count, double gap) {
    Sound out;
    for (int i = 0; i < count; ++i) {
        // The gap goes before each copy except the first, so the train ends with the unit's last
        // sample. A count of 0 gives an empty sound.
        if (i > 0) out.resize(out.size() + static_cast<size_t>(length(gap)), 0.0f);
        out.insert(out.end(), unit.begin(), unit.end());
    }
    return out;
}

Sound Synth::gain(Sound sound, double gain) {
    for (float& sample : sound) sample = static_cast<float>(sample * gain);
    return sound;
}

double Synth::midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

Sound Synth::jingle(std::initializer_list<int> notes, double step, double last) {
    Sound out;
    size_t index = 0;
    for (const int note : notes) {
        // The index is raised before the comparison, so a single note counts as the last and lasts
        // `last` seconds.
        const double duration = ++index == notes.size() ? last : step;
        const Sound part = tone(midi(note), midi(note), duration, 0.5, 0.35);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

Sound Synth::voice_go() {
    return mix({tone(140, 110, 0.35, 0.3, 0.5), tone(560, 420, 0.35, 0.15, 0.2)});
}

}  // namespace tarvik
