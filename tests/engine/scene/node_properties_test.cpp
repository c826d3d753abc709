// Node settings reachable by name (scene files and records set them this way), and metadata.
#include <gtest/gtest.h>

#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

// The loop uses a fresh Node per case, so no value set in one case can leak into the next. set()
// must accept the value, get() must return an equal Variant, and the class's PropertyInfo must
// exist.
TEST(NodeProperties, SettingsAreReachableByName) {
    struct Case {
        const char* property;
        Variant value;
        bool stored;
    };
    const Case cases[] = {
        {"name", "Player", false},
        {"process_mode", static_cast<int64_t>(ProcessMode::ALWAYS), true},
        {"process_priority", 100, true},
        {"physics_process_priority", -1000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        Node node;
        EXPECT_TRUE(node.set(c.property, c.value));
        EXPECT_EQ(node.get(c.property), c.value);
        const PropertyInfo* info = node.class_info().find_property(c.property);
        // ASSERT ends the test here, since the next line dereferences info.
        ASSERT_NE(info, nullptr);
        // The name can be set and read like the others, yet it is the one case whose PropertyInfo
        // reports stored() as false.
        EXPECT_EQ(info->stored(), c.stored);
    }
    // The loop only reads back through get(). The typed getters here prove that set() reaches the
    // same state process_mode() and physics_process_priority() return.
    Node node;
    node.set("process_mode", static_cast<int64_t>(ProcessMode::DISABLED));
    node.set("physics_process_priority", 7);
    EXPECT_EQ(node.process_mode(), ProcessMode::DISABLED);
    EXPECT_EQ(node.physics_process_priority(), 7);
}

TEST(NodeProperties, NameSetByPropertyStaysUniqueAmongSiblings) {
    SceneGraph graph;
    graph.root()->add_new_child<Node>("Player");
    Node* other = graph.root()->add_new_child<Node>("Other");
    other->set("name", "Player");
    // rfind with position 0 can match only at the very start, so this is a prefix test: 0 for a
    // generated "@Node@..." name, npos for "Player".
    EXPECT_EQ(other->name().rfind("@Node@", 0), 0u);
}

TEST(NodeMeta, ValuesByKeyWithAFallback) {
    Node node;
    EXPECT_FALSE(node.has_meta("_pool_key"));
    EXPECT_EQ(node.get_meta("_pool_key", "none"), Variant("none"));
    node.set_meta("_pool_key", "scenes/fx/spark");
    node.set_meta("_pool_active", true);
    EXPECT_EQ(node.get_meta("_pool_key"), Variant("scenes/fx/spark"));
    EXPECT_TRUE(node.get_meta("_pool_active").to_bool());
    node.remove_meta("_pool_key");
    EXPECT_FALSE(node.has_meta("_pool_key"));
    EXPECT_TRUE(node.has_meta("_pool_active"));
}

TEST(NodeProperties, OwnerAndSceneFilePathAreKeptAsGiven) {
    SceneGraph graph;
    Node* scene = graph.root()->add_new_child<Node>("Player");
    scene->set_scene_file_path("scenes/player/player");
    Node* sprite = scene->add_new_child<Node>("Sprite");
    sprite->set_owner(scene);
    EXPECT_EQ(sprite->owner(), scene);
    EXPECT_EQ(scene->scene_file_path(), "scenes/player/player");
    scene->queue_free();
    auto loose = std::make_unique<Node>("Loose");
    // Set while the scene is still alive, as queue_free() waits for the step below. After that
    // step the owner must read as null instead of pointing at a freed node.
    loose->set_owner(scene);
    graph.step_physics(1);
    EXPECT_EQ(loose->owner(), nullptr) << "the owner is a weak handle";
}

}  // namespace
}  // namespace tarvik
