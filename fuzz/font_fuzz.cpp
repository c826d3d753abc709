// TrueType fonts: any bytes load as a font or are refused, and a loaded font measures and
// rasterises text (with kerning and outlines) without fault.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/text/font.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarvik::fuzz::silence_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvik;
    Font font;
    if (!font.load_from_memory(std::vector<uint8_t>(data, data + size), "fuzz.ttf")) return 0;
    (void)font.string_size("AVa Wo\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 16);
    (void)font.kerning(U'A', U'V', 16);
    for (char32_t cp : {U'A', U'g', U'\u00E9', U'\uFFFD', U'\U0001F600'}) {
        (void)font.glyph(font.glyph_index(cp), 16, 0);
        (void)font.glyph(font.glyph_index(cp), 11, 1);
    }
    return 0;
}
