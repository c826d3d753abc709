// TileLayer's drawing: the cells in view, each as its tile's region of the source's atlas
// texture, centred on the cell. Kept apart from the cell data and collision in tile_layer.cpp.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "engine/render/tile_layer.h"
#include "engine/render/viewport.h"
#include "engine/resource/resource_loader.h"

namespace tarvik {

namespace {

// Cells beyond this from the origin are never looked for (keeps float-to-int conversion sane).
constexpr float MAX_CELL_INDEX = 1.0e9f;

// The atlas image of a source, through the resource cache. A path that failed is remembered
// per data folder, so a missing image logs one error instead of one per frame.
const Texture* atlas_texture(const std::string& path) {
    if (path.empty()) return nullptr;
    if (std::shared_ptr<Resource> hit = ResourceLoader::cached(path)) {
        return dynamic_cast<const Texture*>(hit.get());
    }
    // Never destroyed: it holds only text, and may be used while the program exits.
    static auto* failed = new std::set<std::string>();
    const std::string key = ResourceLoader::data_root().string() + '\n' + path;
    if (failed->count(key) != 0) return nullptr;
    const std::shared_ptr<Texture> loaded = Texture::load(path);
    if (!loaded) {
        failed->insert(key);
        return nullptr;
    }
    return loaded.get();  // the cache keeps it alive
}

int cell_index(float local, int cell_size) {
    const float index = std::floor(local / static_cast<float>(cell_size));
    return static_cast<int>(std::clamp(index, -MAX_CELL_INDEX, MAX_CELL_INDEX));
}

struct SourceCache {
    int id = -1;
    const TileAtlasSource* source = nullptr;
    const Texture* texture = nullptr;
};

}  // namespace

void TileLayer::_draw(Canvas& canvas) {
    if (!_tile_set || _cells.empty()) return;
    const TileCoords cell = _tile_set->tile_size();
    if (cell.x <= 0 || cell.y <= 0) return;

    // The view's corners in local pixels bound the cells worth drawing; one cell of margin
    // covers regions larger than their cells.
    const Vector2 view =
        is_inside_tree() ? graph()->extension<Viewport>().view_size() : Viewport::DEFAULT_VIEW_SIZE;
    const Transform2D to_local = canvas.transform().affine_inverse();
    const Vector2 corners[4] = {to_local.xform({0, 0}), to_local.xform({view.x, 0}),
                                to_local.xform({0, view.y}), to_local.xform(view)};
    Vector2 lo = corners[0], hi = corners[0];
    for (const Vector2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    const int x0 = cell_index(lo.x, cell.x) - 1, x1 = cell_index(hi.x, cell.x) + 1;
    const int y0 = std::max(cell_index(lo.y, cell.y) - 1, _cells.begin()->first.y);
    const int y1 = std::min(cell_index(hi.y, cell.y) + 1, _cells.rbegin()->first.y);

    SourceCache cache;
    const Vector2 cell_size{static_cast<float>(cell.x), static_cast<float>(cell.y)};
    for (int y = y0; y <= y1; ++y) {
        for (auto it = _cells.lower_bound({x0, y}); it != _cells.end(); ++it) {
            if (it->first.y != y || it->first.x > x1) break;
            const TileCell& c = it->second;
            if (c.source_id != cache.id) {
                cache.id = c.source_id;
                cache.source = _tile_set->source(c.source_id);
                cache.texture =
                    cache.source ? atlas_texture(cache.source->texture_path()) : nullptr;
            }
            if (cache.texture == nullptr || !cache.source->has_tile(c.atlas)) continue;
            const TileCoords region = cache.source->region_size();
            const Vector2 size{static_cast<float>(region.x), static_cast<float>(region.y)};
            const Vector2 centre =
                (Vector2{static_cast<float>(it->first.x), static_cast<float>(it->first.y)} +
                 Vector2{0.5f, 0.5f}) *
                cell_size;
            const Rect2 source_rect{
                {static_cast<float>(c.atlas.x) * size.x, static_cast<float>(c.atlas.y) * size.y},
                size};
            canvas.draw_texture_rect_region(*cache.texture, {centre - size * 0.5f, size},
                                            source_rect);
        }
    }
}

}  // namespace tarvik
