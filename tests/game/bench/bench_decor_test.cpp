#include "game/bench/bench_decor.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/register_engine_classes.h"
#include "engine/render/parallax_layer.h"
#include "engine/render/tile_layer.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/node.h"
#include "game/register_game_classes.h"

namespace tarvik::testing {
namespace {

TEST(BenchDecorTest, KeepsOnlyWholeFreeGroundColumnsInLevelOrder) {
    register_engine_classes();
    register_game_classes();
    Node root;
    auto* tiles = root.add_new_child<TileLayer>();
    tiles->set_name("Tiles");
    for (int x = 0; x < 8; ++x) {
        for (int y = 14; y <= 16; ++y) tiles->set_cell(x, y, 0, {x, y - 14});
    }
    // Columns 2, 5 and 6 are each spoiled differently: a cell above the ground, no bottom cell, no
    // top cell. Of 0 to 7 that leaves 0, 1, 3, 4 and 7.
    tiles->set_cell(2, 13, 0, {9, 9});  // a crate stands here
    tiles->erase_cell(5, 16);           // a pit's lip
    tiles->erase_cell(6, 14);           // a pit
    auto* layer = root.add_new_child<ParallaxLayer>();
    layer->add_new_child<Transformable>()->set_name("Hills");

    const BenchDecor::Pieces pieces = BenchDecor::gather(&root);
    ASSERT_EQ(pieces.columns.size(), 5u);
    const int kept[] = {0, 1, 3, 4, 7};
    for (size_t i = 0; i < 5; ++i) {
        // Atlas x was set to the column number, so it tells which column was kept.
        EXPECT_EQ(pieces.columns[i][0].atlas.x, kept[i]);
        EXPECT_EQ(pieces.columns[i][2].atlas.y, 2);
    }
    ASSERT_EQ(pieces.layers.size(), 1u);
    std::unique_ptr<Node> copy = pieces.layers[0]->create();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->get_node("Hills"), nullptr);
}

TEST(BenchDecorTest, FallsBackToPlaceholderGroundWithoutTiles) {
    register_engine_classes();
    register_game_classes();
    Node root;
    const BenchDecor::Pieces pieces = BenchDecor::gather(&root);
    EXPECT_EQ(pieces.tile_set, nullptr);
    ASSERT_EQ(pieces.columns.size(), 1u);
    EXPECT_EQ(pieces.columns[0][0].source_id, 0);
    EXPECT_EQ(pieces.columns[0][0].atlas.x, 0);
    EXPECT_EQ(pieces.columns[0][1].atlas.x, 1);
    EXPECT_EQ(pieces.columns[0][2].atlas.x, 1);
    EXPECT_TRUE(pieces.layers.empty());
}

}  // namespace
}  // namespace tarvik::testing
