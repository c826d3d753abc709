// UI themes: any text becomes a theme or is refused, and a theme answers its lookups.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/ui/theme.h"
#include "engine/ui/theme_format.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarvik::fuzz::silence_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvik;
    const auto theme =
        ThemeFormat::parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (!theme) return 0;
    (void)theme->type_chain("Button");
    (void)theme->color("font_color", "Button");
    (void)theme->stylebox("normal", "Button");
    return 0;
}
