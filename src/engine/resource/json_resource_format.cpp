/*
 * Reads and parses a JSON file, then hands the data to RecordReader or SceneAsset according to its
 * shape.
 */
#include "engine/resource/json_resource_format.h"

#include "engine/core/log.h"
#include "engine/core/variant_json.h"
#include "engine/resource/record_reader.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"

namespace tarvik {

std::shared_ptr<Resource> JsonResourceFormat::load(const std::string& path,
                                                   const std::filesystem::path& file) {
    std::string text;
    if (!ResourceLoader::read_file(file, text, "ResourceLoader")) return nullptr;
    Variant data;
    std::string error;
    if (!parse_json(text, data, &error)) {
        Log::error("ResourceLoader: %s: malformed JSON (%s)", path.c_str(), error.c_str());
        return nullptr;
    }
    // This test comes first, so a file with both a "type" and "nodes" is read as a record. No
    // embedded resources are passed on, so an "$embedded" tag in a record file cannot be resolved.
    if (data.is(VariantType::DICTIONARY) && data.as_dictionary().has("type")) {
        return RecordReader::read(data, "RecordReader: " + path);
    }
    if (SceneAsset::looks_like_scene(data)) return SceneAsset::from_data(data, path);
    Log::error("ResourceLoader: %s is neither a data record (\"type\") nor a scene (\"nodes\")",
               path.c_str());
    return nullptr;
}

}  // namespace tarvik
