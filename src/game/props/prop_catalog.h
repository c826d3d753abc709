// PropCatalog: the prop kinds a level places ("crate", "explosive_barrel", ...) and their scenes.
// Kinds come from layout tables and scene files, so only a known kind ever becomes a path.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tarvik {

class PropCatalog {
public:
    static constexpr std::array<std::string_view, 6> KNOWN_KINDS = {
        "crate", "metal_crate", "explosive_barrel", "fruit", "ration", "golden_idol"};

    static bool is_known(std::string_view kind);
    /// "scenes/props/<kind>" for a known kind; "" (with an error line) for any other.
    static std::string scene_path(std::string_view kind);
};

}  // namespace tarvik
