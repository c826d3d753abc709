// LevelRecords: the set of level ids the game knows (one record per file of the levels folder,
// named after its id) and the only place that turns an id into a record's path. An id that
// comes from a scene file or a peer is checked against that set first, so text from outside
// never becomes part of a path.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/data_fwd.h"

namespace tarvik {

class LevelRecords {
public:
    /// Every known id, sorted.
    static std::vector<std::string> known_ids();
    static bool is_known(std::string_view id);
    /// The record of a known id; null, with one line naming `who`, for an unknown one.
    static std::shared_ptr<LevelData> load(std::string_view id, const char* who);
};

}  // namespace tarvik
