// Decibel conversions shared by the buses and the players: 0 dB is unity gain, every -6.02 dB
// halves the amplitude.
#pragma once

#include <cmath>
#include <limits>

namespace tarvik {

/// Linear amplitude factor of a volume in decibels; -inf dB gives 0.
inline double db_to_linear(double db) {
    return std::pow(10.0, db / 20.0);
}

/// Volume in decibels of a linear amplitude factor; 0 or less gives -inf dB.
inline double linear_to_db(double linear) {
    if (!(linear > 0.0)) return -std::numeric_limits<double>::infinity();
    return 20.0 * std::log10(linear);
}

}  // namespace tarvik
