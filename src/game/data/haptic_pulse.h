// HapticPulse: one vibration pattern of the haptic profile: a vibration of a duration at an
// amplitude, repeated a few times at an interval. A packaged data record.
#pragma once

#include <memory>

#include "engine/resource/resource.h"

namespace tarvik {

class HapticPulse : public Resource {
    TARVIK_CLASS(HapticPulse, Resource)

public:
    static constexpr int MAX_DURATION_MS = 2000;
    /// Extra vibrations beyond this are dropped, so a record cannot start timers without end.
    static constexpr int MAX_REPEATS = 32;

    HapticPulse() = default;
    static void bind(ClassBuilder<HapticPulse>& b);

    /// A new pulse: `ms` long at amplitude `amp`, then `extra` more every `gap` seconds.
    static std::shared_ptr<HapticPulse> make(int ms, double amp, int extra = 0, double gap = 0.1);

    /// Length of one vibration, 1 .. MAX_DURATION_MS.
    int duration_ms = 30;
    /// Strength before the intensity scaling, 0 .. 1.
    double amplitude = 0.5;
    /// Extra vibrations after the first.
    int repeats = 0;
    /// Seconds between the starts of consecutive vibrations.
    double interval = 0.1;
};

}  // namespace tarvik
