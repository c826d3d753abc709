// Level 1's hanging vines as the scene step places them: each one hangs from above the top of
// the map, is drawn from the vine textures rather than as a flat bar, ends in a leafy tip right
// where its stem ends, and stops short of the ground or the block below it, so none reads as a
// pole stuck in the plateau or a bar cut off in mid-air.
#include "tools/levels/level1_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/register_engine_classes.h"
#include "engine/render/texture.h"
#include "engine/render/texture_rect.h"
#include "engine/scene/node.h"
#include "game/register_game_classes.h"
#include "tools/levels/tile_legend.h"

namespace tarvik {
namespace {

constexpr int TILE = Level1Builder::TILE;

/// The top edge of the highest solid cell in columns covering x0..x1 (px), or the map's
/// bottom edge when there is none.
float ground_below(const TextMap& map, float x0, float x1) {
    const std::string solid = LevelLegends::level1().solid_chars();
    const int c0 = static_cast<int>(std::floor(x0 / TILE));
    const int c1 = static_cast<int>(std::floor((x1 - 1.0f) / TILE));
    for (int row = TextMap::TOP_ROW; row <= TextMap::BOTTOM_ROW; ++row) {
        for (int column = c0; column <= c1; ++column) {
            if (solid.find(map.at(column, row)) != std::string::npos) {
                return static_cast<float>(row * TILE);
            }
        }
    }
    return static_cast<float>((TextMap::BOTTOM_ROW + 1) * TILE);
}

TEST(Level1Builder, VinesHangClearOfTheGroundAndEndInALeafyTip) {
    register_engine_classes();
    register_game_classes();
    LogCapture quiet;
    Level1Builder builder;
    const std::unique_ptr<Node> root = builder.assemble();
    ASSERT_NE(root, nullptr);
    const Node* decor = root->get_node("Decor");
    ASSERT_NE(decor, nullptr);
    const float map_top = static_cast<float>(TextMap::TOP_ROW * TILE);

    int vines = 0;
    for (const auto& child : decor->children()) {
        const auto* item = dynamic_cast<const Transformable*>(child.get());
        // What hangs from the top of the map is a vine, however it is drawn.
        if (!item || item->position().y > map_top || child->name().ends_with("Tip")) continue;
        SCOPED_TRACE(child->name());
        ++vines;
        const auto* stem = dynamic_cast<const TextureRect*>(item);
        ASSERT_NE(stem, nullptr) << "a vine is a tiled texture, not a flat bar";
        ASSERT_NE(stem->texture(), nullptr);
        EXPECT_EQ(stem->stretch_mode(), TextureRect::STRETCH_TILE);
        EXPECT_GE(stem->texture()->width(), 5) << "a vine has leaves beside its stem";
        // The stem is whole repeats of its texture, so it meets its tip where the tip begins.
        const float stem_height = static_cast<float>(stem->texture()->height());
        EXPECT_EQ(std::fmod(stem->size.y, stem_height), 0.0f);

        const auto* tip = root->get_node_as<TextureRect>("Decor/" + child->name() + "Tip");
        ASSERT_NE(tip, nullptr) << "a vine ends in a tip";
        ASSERT_NE(tip->texture(), nullptr);
        EXPECT_EQ(tip->position(), stem->position() + Vector2(0.0f, stem->size.y));
        EXPECT_EQ(tip->size.x, stem->size.x);
        const float bottom = tip->position().y + tip->size.y;

        const float x0 = stem->position().x;
        const float ground = ground_below(builder.map(), x0, x0 + stem->size.x);
        EXPECT_LE(bottom, ground - Level1Builder::VINE_CLEARANCE)
            << "ends at " << bottom << ", ground at " << ground << " below x " << x0;
        // Even the shortest one still hangs into the view from above it.
        EXPECT_GT(bottom, map_top + 100.0f);
    }
    EXPECT_EQ(vines, Level1Builder::VINE_COUNT);
}

}  // namespace
}  // namespace tarvik
