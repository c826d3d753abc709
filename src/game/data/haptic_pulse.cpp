/*
 * Registers the pulse's four fields as properties and builds pulses in code.
 */
#include "game/data/haptic_pulse.h"

namespace tarvik {

void HapticPulse::bind(ClassBuilder<HapticPulse>& b) {
    b.property("duration_ms", &HapticPulse::duration_ms)
        .property("amplitude", &HapticPulse::amplitude)
        .property("repeats", &HapticPulse::repeats)
        .property("interval", &HapticPulse::interval);
}

std::shared_ptr<HapticPulse> HapticPulse::make(int ms, double amp, int extra, double gap) {
    // Arguments are stored as given, without clamping. With extra 2 and gap 0.1 the vibrations
    // start at 0, 0.1 and 0.2 s.
    auto pulse = std::make_shared<HapticPulse>();
    pulse->duration_ms = ms;
    pulse->amplitude = amp;
    pulse->repeats = extra;
    pulse->interval = gap;
    return pulse;
}

}  // namespace tarvik
