// Every trigger of the three checked-in levels can be set off on foot: for each spawn zone, go
// zone, checkpoint, boss arena, hostage and pickup there is a spot of the level's walkable ground
// (the tops of its colliding tile layers, one-way planks included) where a soldier standing
// upright overlaps the trigger's area. A zone that no one can touch keeps its enemies away for
// good, and a level still looks whole while it plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/tile_layer_collision.h"
#include "engine/register_engine_classes.h"
#include "engine/render/tile_layer.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/node.h"
#include "game/register_game_classes.h"

namespace tarvik {
namespace {

/// A closed range of x.
struct Span {
    float lo;
    float hi;
};

/// A stretch of ground: feet may stand at any x strictly inside one of `feet`, at height `y`.
struct Footing {
    float y;
    std::vector<Span> feet;
};

/// `from` minus the open range (lo, hi).
std::vector<Span> cut(const std::vector<Span>& from, float lo, float hi) {
    std::vector<Span> out;
    for (const Span& s : from) {
        if (hi <= s.lo || lo >= s.hi) {
            out.push_back(s);
            continue;
        }
        if (s.lo <= lo) out.push_back({s.lo, lo});
        if (hi <= s.hi) out.push_back({hi, s.hi});
    }
    return out;
}

bool overlaps(float a_lo, float a_hi, float b_lo, float b_hi) {
    return a_lo < b_hi && b_lo < a_hi;
}

/// The soldier's standing body relative to its feet, as the player scene gives it.
Rect2 standing_body() {
    const auto scene = ResourceLoader::load_as<SceneAsset>("scenes/player/player");
    if (!scene) return {};
    const std::unique_ptr<Node> player = scene->create();
    const auto* shape = player ? player->get_node_as<Collider>("StandingShape") : nullptr;
    return shape ? shape->world_shape().aabb : Rect2();
}

/// Where a body of `body` (relative to its feet) can stand on the level: on the top of every
/// shape of its colliding tile layers, less the places where a solid shape is in the way.
std::vector<Footing> footings(const Node& level, Rect2 body) {
    std::vector<ConvexShape> all, solid;
    for (const auto& child : level.children()) {
        const auto* layer = dynamic_cast<const TileLayer*>(child.get());
        if (!layer || !layer->collision_enabled()) continue;
        for (const TileShape& tile : TileLayerCollision::build(*layer)) {
            const ConvexShape placed = tile.shape.transformed(layer->global_transform());
            all.push_back(placed);
            if (!tile.one_way) solid.push_back(placed);
        }
    }
    std::vector<Footing> out;
    for (const ConvexShape& ground : all) {
        // A box body stays up while any of its bottom edge is over the ground, so its feet
        // may stand past the ends by up to half its width.
        const Rect2 top = ground.aabb;
        Footing footing{top.position.y,
                        {{top.position.x - body.end().x, top.end().x - body.position.x}}};
        const float body_top = footing.y + body.position.y;
        const float body_bottom = footing.y + body.end().y;
        for (const ConvexShape& wall : solid) {
            const Rect2 w = wall.aabb;
            if (!overlaps(w.position.y, w.end().y, body_top, body_bottom)) continue;
            footing.feet =
                cut(footing.feet, w.position.x - body.end().x, w.end().x - body.position.x);
        }
        if (!footing.feet.empty()) out.push_back(std::move(footing));
    }
    return out;
}

/// The collision areas that watch for the player: the hostage's contact area, else the
/// trigger's own shapes.
std::vector<Rect2> areas_of(const Node& trigger) {
    const Node* area = trigger.get_node("ContactArea");
    if (!area) area = &trigger;
    std::vector<Rect2> out;
    for (const auto& child : area->children()) {
        if (const auto* shape = dynamic_cast<const Collider*>(child.get())) {
            out.push_back(shape->world_shape().aabb);
        }
    }
    return out;
}

bool touched_standing(const std::vector<Footing>& ground, Rect2 body, Rect2 area) {
    for (const Footing& footing : ground) {
        if (!overlaps(area.position.y, area.end().y, footing.y + body.position.y,
                      footing.y + body.end().y)) {
            continue;
        }
        // Feet strictly inside this range put the body over the area.
        const float lo = area.position.x - body.end().x;
        const float hi = area.end().x - body.position.x;
        for (const Span& feet : footing.feet) {
            if (std::max(feet.lo, lo) < std::min(feet.hi, hi)) return true;
        }
    }
    return false;
}

TEST(LevelTriggerReach, EveryTriggerIsTouchedByASoldierStandingOnTheGround) {
    register_engine_classes();
    register_game_classes();
    const Rect2 body = standing_body();
    ASSERT_GT(body.size.y, 0.0f);
    for (const char* path :
         {"levels/level1/level1", "levels/level2/level2", "levels/level3/level3"}) {
        SCOPED_TRACE(path);
        const auto scene = ResourceLoader::load_as<SceneAsset>(path);
        ASSERT_NE(scene, nullptr);
        const std::unique_ptr<Node> level = scene->create();
        ASSERT_NE(level, nullptr);
        const std::vector<Footing> ground = footings(*level, body);
        ASSERT_FALSE(ground.empty());

        int checked = 0;
        for (const char* group : {"Triggers", "Entities/Hostages", "Entities/Pickups"}) {
            const Node* parent = level->get_node(group);
            ASSERT_NE(parent, nullptr) << group;
            for (const auto& trigger : parent->children()) {
                const std::vector<Rect2> areas = areas_of(*trigger);
                EXPECT_FALSE(areas.empty()) << trigger->name() << " has no area";
                const bool touched = std::any_of(areas.begin(), areas.end(), [&](Rect2 area) {
                    return touched_standing(ground, body, area);
                });
                EXPECT_TRUE(touched)
                    << group << "/" << trigger->name() << " is out of reach of a standing soldier";
                ++checked;
            }
        }
        EXPECT_GT(checked, 20);
    }
}

}  // namespace
}  // namespace tarvik
