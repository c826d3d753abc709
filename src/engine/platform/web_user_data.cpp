// The web build's user folder: an IDBFS mount (made by the page's start-up script before
// main runs, web/tarvik_pre.js) whose files live in memory until copied to IndexedDB.
#include <emscripten.h>

#include "engine/platform/platform.h"

namespace tarvik {

void Platform::user_data_written() {
    // One copy at a time: a save made while one is under way is copied once it ends.
    // No strict comparisons in the script: the formatter would split "===".
    EM_ASM({
        if (Module.tarvikSyncUserData) Module.tarvikSyncUserData();
    });
}

}  // namespace tarvik
