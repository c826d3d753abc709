// PropertyDecoder: turns a value read from a scene file or a data record into a value of a
// property's type. JSON knows only numbers, texts, lists and objects, so vectors, rectangles
// and colours arrive as lists and references to resources as tagged objects:
//   {"$resource": "resources/weapons/shotgun"}   a packaged resource, loaded by path
//   {"$embedded": "1"}                           a resource embedded in the same scene file
// A property flagged PROPERTY_RESOURCE_PATH may also hold the plain path text.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/variant.h"
#include "engine/object/class_db.h"
#include "engine/object/object_fwd.h"
#include "engine/resource/resource_fwd.h"

namespace tarvik {

/// Resources embedded in one scene file, by their id there.
using EmbeddedResources = std::map<std::string, std::shared_ptr<Resource>, std::less<>>;

class PropertyDecoder {
public:
    static constexpr const char* RESOURCE_TAG = "$resource";
    static constexpr const char* EMBEDDED_TAG = "$embedded";
    /// Deepest nesting of lists and objects accepted in one value.
    static constexpr int MAX_DEPTH = 64;

    /// Converts `in` for property `p` into `out`. Returns false with the reason in `error`
    /// when the value cannot stand for the property's type. Node references are not resolved
    /// here (they need the finished tree).
    static bool decode(const Variant& in, const PropertyInfo& p, const EmbeddedResources* embedded,
                       Variant& out, std::string& error);
    /// Sets property `name` of `target` from a file value. An unknown or read-only name, or a
    /// value that does not fit, logs a warning beginning with `where` and is ignored.
    static bool apply(Object& target, std::string_view name, const Variant& value,
                      const EmbeddedResources* embedded, const std::string& where);
    /// Replaces resource tags anywhere inside `in` by handles to the resources.
    static bool resolve_tags(const Variant& in, const EmbeddedResources* embedded, Variant& out,
                             std::string& error, int depth = 0);
};

}  // namespace tarvik
