// The rows of a level's object tables, as the level recipes write them. Coordinates are world
// pixels with y growing downward; for anything that stands, (x, y) is its feet point.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvik {

struct EnemyRow {
    std::string id;
    float x = 0.0f;
    float y = 0.0f;
};

struct SpawnZoneRow {
    float x = 0.0f;  ///< the trigger's position
    float y = 0.0f;
    std::vector<EnemyRow> enemies;  ///< in marker order
};

struct GoZoneRow {
    float x = 0.0f;
    float lock_offset = 0.0f;
    float arena_width = 0.0f;
};

struct CheckpointRow {
    int id = 0;
    float x = 0.0f;
    float y = 0.0f;
};

struct HostageRow {
    float x = 0.0f;
    float y = 0.0f;
    std::string reward;  ///< "grenades", "weapon", "points" or "armor"
    /// For a "weapon" reward: a weapon key (levels 2 and 3) or a record path (level 1).
    std::string weapon;
};

struct PropRow {
    PropRow(std::string kind_, float x_, float y_, std::string extra_ = {})
        : kind(std::move(kind_)), x(x_), y(y_), extra(std::move(extra_)) {}

    std::string kind;
    float x = 0.0f;
    float y = 0.0f;
    /// A fourth element in the row (level 1's "stacked"): placed without the support check.
    std::string extra;
};

struct PickupRow {
    std::string kind;  ///< "weapon", "armor", anything else: grenades
    float x = 0.0f;
    float y = 0.0f;
    std::string weapon;  ///< weapon key (levels 2 and 3) or record path (level 1)
    int amount = 0;
};

struct VehicleRow {
    float x = 0.0f;
    float y = 0.0f;
};

/// A parallax band, back to front: its name, texture and scroll factor.
struct BandRow {
    std::string name;
    std::string texture;
    float scroll = 0.0f;
};

struct BossRow {
    std::string scene;
    float x = 0.0f;
    float y = 0.0f;
    std::optional<float> ground_y;
    float arena_x = 0.0f;
};

}  // namespace tarvik
