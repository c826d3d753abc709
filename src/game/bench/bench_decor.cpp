/*
 * Breaks a whole level scene into reusable pieces and rebuilds the bench's look from them. A
 * level's scene is instanced once, its layers and prop scenes are kept as assets and its ground as
 * columns of tile cells, and the instance is then freed. apply() removes the old backdrop, creates
 * the layers under this node, lays the floor and ends with place_props(), which can also be called
 * alone to switch the props. Both read one process-wide cache keyed by level id.
 */
#include "game/bench/bench_decor.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/render/parallax_layer.h"
#include "engine/render/screen_layer.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/resource/scene_packer.h"
#include "game/data/level_data.h"
#include "game/props/destructible_prop.h"
#include "game/props/score_bonus.h"

namespace tarvik {

namespace {

// A std::map keeps references to its elements valid when others are added, which lets pieces_of()
// hand out references into it.
std::map<std::string, BenchDecor::Pieces>& cache() {
    static std::map<std::string, BenchDecor::Pieces> pieces;
    return pieces;
}

int gathered = 0;

void free_children(Node* node) {
    while (node && node->child_count() > 0) {
        // Detached at once, so a new backdrop's names never collide with the old one's.
        std::unique_ptr<Node> gone = node->remove_child(node->child(node->child_count() - 1));
    }
}

// Makes root the owner of every node below it, at any depth. gather() runs this on a layer just
// before capturing it, while the nodes still carry the owners they got in the level.
void own_subtree(Node* root, Node* at) {
    for (const auto& child : at->children()) {
        child->set_owner(root);
        own_subtree(root, child.get());
    }
}

void collect_props(Node* node, std::set<std::string>& seen,
                   std::vector<std::shared_ptr<SceneAsset>>& out) {
    const bool prop =
        dynamic_cast<DestructibleProp*>(node) != nullptr || dynamic_cast<ScoreBonus*>(node);
    // The insert stands last, so only props with a scene path are recorded. Each path counts once,
    // in tree order, which decides the slot a prop kind gets; a path that fails to load is not
    // tried again.
    if (prop && !node->scene_file_path().empty() && seen.insert(node->scene_file_path()).second) {
        if (auto scene = ResourceLoader::load_as<SceneAsset>(node->scene_file_path())) {
            out.push_back(std::move(scene));
        }
    }
    for (const auto& child : node->children()) collect_props(child.get(), seen, out);
}

}  // namespace

BenchDecor::BenchDecor() = default;
BenchDecor::~BenchDecor() = default;

void BenchDecor::bind(ClassBuilder<BenchDecor>& b) {
    b.property("prop_slots", &BenchDecor::prop_slots);
}

int BenchDecor::gathered_count() {
    return gathered;
}

void BenchDecor::_scan_columns(const TileLayer& tiles, std::vector<Column>& out) {
    for (int x = 0; x < SCAN_COLUMNS; ++x) {
        // Something stands on the ground here, or the column is a pit or a wall.
        if (!tiles.get_cell(x, GROUND_ROW - 1).empty()) continue;
        Column column;
        for (int y = GROUND_ROW; y <= BOTTOM_ROW; ++y) {
            const TileCell cell = tiles.get_cell(x, y);
            if (cell.empty()) break;
            column.push_back(cell);
        }
        // Only a column filled in all three rows is kept. One with cells in rows 14 and 15 but
        // none in 16 is dropped whole, so repeating the columns never leaves a hole in the floor.
        if (column.size() == BOTTOM_ROW - GROUND_ROW + 1) out.push_back(std::move(column));
    }
}

BenchDecor::Pieces BenchDecor::gather(Node* root) {
    Pieces pieces;
    for (const auto& child : root->children()) {
        Node* node = child.get();
        const bool layer =
            dynamic_cast<ParallaxLayer*>(node) != nullptr ||
            (dynamic_cast<ScreenLayer*>(node) != nullptr && node->name() == "Background");
        // Only direct children of the level's root are looked at, and a ScreenLayer counts only
        // under the name "Background".
        if (!layer) continue;
        own_subtree(node, node);
        if (auto captured = ScenePacker::capture(node)) pieces.layers.push_back(captured);
    }
    if (const auto* tiles = root->get_node_as<TileLayer>("Tiles")) {
        pieces.tile_set = tiles->tile_set();
        _scan_columns(*tiles, pieces.columns);
    }
    // At least one column must exist, because apply() takes x modulo the number of columns and
    // zero would be a division by zero. The stand-by column is one tile at atlas (0, 0) with two
    // at (1, 0) below it.
    if (pieces.columns.empty()) {
        TileCell top;
        top.source_id = 0;
        top.atlas = {0, 0};
        TileCell below;
        below.source_id = 0;
        below.atlas = {1, 0};
        pieces.columns.push_back({top, below, below});
    }
    std::set<std::string> seen;
    collect_props(root, seen, pieces.props);
    return pieces;
}

const BenchDecor::Pieces& BenchDecor::pieces_of(const LevelData& data) {
    auto found = cache().find(data.id);
    if (found != cache().end()) return found->second;
    Pieces pieces;
    auto scene = ResourceLoader::load_as<SceneAsset>(data.scene_path);
    std::unique_ptr<Node> root = scene ? scene->create() : nullptr;
    // Counted even when the scene could not be created. The result is cached in that case too, so
    // an id is counted and its error logged only once.
    ++gathered;
    if (root) {
        pieces = gather(root.get());
    } else {
        Log::error("BenchDecor: cannot instance the scene of level %s", data.id.c_str());
        // Gathering from an empty node gives no layers or props but still yields the stand-by
        // ground column, so apply() needs no special case.
        pieces = gather(std::make_unique<Node>().get());
    }
    return cache().emplace(data.id, std::move(pieces)).first->second;
}

void BenchDecor::apply(const std::shared_ptr<LevelData>& data, TileLayer* tiles, Node* props_parent,
                       double width, bool with_props) {
    // Set before the null check, so that after a null level place_props() has nothing to place.
    current = data;
    free_children(this);
    if (!data) return;
    const Pieces& pieces = pieces_of(*data);
    for (const auto& layer : pieces.layers) {
        if (std::unique_ptr<Node> made = layer->create()) add_child(std::move(made));
    }
    if (tiles) {
        tiles->clear();
        tiles->set_tile_set(pieces.tile_set);
        // A width of 480 gives 30 + 2 = 32, so x runs from -1 to 31: one column beyond the left
        // edge and two beyond the right.
        const int count = static_cast<int>(std::ceil(width / TILE_SIZE)) + 2;
        const int n = static_cast<int>(pieces.columns.size());
        for (int x = -1; x < count; ++x) {
            // In C++ the remainder of a negative number is negative, so n is added and the
            // remainder taken again. With n = 5, x = -1 gives -1, then 4, the last column.
            const Column& column = pieces.columns[static_cast<size_t>(((x % n) + n) % n)];
            for (int row = 0; row < static_cast<int>(column.size()); ++row) {
                tiles->set_cell(x, GROUND_ROW + row, column[row].source_id, column[row].atlas);
            }
        }
    }
    place_props(props_parent, width, with_props);
}

void BenchDecor::place_props(Node* props_parent, double width, bool with_props) {
    if (!props_parent) return;
    free_children(props_parent);
    if (!with_props || !current) return;
    const Pieces& pieces = pieces_of(*current);
    const size_t count = std::min(pieces.props.size(), prop_slots.size());
    for (size_t i = 0; i < count; ++i) {
        std::unique_ptr<Node> made = pieces.props[i]->create();
        auto* placed = dynamic_cast<Transformable*>(made.get());
        // A scene whose root has no position is freed here, and its slot stays empty.
        if (!placed) continue;
        // The position is set before the node joins the tree, so it enters already in place. At
        // width 480, slot 0.27 gives 129.6, rounded to 130, and y is 14 * 16 = 224, the bench's
        // ground line.
        placed->set_position({static_cast<float>(std::round(width * prop_slots[i])),
                              static_cast<float>(GROUND_ROW * TILE_SIZE)});
        props_parent->add_child(std::move(made));
    }
}

}  // namespace tarvik
