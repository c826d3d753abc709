/*
 * Builds a Resource from a parsed dictionary in two steps: instantiate picks and constructs the
 * class, then apply_fields sets the other keys through PropertyDecoder. A bad type gives null, but
 * a bad field only brings a warning, so the record is still returned without that value.
 */
#include "engine/resource/record_reader.h"

#include "engine/core/log.h"
#include "engine/object/class_db.h"
#include "engine/resource/resource_path.h"

namespace tarvik {

namespace {

constexpr const char* TYPE_KEY = "type";

}  // namespace

std::shared_ptr<Resource> RecordReader::instantiate(const Variant& type, const std::string& where) {
    if (!type.is(VariantType::STRING)) {
        Log::error("%s: a record needs a \"type\" text", where.c_str());
        return nullptr;
    }
    const std::string shown = ResourcePath::printable(type.as_string());
    const ClassInfo* info = ClassDB::find(type.as_string());
    if (!info) {
        Log::error("%s: unknown record type '%s'", where.c_str(), shown.c_str());
        return nullptr;
    }
    // The registered class info is checked before anything is constructed, so naming a class
    // outside Resource never runs its factory. A class without a factory is refused here too.
    if (!info->is_a(Resource::static_class_name()) || !info->factory) {
        Log::error("%s: '%s' is not a record type", where.c_str(), shown.c_str());
        return nullptr;
    }
    std::unique_ptr<Object> object = info->factory();
    auto* record = dynamic_cast<Resource*>(object.get());
    if (!record) {
        Log::error("%s: '%s' is not a record type", where.c_str(), shown.c_str());
        return nullptr;
    }
    // The unique_ptr lets go before the shared_ptr takes over, so the object never has two owners.
    // Building the shared_ptr from a Resource pointer also makes shared_from_this work.
    object.release();
    return std::shared_ptr<Resource>(record);
}

void RecordReader::apply_fields(Resource& record, const Dictionary& data, const std::string& where,
                                const EmbeddedResources* embedded) {
    for (const auto& [key, value] : data) {
        if (!key.is(VariantType::STRING)) continue;
        if (key.as_string() == TYPE_KEY) continue;
        PropertyDecoder::apply(record, key.as_string(), value, embedded, where);
    }
}

std::shared_ptr<Resource> RecordReader::read(const Variant& data, const std::string& where,
                                             const EmbeddedResources* embedded) {
    if (!data.is(VariantType::DICTIONARY)) {
        Log::error("%s: a record must be a JSON object", where.c_str());
        return nullptr;
    }
    const Dictionary& fields = data.as_dictionary();
    std::shared_ptr<Resource> record = instantiate(fields.get(TYPE_KEY), where);
    if (record) apply_fields(*record, fields, where, embedded);
    return record;
}

}  // namespace tarvik
