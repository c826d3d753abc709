// JSON text into values (scenes, records, saves, tools): any text parses or is refused, and a
// parsed value is written in a form that reads back to the same value.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/variant_json.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarvik::fuzz::silence_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvik;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Variant value;
    std::string error;
    if (!parse_json(text, value, &error)) return 0;
    for (const char* indent : {"", "\t"}) {
        const std::string written = to_json(value, JsonStyle{indent, false});
        Variant back;
        fuzz::require(parse_json(written, back, &error), "written JSON does not parse");
        fuzz::require(back == value, "written JSON reads back differently");
    }
    return 0;
}
