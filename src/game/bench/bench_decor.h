// BenchDecor: dresses the one-screen bench in a level's look. It borrows the level's background
// layers, repeats the level's whole ground columns along the bench's floor and stands the first
// prop kinds of the level on it. A level's pieces are gathered from its scene once per process.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/object/object.h"
#include "engine/render/render_fwd.h"
#include "engine/render/tile_layer.h"
#include "engine/render/transformable.h"
#include "engine/resource/resource_fwd.h"
#include "game/data/data_fwd.h"

namespace tarvik {

class BenchDecor : public Transformable {
    TARVIK_CLASS(BenchDecor, Transformable)

public:
    static constexpr int GROUND_ROW = 14;
    static constexpr int BOTTOM_ROW = 16;
    static constexpr int SCAN_COLUMNS = 160;
    static constexpr int TILE_SIZE = 16;

    /// One ground column, from row 14 down to row 16.
    using Column = std::vector<TileCell>;
    struct Pieces {
        std::vector<std::shared_ptr<SceneAsset>> layers;
        std::shared_ptr<TileSet> tile_set;
        std::vector<Column> columns;
        std::vector<std::shared_ptr<SceneAsset>> props;
    };

    BenchDecor();
    ~BenchDecor() override;
    static void bind(ClassBuilder<BenchDecor>& b);

    /// Where props stand, as fractions of the bench's width; also the most props placed.
    std::vector<double> prop_slots = {0.2, 0.27, 0.34, 0.66, 0.73, 0.8};
    /// The backdrop shown; null before the first.
    std::shared_ptr<LevelData> current;

    void apply(const std::shared_ptr<LevelData>& data, TileLayer* tiles, Node* props_parent,
               double width, bool with_props);
    void place_props(Node* props_parent, double width, bool with_props);

    /// The level's pieces, gathered on first use.
    static const Pieces& pieces_of(const LevelData& data);
    /// How many level scenes were instanced for the bench so far (each once).
    static int gathered_count();
    static Pieces gather(Node* level_root);

private:
    static void _scan_columns(const TileLayer& tiles, std::vector<Column>& out);
};

}  // namespace tarvik
