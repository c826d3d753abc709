/*
 * Loads enemy records behind a check that decodes each known field of the JSON file before the
 * real loader is used. load() asks _load_checked(), which takes a cached record or runs fault()
 * and loads only when that returns an empty string. If this yields nothing, load() tries once more
 * with the fallback kind's path.
 */
#include "game/enemies/enemy_records.h"

#include "engine/core/log.h"
#include "engine/core/variant_json.h"
#include "engine/object/class_db.h"
#include "engine/resource/property_decoder.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/resource_path.h"
#include "game/enemies/enemy_data.h"

namespace tarvik {

namespace {

constexpr const char* TYPE_KEY = "type";

}  // namespace

std::string EnemyRecords::path_of(std::string_view id) {
    return std::string(FOLDER) + "/" + std::string(id);
}

std::string EnemyRecords::fault(std::string_view path) {
    if (!ResourcePath::is_valid(path)) return "not a resource path";
    const std::filesystem::path file = ResourceLoader::find_file(path, {".json"});
    if (file.empty()) return "no record file";
    std::string text;
    if (!ResourceLoader::read_file(file, text, "EnemyRecords")) return "unreadable";
    Variant data;
    // Shared by the JSON parser and the field decoder below; each writes its reason here for the
    // returned message.
    std::string error;
    if (!parse_json(text, data, &error)) return "malformed JSON (" + error + ")";
    if (!data.is(VariantType::DICTIONARY)) return "not a JSON object";
    const Dictionary& fields = data.as_dictionary();
    const Variant& type = fields.get(TYPE_KEY);
    // The class named by "type" must be EnemyData or derive from it, since its property list
    // decides how the fields are decoded.
    const ClassInfo* info =
        type.is(VariantType::STRING) ? ClassDB::find(type.as_string()) : nullptr;
    if (info == nullptr || !info->is_a(EnemyData::static_class_name())) {
        return "\"type\" is not an enemy record";
    }
    for (const auto& [key, value] : fields) {
        // "type" picks the class and is not one of its settings, so it is not looked up as a
        // property.
        if (!key.is(VariantType::STRING) || key.as_string() == TYPE_KEY) continue;
        const PropertyInfo* property = info->find_property(key.as_string());
        // Unknown names are reported by the record reader and harm nothing.
        if (property == nullptr) continue;
        // The decoded value is thrown away; only whether decoding succeeds matters here.
        Variant decoded;
        if (!PropertyDecoder::decode(value, *property, nullptr, decoded, error)) {
            return "field '" + ResourcePath::printable(key.as_string()) + "': " + error;
        }
    }
    return {};
}

std::shared_ptr<EnemyData> EnemyRecords::_load_checked(std::string_view path) {
    // A record in the cache has passed the check already (or was made by a test on purpose).
    if (auto cached = std::dynamic_pointer_cast<EnemyData>(ResourceLoader::cached(path))) {
        return cached;
    }
    const std::string problem = fault(path);
    if (!problem.empty()) {
        Log::error("EnemyRecords: %s: %s", ResourcePath::printable(path).c_str(), problem.c_str());
        return nullptr;
    }
    return ResourceLoader::load_record<EnemyData>(path);
}

std::shared_ptr<EnemyData> EnemyRecords::load(std::string_view path) {
    if (std::shared_ptr<EnemyData> record = _load_checked(path)) return record;
    const std::string fallback = path_of(FALLBACK_ID);
    // The fallback record has just failed, so trying it again would only repeat the error.
    if (path == fallback) return nullptr;
    Log::error("EnemyRecords: %s plays as %s", ResourcePath::printable(path).c_str(),
               fallback.c_str());
    return _load_checked(fallback);
}

}  // namespace tarvik
