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
