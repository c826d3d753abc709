/*
 * Draws a tile layer through a real SceneGraph and Viewport and checks the DrawList that comes
 * out: which cells appear, where, with which texture coordinates and in which commands. The
 * fixture supplies a tile set and a layer in the graph; tests change these and collect the list
 * again. A tile takes six vertices, so every sixth one starts a new quad. The quads() helper sorts
 * its result, so the test about draw order reads the list itself.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/render_classes.h"
#include "engine/render/tile_layer.h"
#include "engine/render/tile_set.h"
#include "engine/render/viewport.h"
#include "engine/resource/resource_loader.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

// Source 0 of the tile set has a 32 by 16 image with two tiles, while source 1 names an image that
// is not written to disk. The data root is shared by the process and is put back in TearDown.
class TileLayerDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        register_render_classes();
        _root =
            std::filesystem::temp_directory_path() / ("tarvik_tiles_" + std::to_string(::getpid()));
        std::filesystem::remove_all(_root);
        // The whole root was just removed, so this relies on save_png_file to create the assets
        // folder as well.
        ASSERT_TRUE(Image(32, 16).save_png_file((_root / "assets/strip.png").string()));
        ResourceLoader::set_data_root(_root);

        _tile_set = std::make_shared<TileSet>();
        auto strip = std::make_unique<TileAtlasSource>("assets/strip", TileCoords{16, 16});
        strip->create_tile({0, 0});
        strip->create_tile({1, 0});
        _tile_set->add_source(std::move(strip), 0);
        _tile_set->add_source(
            std::make_unique<TileAtlasSource>("assets/missing", TileCoords{16, 16}), 1);
        // The tile exists even though its image does not, so a cell using it fails on the image
        // and not on an unknown tile.
        _tile_set->source(1)->create_tile({0, 0});
        _layer = _graph.root()->add_new_child<TileLayer>();
        _layer->set_tile_set(_tile_set);
    }
    void TearDown() override {
        ResourceLoader::reset_data_root();
        std::filesystem::remove_all(_root);
    }

    // Top-left corner and first texture coordinate of every quad drawn, left to right.
    std::vector<std::pair<Vector2, Vector2>> quads() {
        std::vector<std::pair<Vector2, Vector2>> out;
        const DrawList& list = _graph.extension<Viewport>().collect_draw_list();
        for (size_t i = 0; i < list.vertices.size(); i += 6) {
            out.emplace_back(list.vertices[i].position, list.vertices[i].uv);
        }
        // Sorts by y and then by x, because the draw order can differ from the cell order when
        // some tiles are opaque.
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
            return a.first.y < b.first.y || (a.first.y == b.first.y && a.first.x < b.first.x);
        });
        return out;
    }

    std::filesystem::path _root;
    SceneGraph _graph;
    std::shared_ptr<TileSet> _tile_set;
    // Owned by the graph's root node, so it is valid only as long as _graph.
    TileLayer* _layer = nullptr;
};

TEST_F(TileLayerDrawing, CellsDrawTheirAtlasRegions) {
    _layer->set_cell(0, 0, 0, {0, 0});
    _layer->set_cell(1, 0, 0, {1, 0});
    _layer->set_cell(2, 1, 0, {1, 0});
    _layer->set_cell(3, 1, 0, {5, 0});  // no such tile in the atlas: nothing
    _layer->set_position({0, 100});
    const auto drawn = quads();
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0], std::make_pair(Vector2(0, 100), Vector2(0, 0)));
    EXPECT_EQ(drawn[1], std::make_pair(Vector2(16, 100), Vector2(0.5f, 0)));
    // Cell (2, 1) lies at x = 2 * 16 = 32 and y = 1 * 16 + 100 = 116. Its atlas column 1 starts at
    // 16/32 = 0.5 of the image.
    EXPECT_EQ(drawn[2], std::make_pair(Vector2(32, 116), Vector2(0.5f, 0)));
}

TEST_F(TileLayerDrawing, OnlyCellsNearTheViewAreDrawn) {
    // The row is 480 * 16 = 7680 pixels long, many times the view's width, so drawing all of it
    // would break the upper limit below.
    for (int x = 0; x < 480; ++x) _layer->set_cell(x, 14, 0, {0, 0});
    auto* camera = _graph.root()->add_new_child<Camera>();
    camera->set_position({3000 + 240, 224});
    camera->make_current();
    const auto drawn = quads();
    // 30 cells fill the view's width; one cell of margin each side.
    ASSERT_GE(drawn.size(), 30u);
    // The view spans x from 3000 to 3480 and touches cells 187 to 217, which is 31 because both
    // edges cut through a cell. One more on each side makes 33.
    EXPECT_LE(drawn.size(), 33u);
    for (const auto& [position, uv] : drawn) {
        EXPECT_GE(position.x, -32.0f);
        EXPECT_LE(position.x, 480.0f + 16.0f);
        // Row 14 lies at y = 14 * 16 = 224, level with the camera, and the top edge of the view is
        // at 89, so the row appears at 135.
        EXPECT_EQ(position.y, 224.0f - 89.0f);
    }
}

TEST_F(TileLayerDrawing, ChangesAfterADrawShowInTheNextFrame) {
    _layer->set_cell(0, 0, 0, {0, 0});
    // This first draw lets the layer build whatever it keeps between frames, so the cases below
    // would catch stale quads.
    ASSERT_EQ(quads().size(), 1u);
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<std::pair<Vector2, Vector2>> drawn;
    };
    // The cases run in order on one layer, and each expected list builds on the changes before it.
    // After the erase, for example, only cell (0, 0) is left, still showing the tile it was
    // changed to.
    const Case cases[] = {
        {"a cell set",
         [&] {
             _layer->set_cell(2, 0, 0, {1, 0});
         },
         {{{0, 0}, {0, 0}}, {{32, 0}, {0.5f, 0}}}},
        {"a cell changed",
         [&] {
             _layer->set_cell(0, 0, 0, {1, 0});
         },
         {{{0, 0}, {0.5f, 0}}, {{32, 0}, {0.5f, 0}}}},
        {"a cell erased", [&] { _layer->erase_cell(2, 0); }, {{{0, 0}, {0.5f, 0}}}},
        {"a tile removed from the set",
         [&] {
             _tile_set->source(0)->remove_tile({1, 0});
             // The notice follows the edit, so the layer finds the final tiles when it reacts.
             // Cell (0, 0) stays set but has nothing to draw, and it reappears in the next case
             // without being set again.
             _tile_set->emit_changed();
         },
         {}},
        {"the tile back in the set",
         [&] {
             _tile_set->source(0)->create_tile({1, 0});
             _tile_set->emit_changed();
         },
         {{{0, 0}, {0.5f, 0}}}},
        {"cells from tile data",
         [&] {
             TileLayer other;
             other.set_cell(1, 1, 0, {0, 0});
             // Replaces the cells instead of adding to them: the old cell (0, 0) is gone
             // afterwards.
             _layer->set_tile_data(other.tile_data());
         },
         {{{16, 16}, {0, 0}}}},
        {"another tile set", [&] { _layer->set_tile_set(std::make_shared<TileSet>()); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(quads(), c.drawn);
    }
}

TEST_F(TileLayerDrawing, OpaqueTilesDrawFirstInTheirOwnCommandUnlessTilesOverlap) {
    // Left region opaque, right one with a single see-through pixel.
    Image half(48, 24, Color(0.5f, 0.5f, 0.5f, 1.0f));
    // Pixel (28, 10) falls in the second region for both sizes used below: columns 16 to 31 with
    // 16-pixel regions, 24 to 47 with 24-pixel ones.
    half.set_pixel(28, 10, Color(0, 0, 0, 0));
    ASSERT_TRUE(half.save_png_file((_root / "assets/half.png").string()));
    struct Case {
        const char* name;
        TileCoords region;
        std::vector<bool> command_opacity;
        std::vector<float> first_x;  ///< of the quads in draw order
    };
    // The cells hold see-through, opaque and see-through tiles. Regions that fit cannot overlap,
    // so the opaque quad at 16 moves to the front. Regions of 24 are centred on their cells and
    // start (24 - 16) / 2 = 4 pixels early, at -4, 12 and 28; they overlap, so cell order is kept
    // and the opaque quad splits the list into three commands.
    const Case cases[] = {
        {"regions fit their cells", {16, 16}, {true, false}, {16, 0, 32}},
        {"regions larger than cells", {24, 24}, {false, true, false}, {-4, 12, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto set = std::make_shared<TileSet>();
        auto source = std::make_unique<TileAtlasSource>("assets/half", c.region);
        source->create_tile({0, 0});
        source->create_tile({1, 0});
        set->add_source(std::move(source), 0);
        _layer->set_tile_set(set);
        _layer->set_cell(0, 0, 0, {1, 0});
        _layer->set_cell(1, 0, 0, {0, 0});
        _layer->set_cell(2, 0, 0, {1, 0});
        const DrawList& list = _graph.extension<Viewport>().collect_draw_list();
        std::vector<bool> opacity;
        for (const DrawCommand& command : list.commands) opacity.push_back(command.opaque);
        EXPECT_EQ(opacity, c.command_opacity);
        std::vector<float> first_x;
        for (size_t i = 0; i < list.vertices.size(); i += 6) {
            first_x.push_back(list.vertices[i].position.x);
        }
        EXPECT_EQ(first_x, c.first_x);
    }
}

TEST_F(TileLayerDrawing, MissingAtlasImageIsReportedOnce) {
    _layer->set_cell(0, 0, 1, {0, 0});
    _layer->set_cell(1, 0, 0, {0, 0});
    // Has to be in place before the first draw, because that is when the missing image is
    // reported.
    LogCapture log;
    EXPECT_EQ(quads().size(), 1u);
    // Drawing again must add no second report. The tile from the good atlas is drawn both times,
    // so one missing image does not stop the rest of the layer.
    EXPECT_EQ(quads().size(), 1u);
    const auto errors = std::count_if(log.lines().begin(), log.lines().end(), [](const auto& l) {
        return l.find("assets/missing") != std::string::npos;
    });
    EXPECT_EQ(errors, 1);
}

}  // namespace
}  // namespace tarvik
