/*
 * Checks scene files through both of their stages: loading turns JSON into a SceneAsset holding a
 * flat list of node data, and create() builds a node tree from it, bringing in instanced
 * sub-scenes. The fixture supplies an enemy scene and a data record which the tests combine with
 * scenes of their own. Malformed text is refused at load, while self-instancing, excessive depth
 * and excessive size show only in create(), after a successful load. Since loaded assets are
 * cached by path, a test that rewrites a file must clear the cache before loading it again.
 */
#include "engine/resource/scene_asset.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../../support/temp_data_root.h"
#include "engine/core/log.h"
#include "engine/object/class_db.h"
#include "engine/resource/install_scene_loader.h"
#include "engine/resource/resource_loader.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

// A minimal record for actors to point at. Its default is 0 and the fixture's file says 1, so
// reading 1 proves that the file was used.
class SceneTestData : public Resource {
    TARVIK_CLASS(SceneTestData, Resource)

public:
    int value = 0;
    static void bind(ClassBuilder<SceneTestData>& b) { b.property("value", &SceneTestData::value); }
};

// Combines plain fields with two properties whose text in the file stands for something else: a
// node in the tree and a resource on disk. The defaults differ from the values in the scene files,
// so a result shows where it came from: health 3 is the class, 10 the enemy scene, 50 the level's
// override.
class SceneTestActor : public Node {
    TARVIK_CLASS(SceneTestActor, Node)

public:
    Vector2 position;
    double speed = 1.0;
    int health = 3;
    std::string label;

    Node* target() const { return _target.get(); }
    // The property is bound through this pair of accessors because the member is a Ref<Node> while
    // the property deals in Node pointers.
    void set_target(Node* node) { _target = node; }
    SceneTestData* data() const { return _data; }
    void set_data(SceneTestData* data) { _data = data; }

    // The flags decide how a string is read: for "target" as a path from the node to another node,
    // for "data" as the path of a resource to load. Without them both would be just text.
    static void bind(ClassBuilder<SceneTestActor>& b) {
        b.property("position", &SceneTestActor::position)
            .property("speed", &SceneTestActor::speed)
            .property("health", &SceneTestActor::health)
            .property("label", &SceneTestActor::label)
            .property("target", &SceneTestActor::target, &SceneTestActor::set_target,
                      PROPERTY_STORED | PROPERTY_NODE_PATH)
            .property("data", &SceneTestActor::data, &SceneTestActor::set_data,
                      PROPERTY_STORED | PROPERTY_RESOURCE_PATH);
    }

private:
    Ref<Node> _target;
    SceneTestData* _data = nullptr;  // records live in the loader's cache
};

// Opens a data folder for each test and fills it with the two files that the other scenes refer
// to, scenes/enemy and resources/data/one.
class SceneAssetFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ClassDB::register_class<Node>();
        ClassDB::register_class<SceneTestActor>();
        ClassDB::register_class<SceneTestData>();
        _data = std::make_unique<testing::TempDataRoot>("tarvik_scenes");
        _root = _data->path();
        // Parent paths start at the root and leave out its name: "." is Enemy itself and "Visual"
        // its child. The "target" of Enemy names a node that is listed only after it.
        write("scenes/enemy", R"({"format": 1, "nodes": [
            {"name": "Enemy", "type": "SceneTestActor", "groups": ["enemy"],
             "properties": {"speed": 2.5, "health": 10, "target": "Visual"}},
            {"name": "Visual", "parent": ".", "type": "Node"},
            {"name": "Gun", "parent": "Visual", "type": "SceneTestActor",
             "properties": {"label": "gun"}}]})");
        write("resources/data/one", R"({"type": "SceneTestData", "value": 1})");
    }
    void TearDown() override { _data.reset(); }
    // Adds ".json" itself, so tests use the same path for writing as for loading.
    void write(const std::string& path, const std::string& text) {
        _data->write(path + ".json", text);
    }
    // Gives null if the node is null or of another class. Where a test uses the result without a
    // check, a wrong tree ends in a crash and not in a reported failure.
    static SceneTestActor* actor(Node* node) { return dynamic_cast<SceneTestActor*>(node); }

    std::unique_ptr<testing::TempDataRoot> _data;
    std::filesystem::path _root;
};

// Level targets the Gun inside Boss, a node this file never declares and which exists only once
// the enemy scene has been instanced, so the path cannot be resolved while Level itself is being
// made. Marker is likewise placed under a node that belongs to the instance. Grunt gives a type
// next to its instance, which is allowed.
constexpr const char* LEVEL = R"({"format": 1, "nodes": [
    {"name": "Level", "type": "SceneTestActor",
     "properties": {"label": "level", "target": "Entities/Boss/Visual/Gun",
                    "data": "resources/data/one"}},
    {"name": "Entities", "parent": ".", "type": "Node", "groups": ["entities"]},
    {"name": "Boss", "parent": "Entities", "instance": "scenes/enemy", "groups": ["boss"],
     "properties": {"health": 50, "position": {"$vec2": [10, 20]}}},
    {"name": "Marker", "parent": "Entities/Boss/Visual", "type": "SceneTestActor"},
    {"name": "Grunt", "parent": "Entities", "instance": "scenes/enemy", "type": "SceneTestActor"}]})";

TEST_F(SceneAssetFiles, CreateBuildsTheTreeWithInstancedSubScenes) {
    write("scenes/level", LEVEL);
    std::shared_ptr<SceneAsset> asset = ResourceLoader::load_as<SceneAsset>("scenes/level");
    ASSERT_NE(asset, nullptr);
    // The returned pointer owns the whole tree; the node pointers taken from it below are borrowed
    // and end with it.
    std::unique_ptr<Node> level = asset->create();
    ASSERT_NE(level, nullptr);

    EXPECT_EQ(level->name(), "Level");
    EXPECT_EQ(level->class_name(), "SceneTestActor");
    EXPECT_EQ(level->scene_file_path(), "scenes/level");
    EXPECT_EQ(level->owner(), nullptr);
    EXPECT_EQ(actor(level.get())->label, "level");

    Node* entities = level->get_node("Entities");
    ASSERT_NE(entities, nullptr);
    EXPECT_EQ(entities->owner(), level.get());
    EXPECT_TRUE(entities->is_in_group("entities"));

    auto* boss = actor(level->get_node("Entities/Boss"));
    ASSERT_NE(boss, nullptr);
    // The root of an instance keeps the path of its own scene file, although its owner is the root
    // of the scene that placed it.
    EXPECT_EQ(boss->scene_file_path(), "scenes/enemy");
    EXPECT_EQ(boss->owner(), level.get());
    // Groups from the sub-scene and from the instancing entry add up; the second list does not
    // replace the first.
    EXPECT_TRUE(boss->is_in_group("enemy"));
    EXPECT_TRUE(boss->is_in_group("boss"));
    EXPECT_EQ(boss->health, 50);  // set on the instance
    EXPECT_EQ(boss->speed, 2.5);  // from the sub-scene
    EXPECT_EQ(boss->position, Vector2(10.0f, 20.0f));
    Node* visual = boss->get_node("Visual");
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(boss->target(), visual);  // resolved inside the sub-scene
    EXPECT_EQ(visual->owner(), boss);   // the sub-scene's nodes belong to its root
    EXPECT_EQ(boss->get_node("Visual/Gun")->owner(), boss);

    Node* marker = level->get_node("Entities/Boss/Visual/Marker");
    ASSERT_NE(marker, nullptr);
    // Ownership follows the file that declares a node, not its place in the tree. Marker sits
    // among nodes owned by Boss but was declared by the level, so the level's root owns it.
    EXPECT_EQ(marker->owner(), level.get());
    // Spans the instance boundary, which works only if targets are resolved after the sub-scene
    // has been built.
    EXPECT_EQ(actor(level.get())->target(), level->get_node("Entities/Boss/Visual/Gun"));
    ASSERT_NE(actor(level.get())->data(), nullptr);
    EXPECT_EQ(actor(level.get())->data()->value, 1);
    EXPECT_EQ(actor(level.get())->data()->path(), "resources/data/one");

    auto* grunt = actor(level->get_node("Entities/Grunt"));
    ASSERT_NE(grunt, nullptr);
    // No override is given here, so the enemy scene's value shows through. The change to 50 on
    // Boss did not leak into the shared asset.
    EXPECT_EQ(grunt->health, 10);
    EXPECT_NE(grunt->get_node("Visual"), visual);
    // Marker was added to one instance of the enemy scene and must not appear in the other.
    EXPECT_EQ(grunt->get_node("Visual/Marker"), nullptr);
}

TEST_F(SceneAssetFiles, EveryCreateGivesAFreshTree) {
    write("scenes/level", LEVEL);
    std::shared_ptr<SceneAsset> asset = ResourceLoader::load_as<SceneAsset>("scenes/level");
    ASSERT_NE(asset, nullptr);
    std::unique_ptr<Node> first = asset->create();
    std::unique_ptr<Node> second = asset->create();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Changing the first tree shows that nothing is shared: the second still has 50.
    actor(first->get_node("Entities/Boss"))->health = 1;
    EXPECT_EQ(actor(second->get_node("Entities/Boss"))->health, 50);
    // The target has to be this tree's own Gun. A pointer resolved once and reused would lead into
    // the first tree.
    EXPECT_EQ(actor(second.get())->target(), second->get_node("Entities/Boss/Visual/Gun"));
}

TEST_F(SceneAssetFiles, ADeepChainKeepsEveryNodeUnderItsParent) {
    // Each node names its parent by the whole path from the root, so the file grows with the
    // square of the depth; at the bottom, nodes are placed inside an instanced scene.
    constexpr int DEPTH = 2000;
    // The closing "]}" is left off until the text is written, so that more nodes can be appended
    // to it.
    std::string text = R"({"format": 1, "nodes": [{"name": "R", "type": "Node"})";
    std::string path = ".";
    for (int i = 0; i < DEPTH; ++i) {
        // The first N has parent ".", the second "N", the third "N/N". After the loop the path has
        // 2000 parts and names the deepest N.
        text += R"(, {"name": "N", "type": "Node", "parent": ")" + path + "\"}";
        path = i == 0 ? std::string("N") : path + "/N";
    }
    text += R"(, {"name": "E", "parent": ")" + path + R"(", "instance": "scenes/enemy"})";
    // Visual comes from the enemy scene, so no entry in this file matches the parent path.
    text += R"(, {"name": "M", "parent": ")" + path + R"(/E/Visual", "type": "Node"})";
    text += R"(, {"name": "Below", "parent": ")" + path + R"(/E/Visual/M", "type": "Node"})";
    write("scenes/deep", text + "]}");

    std::shared_ptr<SceneAsset> asset = ResourceLoader::load_as<SceneAsset>("scenes/deep");
    ASSERT_NE(asset, nullptr);
    const std::vector<SceneNodeData>& nodes = asset->nodes();
    // One root, 2000 nodes in the chain, then E, M and Below: 2004 entries.
    ASSERT_EQ(nodes.size(), static_cast<size_t>(DEPTH + 4));
    // Entries keep the order of the file. N number i hangs under entry i - 1, and E at 2001 under
    // the last N at 2000.
    for (int i = 1; i <= DEPTH + 1; ++i) ASSERT_EQ(nodes[i].parent, i - 1) << "node " << i;
    EXPECT_EQ(nodes[DEPTH + 2].parent, -1);  // inside the instance: found when the tree is made
    // M is an entry of this file, so Below gets an ordinary index even though M's own parent is
    // still open.
    EXPECT_EQ(nodes[DEPTH + 3].parent, DEPTH + 2);

    std::unique_ptr<Node> tree = asset->create();
    ASSERT_NE(tree, nullptr);
    Node* below = tree->get_node(path + "/E/Visual/M/Below");
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(below->owner(), tree.get());
    // Climbs from Below over M to Visual, the node that could be matched only after the instance
    // was made.
    EXPECT_EQ(below->parent()->parent(), tree->get_node(path + "/E/Visual"));

    // A second node under the same deep path is still a duplicate.
    write("scenes/deep",
          text + R"(, {"name": "E", "type": "Node", "parent": ")" + path + R"("}]})");
    // Without this the path would still give the valid asset loaded above, and the new text would
    // not be read.
    ResourceLoader::clear_cache();
    LogCapture log;
    EXPECT_EQ(ResourceLoader::load_as<SceneAsset>("scenes/deep"), nullptr);
    EXPECT_TRUE(log.contains("duplicate node '" + path + "/E'"));
}

TEST_F(SceneAssetFiles, ASceneInstancingItselfIsRefused) {
    // Each file is well formed by itself and the circle appears only when the instances are
    // followed. Loading must therefore succeed, and create() is the call that has to give null.
    write("scenes/a", R"({"format": 1, "nodes": [{"name": "A", "type": "Node"},
        {"name": "B", "parent": ".", "instance": "scenes/b"}]})");
    write("scenes/b", R"({"format": 1, "nodes": [{"name": "B", "type": "Node"},
        {"name": "A", "parent": ".", "instance": "scenes/a"}]})");
    write("scenes/self", R"({"format": 1, "nodes": [{"name": "S", "type": "Node"},
        {"name": "Again", "parent": ".", "instance": "scenes/self"}]})");
    LogCapture log;
    // The asset is used without a null check, so a refusal at load would crash here.
    EXPECT_EQ(ResourceLoader::load_as<SceneAsset>("scenes/a")->create(), nullptr);
    EXPECT_TRUE(
        log.contains("SceneAsset: scenes/a: instances itself (scenes/a -> scenes/b -> scenes/a)"));
    // The shortest circle, a single step, is reported in the same form with the path named twice.
    EXPECT_EQ(ResourceLoader::load_as<SceneAsset>("scenes/self")->create(), nullptr);
    EXPECT_TRUE(
        log.contains("SceneAsset: scenes/self: instances itself (scenes/self -> scenes/self)"));
}

TEST_F(SceneAssetFiles, DeepOrExplodingInstancingIsRefused) {
    // A chain s0 -> s1 -> ... deeper than allowed.
    const int chain = SceneAsset::MAX_INSTANCE_DEPTH + 3;
    for (int i = 0; i < chain; ++i) {
        std::string text = R"({"format": 1, "nodes": [{"name": "N", "type": "Node"})";
        // The last file has no instance. The chain is finite, so it is the depth that stops it and
        // not the check for circles.
        if (i + 1 < chain) {
            text += R"(, {"name": "Next", "parent": ".", "instance": "scenes/chain)" +
                    std::to_string(i + 1) + R"("})";
        }
        write("scenes/chain" + std::to_string(i), text + "]}");
    }
    // Each level instances the one below ten times: 111111 nodes at level 5.
    write("scenes/fan0", R"({"format": 1, "nodes": [{"name": "N", "type": "Node"}]})");
    // Each size is one more than ten times the size below it: 1, 11, 111, 1111, 11111, 111111.
    for (int level = 1; level <= 5; ++level) {
        std::string text = R"({"format": 1, "nodes": [{"name": "N", "type": "Node"})";
        for (int i = 0; i < 10; ++i) {
            // The index makes the ten names differ, since siblings with equal names are refused as
            // duplicates.
            text += R"(, {"name": "C)" + std::to_string(i) +
                    R"(", "parent": ".", "instance": "scenes/fan)" + std::to_string(level - 1) +
                    R"("})";
        }
        write("scenes/fan" + std::to_string(level), text + "]}");
    }
    LogCapture log;
    EXPECT_EQ(ResourceLoader::load_as<SceneAsset>("scenes/chain0")->create(), nullptr);
    EXPECT_TRUE(log.contains("instanced scenes nest deeper than 16"));
    // 11111 nodes stay under the limit of 100000 and must be built. fan5 is only five levels deep,
    // so its refusal can come from the node count alone.
    EXPECT_NE(ResourceLoader::load_as<SceneAsset>("scenes/fan4")->create(), nullptr);
    EXPECT_EQ(ResourceLoader::load_as<SceneAsset>("scenes/fan5")->create(), nullptr);
    EXPECT_TRUE(log.contains("the tree grows beyond 100000 nodes"));
}

TEST_F(SceneAssetFiles, BadScenesAreRefusedWithAReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Messages locate a fault as closely as is known at that point: "node 0" while the name is
    // missing, "node 0 'R'" once it has been read. Each error is matched as part of a line, so
    // several cases give only the telling end of it.
    const Case cases[] = {
        {R"({"format": 1, "nodes": [)", "ResourceLoader: scenes/bad: malformed JSON"},
        {R"({"nodes": [{"name": "R", "type": "Node"}]})", "SceneAsset: scenes/bad: no \"format\""},
        {R"({"format": 2, "nodes": [{"name": "R", "type": "Node"}]})", "unsupported format 2"},
        {R"({"format": 1, "nodes": []})", "\"nodes\" must be a non-empty list"},
        {R"({"format": 1, "nodes": {"name": "R"}})", "\"nodes\" must be a non-empty list"},
        {R"({"format": 1, "nodes": [5]})", "node 0 is not an object"},
        {R"({"format": 1, "nodes": [{"type": "Node"}]})", "node 0: no \"name\""},
        {R"({"format": 1, "nodes": [{"name": 7, "type": "Node"}]})", "\"name\" must be text"},
        {R"({"format": 1, "nodes": [{"name": "a/b", "type": "Node"}]})", "invalid name 'a/b'"},
        {R"({"format": 1, "nodes": [{"name": "..", "type": "Node"}]})", "invalid name '..'"},
        {R"({"format": 1, "nodes": [{"name": "R"}]})", "node 0 'R': no \"type\""},
        {R"({"format": 1, "nodes": [{"name": "R", "type": ["Node"]}]})", "\"type\" must be text"},
        {R"({"format": 1, "nodes": [{"name": "R", "type": "Nothing"}]})", "unknown type 'Nothing'"},
        {R"({"format": 1, "nodes": [{"name": "R", "type": "SceneTestData"}]})",
         "type 'SceneTestData' is not a node"},
        {R"({"format": 1, "nodes": [{"name": "R", "type": "Object"}]})",
         "type 'Object' is not a node"},
        {R"({"format": 1, "nodes": [{"name": "R", "type": "Node", "parent": "."}]})",
         "the first node is the root and has no parent"},
        {R"({"format": 1, "nodes": [{"name": "R", "instance": "scenes/enemy"}]})",
         "the root cannot be an instance"},
        {R"({"format": 1, "nodes": [{"name": "R", "type": "Node"}, {"name": "C", "type": "Node"}]})",
         "node 1 'C': no \"parent\""},
        {R"({"format": 1, "nodes": [{"name": "R", "type": "Node"},
             {"name": "C", "parent": "Nope", "type": "Node"}]})",
         "node 1 'C': parent 'Nope' not found"},
        {R"({"format": 1, "nodes": [{"name": "R", "type": "Node"},
             {"name": "C", "parent": "../x", "type": "Node"}]})",
         "parent '../x' not found"},
        {R"({"format": 1, "nodes": [{"name": "R", "type": "Node"},
             {"name": "C", "parent": 3, "type": "Node"}]})",
         "\"parent\" must be text"},
        {R"({"format": 1, "nodes": [{"name": "R", "type": "Node"},
             {"name": "C", "parent": ".", "type": "Node"},
             {"name": "C", "parent": ".", "type": "Node"}]})",
         "duplicate node 'C'"},
        {R"({"format": 1, "nodes": [{"name": "R", "type": "Node"},
             {"name": "C", "parent": ".", "instance": "../../etc/passwd"}]})",
         "invalid instance path '../../etc/passwd'"},
        {R"({"format": 1, "nodes": [{"name": "R", "type": "Node", "groups": "g"}]})",
         "\"groups\" must be a list"},
        {R"({"format": 1, "nodes": [{"name": "R", "type": "Node", "groups": [1]}]})",
         "every group must be a non-empty text"},
        {R"({"format": 1, "nodes": [{"name": "R", "type": "Node", "properties": [1]}]})",
         "\"properties\" must be an object"},
        {R"({"format": 1, "nodes": [{"name": "R", "type": "Node"}], "resources": []})",
         "\"resources\" must be an object"},
        {R"({"format": 1, "nodes": [{"name": "R", "type": "Node"}],
             "resources": {"1": {"type": "Node"}}})",
         "resource '1': 'Node' is not a record type"},
    };
    for (const Case& c : cases) {
        // All cases use the same path, so a cached asset from one case would hide the text of the
        // next.
        ResourceLoader::clear_cache();
        write("scenes/bad", c.text);
        // A fresh capture for each case ties the expected message to this text alone.
        LogCapture log;
        EXPECT_EQ(ResourceLoader::load_as<SceneAsset>("scenes/bad"), nullptr) << c.error;
        EXPECT_TRUE(log.contains(c.error))
            << c.error << " / got: " << (log.lines().empty() ? "" : log.lines()[0]);
    }
}

TEST_F(SceneAssetFiles, FaultsFoundWhileCreatingGiveNull) {
    struct Case {
        const char* text;
        const char* error;
    };
    // These texts are sound by themselves except for what they say about another file or its
    // nodes. The clash over "Visual", for example, exists only because the enemy scene brings a
    // child of that name, and "E/Nope" can be judged only when the nodes under E are known.
    const Case cases[] = {
        {R"({"format": 1, "nodes": [{"name": "R", "type": "Node"},
             {"name": "E", "parent": ".", "instance": "scenes/missing"}]})",
         "SceneAsset: scenes/bad: node 'E': cannot instance scenes/missing"},
        {R"({"format": 1, "nodes": [{"name": "R", "type": "Node"},
             {"name": "E", "parent": ".", "instance": "scenes/enemy"},
             {"name": "X", "parent": "E/Nope", "type": "Node"}]})",
         "node 'X': parent 'E/Nope' not found"},
        {R"({"format": 1, "nodes": [{"name": "R", "type": "Node"},
             {"name": "E", "parent": ".", "instance": "scenes/enemy"},
             {"name": "Visual", "parent": "E", "type": "Node"}]})",
         "duplicate node 'Visual' under 'E'"},
        {R"({"format": 1, "nodes": [{"name": "R", "type": "Node"},
             {"name": "E", "parent": ".", "instance": "scenes/enemy", "type": "SceneTestData"}]})",
         "type 'SceneTestData' is not a node"},
        {R"({"format": 1, "nodes": [{"name": "R", "type": "Node"},
             {"name": "E", "parent": ".", "instance": "resources/data/one"}]})",
         "resources/data/one is a SceneTestData, not a SceneAsset"},
    };
    for (const Case& c : cases) {
        ResourceLoader::clear_cache();
        write("scenes/bad", c.text);
        LogCapture log;
        std::shared_ptr<SceneAsset> asset = ResourceLoader::load_as<SceneAsset>("scenes/bad");
        // Null is accepted from either stage. A case passes if the load refuses the file or if
        // create() does, as long as the expected reason is logged.
        std::unique_ptr<Node> tree = asset ? asset->create() : nullptr;
        EXPECT_EQ(tree, nullptr) << c.error;
        EXPECT_TRUE(log.contains(c.error))
            << c.error << " / got: " << (log.lines().empty() ? "" : log.lines()[0]);
    }
}

TEST_F(SceneAssetFiles, UnfitPropertiesAreWarnedAndTheNodeKeepsItsDefaults) {
    // Apart from "health", every property is unfit: wrong type, unknown key, the reserved name, a
    // path that leaves the tree, and a resource of the wrong class. "health" follows the bad
    // "speed", so getting 7 shows that one refusal does not stop the rest.
    write("scenes/odd", R"({"format": 1, "nodes": [
        {"name": "R", "type": "SceneTestActor",
         "properties": {"speed": "fast", "health": 7, "colour": 1, "name": "Other",
                        "target": "../../Outside", "data": {"$resource": "scenes/enemy"}}}]})");
    LogCapture log;
    std::unique_ptr<Node> tree = ResourceLoader::load_as<SceneAsset>("scenes/odd")->create();
    ASSERT_NE(tree, nullptr);
    // The name comes from the node entry; "Other" among the properties has no effect.
    EXPECT_EQ(tree->name(), "R");
    EXPECT_EQ(actor(tree.get())->speed, 1.0);
    EXPECT_EQ(actor(tree.get())->health, 7);
    EXPECT_EQ(actor(tree.get())->target(), nullptr);
    // The enemy scene exists and can be loaded, but it is a SceneAsset and the setter takes a
    // SceneTestData, so the field stays null.
    EXPECT_EQ(actor(tree.get())->data(), nullptr);
    const std::string where = "SceneAsset: scenes/odd: node 'R': ";
    EXPECT_TRUE(log.contains(where + "property 'speed' on SceneTestActor"));
    EXPECT_TRUE(log.contains(where + "unknown property 'colour' on SceneTestActor; ignored"));
    EXPECT_TRUE(log.contains(where + "the name is not a property"));
    EXPECT_TRUE(log.contains(where + "property 'target': no node at '../../Outside'"));
    EXPECT_TRUE(log.contains(where + "property 'data' on SceneTestActor cannot hold a SceneAsset"));
}

TEST_F(SceneAssetFiles, TheSceneGraphChangesToASceneByPath) {
    write("scenes/level", LEVEL);
    SceneGraph graph;
    // Done before the first change by path, as the test relies on it to connect the graph to scene
    // files.
    install_scene_loader(graph);
    std::string error;
    EXPECT_TRUE(graph.change_scene_to_file("scenes/level", &error)) << error;
    // The current scene is read only after a step, so the test holds even if the change waits for
    // the next step to take effect.
    graph.step_physics(1);
    ASSERT_NE(graph.current_scene(), nullptr);
    EXPECT_EQ(graph.current_scene()->name(), "Level");
    EXPECT_EQ(graph.current_scene()->scene_file_path(), "scenes/level");

    LogCapture log;
    EXPECT_FALSE(graph.change_scene_to_file("scenes/none", &error));
    EXPECT_FALSE(error.empty());
    // The step gives a wrongly queued change the chance to show itself. Level must still be
    // current, so a failed change leaves the running scene in place.
    graph.step_physics(1);
    EXPECT_EQ(graph.current_scene()->name(), "Level");
}

}  // namespace
}  // namespace tarvik
