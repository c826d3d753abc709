// Level1Builder: the vines that hang from the canopy above level 1. Each is a stem of whole
// texture repeats closed by a leafy tip, and stops short of the ground or block below it, so
// a vine over the plateau hangs above its grass instead of standing in it like a pole.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/rng.h"
#include "engine/render/texture.h"
#include "engine/render/texture_rect.h"
#include "engine/resource/resource_loader.h"
#include "tools/levels/level1_builder.h"
#include "tools/levels/level_scene_kit.h"
#include "tools/levels/tile_legend.h"

namespace tarvik {

namespace {

constexpr float SHORTEST_LENGTH = 300.0f;
constexpr float LONGEST_LENGTH = 400.0f;

/// The top edge of the highest solid cell under columns x0..x1 (px, x1 excluded), or the
/// bottom of the map when there is none.
float ground_below(const TextMap& map, float x0, float x1) {
    const std::string solid = LevelLegends::level1().solid_chars();
    const int c0 = static_cast<int>(std::floor(x0 / TextMap::TILE));
    const int c1 = static_cast<int>(std::floor((x1 - 1.0f) / TextMap::TILE));
    for (int row = TextMap::TOP_ROW; row <= TextMap::BOTTOM_ROW; ++row) {
        for (int column = c0; column <= c1; ++column) {
            if (solid.find(map.at(column, row)) != std::string::npos) {
                return static_cast<float>(row * TextMap::TILE);
            }
        }
    }
    return static_cast<float>((TextMap::BOTTOM_ROW + 1) * TextMap::TILE);
}

}  // namespace

void Level1Builder::_hang_vines(LevelSceneKit& kit, Node& decor) {
    const std::shared_ptr<Texture> stem = ResourceLoader::load_as<Texture>(VINE_STEM);
    const std::shared_ptr<Texture> tip = ResourceLoader::load_as<Texture>(VINE_TIP);
    if (!stem || !tip) {
        kit.fail("scene: cannot load the vine textures");
        return;
    }
    const auto width = static_cast<float>(stem->width());
    const int repeat = stem->height();
    const auto tip_size =
        Vector2(static_cast<float>(tip->width()), static_cast<float>(tip->height()));
    // The stem runs down the middle of its texture; a vine hangs where its x falls.
    const auto stem_x = static_cast<float>(stem->width() / 2 - 1);
    const auto map_top = static_cast<float>(TOP_ROW * TILE);

    const auto tiled = [&](const std::string& name, const std::shared_ptr<Texture>& texture,
                           Vector2 position, Vector2 size) {
        auto* art = kit.add<TextureRect>(decor, name);
        art->set_texture(texture);
        art->set_stretch_mode(TextureRect::STRETCH_TILE);
        art->set_position(position);
        art->size = size;
    };

    Rng rng(STRIP_SEED);
    for (int i = 1; i <= VINE_COUNT; ++i) {
        const float x = std::round(rng.randf_range(0.0f, static_cast<float>(WIDTH * TILE)));
        const float length = rng.randf_range(SHORTEST_LENGTH, LONGEST_LENGTH);
        const float left = x - stem_x;
        // The stem starts above the map by part of a repeat, so neighbouring vines do not
        // grow their leaves at the same heights.
        const float top = map_top - static_cast<float>(static_cast<int>(x) % repeat);
        const float lowest =
            std::min(map_top + length, ground_below(_map, left, left + width) - VINE_CLEARANCE);
        const float repeats = std::floor((lowest - tip_size.y - top) / static_cast<float>(repeat));
        if (repeats < 1.0f) continue;  // no room under the canopy: a wall stands there
        const float stem_length = repeats * static_cast<float>(repeat);
        tiled(format("Vine%d", i), stem, {left, top}, {width, stem_length});
        tiled(format("Vine%dTip", i), tip, {left, top + stem_length}, tip_size);
    }
}

}  // namespace tarvik
