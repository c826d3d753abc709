// The declarations of stb_vorbis with the settings all its users share. Include this rather
// than <stb/stb_vorbis.h>, which also carries the decoder's implementation: only
// stb_vorbis_implementation.cpp compiles that. Streams are decoded from memory, so the stdio
// and push interfaces are left out.
#pragma once

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#ifndef TARVIK_STB_VORBIS_IMPLEMENTATION
#define STB_VORBIS_HEADER_ONLY
#endif
#include <stb/stb_vorbis.h>

namespace tarvik {

/// Most submaps a mapping may hold in the decoder: its tables have room for 15, while the
/// format's 4-bit field allows 16.
inline constexpr int STB_VORBIS_MAX_SUBMAPS = 15;

/// False when an opened decoder's setup is one the decoder cannot hold: a mapping with a 16th
/// submap, whose floor index the decoder stored over the first submap's residue index.
bool vorbis_setup_fits(const stb_vorbis* decoder);

}  // namespace tarvik
