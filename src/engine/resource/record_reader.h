// RecordReader: builds a data record from its parsed JSON, {"type": "WeaponData", ...fields}.
// The type must name a registered Resource class: text from a file never picks an arbitrary
// class. Each field is set through the typed property of the same name.
#pragma once

#include <memory>
#include <string>

#include "engine/core/variant.h"
#include "engine/resource/property_decoder.h"
#include "engine/resource/resource.h"

namespace tarvik {

class RecordReader {
public:
    /// The record described by `data`, or null after an error line beginning with `where`
    /// ("RecordReader: resources/weapons/shotgun") when the type is missing or refused.
    static std::shared_ptr<Resource> read(const Variant& data, const std::string& where,
                                          const EmbeddedResources* embedded = nullptr);
    /// A fresh instance of the record class named by `type` (first step of read).
    static std::shared_ptr<Resource> instantiate(const Variant& type, const std::string& where);
    /// Sets every field of `data` but "type" on `record` (second step of read).
    static void apply_fields(Resource& record, const Dictionary& data, const std::string& where,
                             const EmbeddedResources* embedded = nullptr);
};

}  // namespace tarvik
