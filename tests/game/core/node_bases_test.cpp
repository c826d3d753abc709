// The render bases every node class declares as it is constructed: transform and draw walks
// take them on trust, so each registered class must report exactly what its casts find.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/object/class_db.h"
#include "engine/register_engine_classes.h"
#include "engine/render/drawable.h"
#include "engine/render/render_role.h"
#include "engine/render/screen_layer.h"
#include "engine/render/transformable.h"
#include "engine/scene/node.h"
#include "game/register_game_classes.h"

namespace tarvik {
namespace {

TEST(NodeBases, EveryNodeClassReportsTheRenderBasesItsCastsFind) {
    register_engine_classes();
    register_game_classes();
    int nodes = 0;
    for (const std::string& name : ClassDB::class_names()) {
        std::unique_ptr<Object> object = ClassDB::create(name);
        const auto* node = dynamic_cast<const Node*>(object.get());
        if (!node) continue;
        ++nodes;
        uint8_t by_cast = 0;
        if (dynamic_cast<const Drawable*>(node)) by_cast |= render_role::DRAWABLE;
        if (dynamic_cast<const Transformable*>(node)) by_cast |= render_role::TRANSFORMABLE;
        if (dynamic_cast<const ScreenLayer*>(node)) by_cast |= render_role::SCREEN_LAYER;
        EXPECT_EQ(render_role::of(node), by_cast) << name;
    }
    EXPECT_GT(nodes, 100) << "the game's node classes were not all registered";
}

}  // namespace
}  // namespace tarvik
