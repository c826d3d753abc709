// WeaponRecords: the weapon records the game ships, for paths that come from outside (network
// messages, spawn properties): such a path is loaded only when it names one of the packaged
// weapon records, never an arbitrary file or another kind of resource.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/data_fwd.h"

namespace tarvik {

class WeaponRecords {
public:
    /// The folders that hold weapon records: the players' and enemies', and the bosses'.
    static constexpr const char* WEAPONS_FOLDER = "resources/weapons";
    static constexpr const char* BOSSES_FOLDER = "resources/bosses";

    /// Every packaged weapon record path ("resources/weapons/shotgun"), sorted.
    static std::vector<std::string> known_paths();
    static bool is_known(std::string_view path);
    /// The record when `path` is known; null with an error line otherwise.
    static std::shared_ptr<WeaponData> find(std::string_view path);
};

}  // namespace tarvik
