// The one translation unit that compiles stb_vorbis, the ogg decoder of the system's libstb-dev
// (its header carries the implementation unless STB_VORBIS_HEADER_ONLY is defined, which
// ogg_vorbis.h does for every other includer).
//
// What the decoder includes comes first, so that the one macro below reaches only its own code.
#include <alloca.h>
#include <assert.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>

namespace {

// A codebook's lookup table size is found by raising a value count to the codebook's
// dimension and casting the power to int; a codebook of many dimensions and few entries makes
// the power far larger than any int, and that cast undefined. Clamped to the int range the
// comparisons it feeds come out the same (such a power exceeds every entry count either way).
double tarvik_vorbis_pow(double base, double exponent) {
    return std::min(pow(base, exponent), static_cast<double>(INT_MAX));
}

}  // namespace

#define pow tarvik_vorbis_pow
#define TARVIK_STB_VORBIS_IMPLEMENTATION
#include "engine/audio/ogg_vorbis.h"
#undef pow

namespace tarvik {

// Only here are the decoder's tables visible. A setup that declares 16 submaps makes the
// decoder write the 16th floor index into the first submap's residue slot and the 16th residue
// index into the struct's padding, both inside the mapping; what would hurt is decoding with
// that overwritten residue index, so such a stream is refused right after it opens, and every
// submap's indices are checked against the tables they index.
bool vorbis_setup_fits(const stb_vorbis* decoder) {
    for (int i = 0; i < decoder->mapping_count; ++i) {
        const Mapping& m = decoder->mapping[i];
        if (m.submaps > STB_VORBIS_MAX_SUBMAPS) return false;
        for (int j = 0; j < m.submaps; ++j) {
            if (m.submap_floor[j] >= decoder->floor_count) return false;
            if (m.submap_residue[j] >= decoder->residue_count) return false;
        }
    }
    return true;
}

}  // namespace tarvik
