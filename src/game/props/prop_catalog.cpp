/*
 * Looks a kind up by exact match: "crate" gives "scenes/props/crate", while "Crate" gives an error
 * line and an empty string.
 */
#include "game/props/prop_catalog.h"

#include <algorithm>

#include "engine/core/log.h"

namespace tarvik {

bool PropCatalog::is_known(std::string_view kind) {
    return std::find(KNOWN_KINDS.begin(), KNOWN_KINDS.end(), kind) != KNOWN_KINDS.end();
}

std::string PropCatalog::scene_path(std::string_view kind) {
    if (!is_known(kind)) {
        // A string_view need not end in a zero byte, so its length is passed along.
        Log::error("PropCatalog: unknown prop kind '%.*s', skipped", static_cast<int>(kind.size()),
                   kind.data());
        return {};
    }
    return "scenes/props/" + std::string(kind);
}

}  // namespace tarvik
