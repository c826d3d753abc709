// Scene files: any text is read into a scene asset or refused with an error line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/variant_json.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/scene_asset.h"
#include "engine/resource/scene_data_reader.h"
#include "fuzz_support.h"
#include "game/register_game_classes.h"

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
    SceneAsset asset;
    SceneDataReader::read(parsed, "scenes/fuzz", asset);
    return 0;
}
