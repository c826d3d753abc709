// The one translation unit that compiles stb_vorbis, the ogg decoder of the system's libstb-dev
// (its header carries the implementation unless STB_VORBIS_HEADER_ONLY is defined, which
// ogg_vorbis.h does for every other includer).
#define TARVIK_STB_VORBIS_IMPLEMENTATION
#include "engine/audio/ogg_vorbis.h"
