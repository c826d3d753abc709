// Whether this program is the dedicated room server: the room server's variant of this module is
// compiled with TARVIK_DEDICATED_SERVER, every other build without it.
#include "engine/platform/platform.h"

namespace tarvik {

bool Platform::is_dedicated_server() {
#ifdef TARVIK_DEDICATED_SERVER
    return true;
#else
    return false;
#endif
}

}  // namespace tarvik
