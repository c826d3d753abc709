// What the browser build knows of the page that hosts it.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "engine/platform/platform.h"

namespace tarvik {

namespace {

// clang-format off
EM_JS(char*, tarvik_page_origin, (), {
    return stringToNewUTF8(globalThis.location ? globalThis.location.origin : "");
});
// clang-format on

}  // namespace

std::string Platform::page_origin() {
    char* origin = tarvik_page_origin();
    std::string result = origin != nullptr ? origin : "";
    std::free(origin);
    // Pages opened from a file have the origin "null": no gateway there.
    return result == "null" ? std::string() : result;
}

}  // namespace tarvik
