// Data records (weapons, vehicles, levels): any text becomes a record or is refused.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/variant_json.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/record_reader.h"
#include "fuzz_support.h"
#include "game/register_game_classes.h"

// Parses each input as JSON and hands only what parses to RecordReader, whose result is dropped,
// so a run fails only by crashing or hanging. Class registration happens once, before the first
// input, and serves all runs.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarvik::fuzz::silence_log();
    tarvik::register_engine_classes();
    tarvik::register_game_classes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvik;
    Variant parsed;
    if (!parse_json(std::string_view(reinterpret_cast<const char*>(data), size), parsed, nullptr)) {
        return 0;
    }
    RecordReader::read(parsed, "resources/fuzz");
    return 0;
}
