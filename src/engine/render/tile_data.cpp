/*
 * Keeps one polygon list per physics layer, growing the outer vector only as far as the layers
 * used. Adding checks the layer and the point count first, so a refused polygon changes nothing,
 * and lookups treat a layer beyond the vector as having no polygons.
 */
#include "engine/render/tile_data.h"

#include "engine/core/log.h"

namespace tarvik {

int TileData::add_collision_polygon(int physics_layer, std::vector<Vector2> points, bool one_way) {
    if (physics_layer < 0 || physics_layer >= MAX_PHYSICS_LAYERS) {
        Log::error("TileData: physics layer %d out of range", physics_layer);
        return -1;
    }
    const int n = static_cast<int>(points.size());
    if (n < 3 || n > MAX_POLYGON_POINTS) {
        Log::error("TileData: a collision polygon needs 3 to %d points, got %d", MAX_POLYGON_POINTS,
                   n);
        return -1;
    }
    // Layers skipped over get empty lists: a first polygon on layer 2 makes three lists.
    if (physics_layer >= used_physics_layers()) _polygons.resize(physics_layer + 1);
    _polygons[physics_layer].push_back({std::move(points), one_way});
    return static_cast<int>(_polygons[physics_layer].size()) - 1;
}

int TileData::collision_polygon_count(int physics_layer) const {
    if (physics_layer < 0 || physics_layer >= used_physics_layers()) return 0;
    return static_cast<int>(_polygons[physics_layer].size());
}

const TileCollisionPolygon* TileData::collision_polygon(int physics_layer, int index) const {
    // The count is 0 for a bad layer, so this one test also guards the layer index below.
    if (index < 0 || index >= collision_polygon_count(physics_layer)) return nullptr;
    // Points into the layer's vector, so adding to or clearing the polygons can invalidate it.
    return &_polygons[physics_layer][index];
}

void TileData::set_collision_polygon_one_way(int physics_layer, int index, bool one_way) {
    if (index < 0 || index >= collision_polygon_count(physics_layer)) {
        Log::error("TileData: no collision polygon %d on physics layer %d", index, physics_layer);
        return;
    }
    _polygons[physics_layer][index].one_way = one_way;
}

void TileData::clear_collision_polygons(int physics_layer) {
    if (physics_layer >= 0 && physics_layer < used_physics_layers())
        _polygons[physics_layer].clear();
}

}  // namespace tarvik
