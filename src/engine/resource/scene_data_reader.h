// SceneDataReader: checks the parsed JSON of a scene file and fills a SceneAsset with it. All
// structural faults (a missing parent, two nodes of one name, an unknown or non-node type, a
// wrong JSON type) are found here, once per file, so create() deals only with sound data.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/variant.h"
#include "engine/resource/resource_fwd.h"

namespace tarvik {

class SceneDataReader {
public:
    /// Fills `asset` from `data`; false after an error line "SceneAsset: <path>: ...".
    static bool read(const Variant& data, const std::string& path, SceneAsset& asset);
    /// A name a node may have in a file: not empty, not "." or "..", no "/" and no control
    /// characters, at most SceneAsset::MAX_NAME_LENGTH bytes.
    static bool is_valid_node_name(std::string_view name);
};

}  // namespace tarvik
