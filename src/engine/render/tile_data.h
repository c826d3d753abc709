// TileData: what one tile of an atlas carries besides its picture: collision polygons, per
// physics layer of the tile set, each optionally one-way (solid only from above), and the
// terrain it belongs to, for tools that paint terrains by matching neighbours.
#pragma once

#include <array>
#include <vector>

#include "engine/core/math_types.h"

namespace tarvik {

struct TileCollisionPolygon {
    /// Vertices in px relative to the tile's centre, y down.
    std::vector<Vector2> points;
    /// Blocks only bodies coming down onto it from above.
    bool one_way = false;
};

/// The four sides a tile's terrain peering bits name (match-sides terrain sets).
enum class TileSide { TOP = 0, LEFT = 1, RIGHT = 2, BOTTOM = 3 };

class TileData {
public:
    static constexpr int SIDE_COUNT = 4;

    /// Physics layers a tile can address (the tile set's layer count is checked when used).
    static constexpr int MAX_PHYSICS_LAYERS = 32;
    /// Longest polygon accepted, so malformed data cannot make collision building explode.
    static constexpr int MAX_POLYGON_POINTS = 64;

    /// Adds a polygon on a physics layer; returns its index, or -1 (with an error line) for a
    /// layer out of range or fewer than 3 / more than MAX_POLYGON_POINTS points.
    int add_collision_polygon(int physics_layer, std::vector<Vector2> points, bool one_way = false);
    int collision_polygon_count(int physics_layer) const;
    /// The polygon, or null when there is none at that place.
    const TileCollisionPolygon* collision_polygon(int physics_layer, int index) const;
    void set_collision_polygon_one_way(int physics_layer, int index, bool one_way);
    void clear_collision_polygons(int physics_layer);
    /// One past the highest physics layer that has a polygon.
    int used_physics_layers() const { return static_cast<int>(_polygons.size()); }

    /// Terrain set and terrain of the tile's centre; -1 for none.
    int terrain_set() const { return _terrain_set; }
    int terrain() const { return _terrain; }
    void set_terrain(int terrain_set, int terrain) {
        _terrain_set = terrain_set;
        _terrain = terrain;
    }
    /// The terrain a side of the tile joins to; -1 where it faces open space.
    int peering(TileSide side) const { return _peering[static_cast<size_t>(side)]; }
    void set_peering(TileSide side, int terrain) { _peering[static_cast<size_t>(side)] = terrain; }
    /// Relative chance of being picked among tiles that match equally well.
    float probability() const { return _probability; }
    void set_probability(float probability) { _probability = probability; }

private:
    std::vector<std::vector<TileCollisionPolygon>> _polygons;  // by physics layer
    int _terrain_set = -1;
    int _terrain = -1;
    std::array<int, SIDE_COUNT> _peering{-1, -1, -1, -1};
    float _probability = 1.0f;
};

}  // namespace tarvik
