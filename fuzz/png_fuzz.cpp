// PNG pictures: any bytes decode to an image or are refused.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/render/image.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarvik::fuzz::silence_log();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvik;
    Image image;
    std::string error;
    image.load_png_from_memory(std::span<const uint8_t>(data, size), &error);
    return 0;
}
