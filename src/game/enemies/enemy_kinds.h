// EnemyKinds: the eight enemy ids and the scene each is made from. Ids come from scene files
// (spawn lists), so one is checked against the list before a path is built from it: an unknown
// or crafted id ("../menus/x") never names a file.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tarvik {

class EnemyKinds {
public:
    static constexpr std::array<const char*, 8> IDS = {
        "soldier", "elite_soldier", "sniper", "dog", "drone", "helicopter", "tank", "turret"};

    static bool is_known(std::string_view id);
    /// "scenes/enemies/<id>/<id>" for a known id; empty otherwise.
    static std::string scene_path(std::string_view id);
    /// A spawn list's entry as a scene path: a known id's scene, or the entry itself when it is
    /// already a scene under "scenes/enemies/"; empty (with an error line) for anything else.
    static std::string resolve(std::string_view entry);
};

}  // namespace tarvik
