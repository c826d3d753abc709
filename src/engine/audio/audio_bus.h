// AudioBus: one mix bus of the audio server. A player's gain is its own volume times the gain
// of its bus and of every bus that bus sends to, up to "Master"; a muted bus silences them all.
#pragma once

#include <string>

namespace tarvik {

struct AudioBus {
    std::string name;
    double volume_db = 0.0;
    bool mute = false;
    /// Index of the bus this one feeds into; -1 for Master.
    int send = -1;
};

}  // namespace tarvik
