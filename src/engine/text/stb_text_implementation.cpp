// The one translation unit that compiles stb_rect_pack and stb_truetype (header-only libraries
// from the system's libstb-dev). Nothing else in the program may define these two macros.
// The packer is included first so that the font rasteriser uses it instead of its own.
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
