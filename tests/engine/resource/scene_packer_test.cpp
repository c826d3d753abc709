/*
 * Builds a small level in code and checks that ScenePacker can turn it into data, text, a saved
 * file or an in-memory asset, and that each form gives the right tree back. The fixture registers
 * the test classes and writes an enemy sub-scene and a data record into a temporary data root
 * before each test; build_level then makes a fresh level that uses both. The round-trip test
 * flattens the trees with describe and compares the text, while the others look at single entries,
 * log lines or nodes. Ownership runs through it all: a node's owner decides whether the level
 * writes it, leaves it to its sub-scene or drops it.
 */
#include "engine/resource/scene_packer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "../../support/temp_data_root.h"
#include "engine/core/log.h"
#include "engine/core/variant_json.h"
#include "engine/object/class_db.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/node.h"

namespace tarvik {
namespace {

// Made in code and never loaded from a path, so the packer has to embed it in the scene. No test
// changes width, which lets the instance test check that a default is left out of embedded
// resources too.
class PackTestGradient : public Resource {
    TARVIK_CLASS(PackTestGradient, Resource)

public:
    Array colors;
    int width = 4;
    static void bind(ClassBuilder<PackTestGradient>& b) {
        b.property("colors", &PackTestGradient::colors).property("width", &PackTestGradient::width);
    }
};

// The counterpart to the gradient: it is loaded from resources/data/one, so a scene stores only
// that path and not the value.
class PackTestData : public Resource {
    TARVIK_CLASS(PackTestData, Resource)

public:
    int value = 0;
    static void bind(ClassBuilder<PackTestData>& b) { b.property("value", &PackTestData::value); }
};

// Has one property for each way the packer stores a value: plain values, a registered but unstored
// one, a list, a node reference, a resource kept by path and a resource that is embedded.
class PackTestBody : public Node {
    TARVIK_CLASS(PackTestBody, Node)

public:
    Vector2 position;
    Vector2 scale{1.0f, 1.0f};
    double speed = 1.0;
    std::string label;
    int scratch = 0;  // run-time state, never stored
    Array extras;

    Node* target() const { return _target.get(); }
    void set_target(Node* node) { _target = node; }
    PackTestData* data() const { return _data; }
    void set_data(PackTestData* data) { _data = data; }
    PackTestGradient* gradient() const { return _gradient; }
    void set_gradient(PackTestGradient* gradient) { _gradient = gradient; }

    // The flags choose the written form. With PROPERTY_NODE_PATH the target becomes a relative
    // path such as "Entities/Enemy1"; with PROPERTY_RESOURCE_PATH data becomes the bare path
    // "resources/data/one". The gradient has neither flag and is written as a reference into the
    // scene's own resources table.
    static void bind(ClassBuilder<PackTestBody>& b) {
        b.property("position", &PackTestBody::position)
            .property("scale", &PackTestBody::scale)
            .property("speed", &PackTestBody::speed)
            .property("label", &PackTestBody::label)
            .property("scratch", &PackTestBody::scratch, PROPERTY_NONE)
            .property("extras", &PackTestBody::extras)
            .property("target", &PackTestBody::target, &PackTestBody::set_target,
                      PROPERTY_STORED | PROPERTY_NODE_PATH)
            .property("data", &PackTestBody::data, &PackTestBody::set_data,
                      PROPERTY_STORED | PROPERTY_RESOURCE_PATH)
            .property("gradient", &PackTestBody::gradient, &PackTestBody::set_gradient);
    }

private:
    Ref<Node> _target;
    // Neither resource pointer owns what it points to, so something else must keep the resource
    // alive for as long as the body is used. For gradients that is the fixture's _gradients list.
    PackTestData* _data = nullptr;
    PackTestGradient* _gradient = nullptr;
};

// Left out of the registrations in SetUp on purpose: UnpackableTreesAreRefused needs a class that
// ClassDB does not know.
class PackTestUnregistered : public Node {
    TARVIK_CLASS(PackTestUnregistered, Node)
};

/// One line per node: its path, class, instance path, groups and stored properties as JSON
/// (node references as paths), so two trees can be compared whole.
void describe(const Node* root, const Node* node, std::ostringstream& out) {
    out << (node == root ? std::string(".") : root->path_to(node)) << " " << node->class_name()
        << " [" << node->scene_file_path() << "] groups:";
    for (const std::string& g : node->groups()) out << g << ",";
    for (const PropertyInfo* p : node->property_list()) {
        if (!p->stored()) continue;
        const Variant value = p->get(*node);
        out << " " << p->name << "=";
        // An empty reference fails both casts, because a dynamic_cast of null gives null, and so
        // ends up in the JSON branch like a plain value.
        if (const auto* target = dynamic_cast<const Node*>(value.to_object())) {
            // The path starts at the node that holds the reference, not at the root, so it matches
            // between two trees only if both ends sit in the same places.
            out << "node:" << node->path_to(target);
        } else if (const auto* resource = dynamic_cast<const Resource*>(value.to_object())) {
            // The two names cover what the tests set on the two resource classes: value on the
            // data record, colors on the gradient.
            out << "res:" << resource->path() << ":" << to_json(resource->get("value"))
                << to_json(resource->get("colors"));
        } else {
            out << to_json(value);
        }
    }
    out << "\n";
    // Parents come before their children and siblings keep their order, so a changed child order
    // shows up as a difference as well.
    for (const auto& child : node->children()) describe(root, child.get(), out);
}

std::string describe(const Node* root) {
    std::ostringstream out;
    describe(root, root, out);
    return out.str();
}

class ScenePacking : public ::testing::Test {
protected:
    void SetUp() override {
        ClassDB::register_class<Node>();
        ClassDB::register_class<PackTestBody>();
        ClassDB::register_class<PackTestData>();
        ClassDB::register_class<PackTestGradient>();
        _data = std::make_unique<testing::TempDataRoot>("tarvik_packing");
        _root = _data->path();
        // The root differs from the class defaults in speed and target and carries a group. The
        // instance test relies on this: none of the three may be repeated in the level, because
        // the sub-scene already supplies them.
        write("scenes/enemy", R"({"format": 1, "nodes": [
            {"name": "Enemy", "type": "PackTestBody", "groups": ["enemy"],
             "properties": {"speed": 2.5, "target": "Visual"}},
            {"name": "Visual", "parent": ".", "type": "Node"},
            {"name": "Gun", "parent": "Visual", "type": "PackTestBody"}]})");
        write("resources/data/one", R"({"type": "PackTestData", "value": 1})");
    }
    void TearDown() override { _data.reset(); }
    // Adds the extension here so that tests name files as the loader does, without ".json".
    void write(const std::string& path, const std::string& text) {
        _data->write(path + ".json", text);
    }

    /// A level as a builder makes it: plain nodes, an instance with a changed property and
    /// a child added under it, references, a loaded record and a resource made in code.
    std::unique_ptr<Node> build_level() {
        // Each node meant to be saved gets the level as its owner. Without that call the packer
        // treats the node as a run-time helper and leaves it out.
        auto level = std::make_unique<PackTestBody>();
        level->set_name("Level");
        level->label = "level one";
        Node* entities = level->add_child(std::make_unique<Node>("Entities"));
        entities->set_owner(level.get());
        entities->add_to_group("entities");

        // The nodes inside the instance, Visual and Gun, are owned by the enemy root and not by
        // the level. That is how the packer knows they belong to scenes/enemy.
        std::unique_ptr<Node> made = ResourceLoader::load_as<SceneAsset>("scenes/enemy")->create();
        auto* enemy = static_cast<PackTestBody*>(entities->add_child(std::move(made)));
        enemy->set_name("Enemy1");
        enemy->set_owner(level.get());
        enemy->position = {64.0f, 224.0f};
        enemy->add_to_group("wave1");
        auto marker = std::make_unique<PackTestBody>();
        marker->set_name("Marker");
        marker->position = {0.0f, -8.0f};
        // Points from the deepest node back to the root: Marker, Visual, Enemy1, Entities, Level
        // is four steps up, hence "../../../.." in the packed data. It also leaves the subtree
        // that the capture test takes.
        marker->set_target(level.get());
        // The unique_ptr is empty after the move, so the owner has to be set through the pointer
        // that add_child returns.
        PackTestBody* marker_raw = enemy->get_node("Visual")->add_child(std::move(marker));
        marker_raw->set_owner(level.get());

        level->set_target(enemy);
        level->set_data(ResourceLoader::load_record<PackTestData>("resources/data/one").get());
        auto gradient = std::make_shared<PackTestGradient>();
        gradient->colors = Array{Color(0.5f, 0.6f, 0.7f, 1.0f), Color(0.8f, 0.75f, 0.6f, 1.0f)};
        level->set_gradient(gradient.get());
        // The level holds only a raw pointer to the gradient. Without this list it would dangle
        // once build_level returns.
        _gradients.push_back(std::move(gradient));
        // The last element is a resource inside a list, where no property flag says that a string
        // is a path, so it needs a marked form of its own.
        level->extras = Array{1, "two", Vector2(3.0f, 4.0f), Variant(level->data())};
        // Differs from the default of 0, so its absence from the packed data proves that the flag
        // was obeyed and not merely that a default was skipped.
        level->scratch = 99;
        return level;
    }

    std::unique_ptr<testing::TempDataRoot> _data;
    std::filesystem::path _root;
    std::vector<std::shared_ptr<PackTestGradient>> _gradients;  // the levels hold weak handles
};

// Goes through text and the JSON parser instead of handing the packed Variant straight on, so
// anything lost in writing or reading also shows as a difference.
TEST_F(ScenePacking, PackedTreeLoadsBackAsTheSameTree) {
    std::unique_ptr<Node> level = build_level();
    Variant packed;
    ASSERT_TRUE(ScenePacker::pack(level.get(), packed));
    Variant reread;
    ASSERT_TRUE(parse_json(ScenePacker::to_text(packed), reread));
    std::shared_ptr<SceneAsset> asset = SceneAsset::from_data(reread, "scenes/level");
    ASSERT_NE(asset, nullptr);
    std::unique_ptr<Node> again = asset->create();
    ASSERT_NE(again, nullptr);

    // The root is described first, so the first "[]" in the text is the root's own empty instance
    // path. Only that one may change; the other nodes must match as they stand.
    std::string expected = describe(level.get());
    std::string actual = describe(again.get());
    // The recreated root now remembers its file.
    expected.replace(expected.find("[]"), 2, "[scenes/level]");
    EXPECT_EQ(actual, expected);
    // A resource inside a list comes back as the same cached resource.
    const Array extras = static_cast<PackTestBody*>(again.get())->extras;
    ASSERT_EQ(extras.size(), 4u);
    EXPECT_EQ(extras[3].to_object(), static_cast<PackTestBody*>(level.get())->data());
    // Ownership has to come back too: Visual belongs to the instance and Marker to the level.
    // Otherwise packing the loaded tree again would sort these nodes differently.
    EXPECT_EQ(again->get_node("Entities/Enemy1/Visual")->owner(),
              again->get_node("Entities/Enemy1"));
    EXPECT_EQ(again->get_node("Entities/Enemy1/Visual/Marker")->owner(), again.get());
}

TEST_F(ScenePacking, AnInstanceIsWrittenAsItsPathAndItsChanges) {
    std::unique_ptr<Node> level = build_level();
    // Added in code without an owner: a run-time helper, not part of the scene.
    level->get_node("Entities")->add_child(std::make_unique<PackTestBody>())->set_name("Helper");
    Variant packed;
    ASSERT_TRUE(ScenePacker::pack(level.get(), packed));
    const Array nodes = packed.as_dictionary().get("nodes").as_array();
    std::vector<std::string> names;
    for (const Variant& n : nodes) names.push_back(n.as_dictionary().get("name").as_string());
    // Tree order; the sub-scene's own Visual and Gun are left to the sub-scene, the helper out.
    EXPECT_EQ(names, (std::vector<std::string>{"Level", "Entities", "Enemy1", "Marker"}));

    const Dictionary& enemy = nodes[2].as_dictionary();
    // The instance path stands in place of a type, since the class comes from the sub-scene's
    // root.
    EXPECT_EQ(enemy.get("instance"), Variant("scenes/enemy"));
    EXPECT_FALSE(enemy.has("type"));
    EXPECT_EQ(enemy.get("parent"), Variant("Entities"));
    EXPECT_EQ(enemy.get("groups"), Variant(Array{"wave1"}));
    // Compared with what the sub-scene gives, not with the class defaults: speed is 2.5 against a
    // default of 1.0, yet it is left out because scenes/enemy already sets it. The "enemy" group
    // is missing above for the same reason.
    EXPECT_EQ(enemy.get("properties"), Variant(Dictionary{{"position", Vector2(64.0f, 224.0f)}}));

    const Dictionary& marker = nodes[3].as_dictionary();
    EXPECT_EQ(marker.get("parent"), Variant("Entities/Enemy1/Visual"));
    EXPECT_EQ(marker.get("properties").as_dictionary().get("target"), Variant("../../../.."));

    const Dictionary& root = nodes[0].as_dictionary();
    EXPECT_FALSE(root.has("parent"));
    const Dictionary props = root.get("properties").as_dictionary();
    EXPECT_EQ(props.get("target"), Variant("Entities/Enemy1"));
    EXPECT_EQ(props.get("data"), Variant("resources/data/one"));
    // A resource without a path is kept once in the top-level "resources" table, and the property
    // holds only its key there.
    EXPECT_EQ(props.get("gradient"), Variant(Dictionary{{"$embedded", "1"}}));
    EXPECT_EQ(props.get("extras"), Variant(Array{1, "two", Vector2(3.0f, 4.0f),
                                                 Dictionary{{"$resource", "resources/data/one"}}}));
    EXPECT_FALSE(props.has("scratch"));
    EXPECT_FALSE(props.has("speed"));  // at its default
    const Dictionary gradient =
        packed.as_dictionary().get("resources").as_dictionary().get("1").as_dictionary();
    EXPECT_EQ(gradient.get("type"), Variant("PackTestGradient"));
    EXPECT_FALSE(gradient.has("width"));

    const Dictionary& entities = nodes[1].as_dictionary();
    EXPECT_EQ(entities.get("type"), Variant("Node"));
    // With nothing changed from the defaults, the whole key is left out instead of being written
    // as an empty object.
    EXPECT_FALSE(entities.has("properties"));
}

// The two levels have the same content but separate nodes and gradients, so equal text shows that
// no address or other per-object detail gets into the output.
TEST_F(ScenePacking, TextIsDeterministicAndTabIndented) {
    std::unique_ptr<Node> first = build_level();
    std::unique_ptr<Node> second = build_level();
    Variant a, b;
    ASSERT_TRUE(ScenePacker::pack(first.get(), a));
    ASSERT_TRUE(ScenePacker::pack(second.get(), b));
    const std::string text = ScenePacker::to_text(a);
    EXPECT_EQ(text, ScenePacker::to_text(b));
    // With a start position of 0, rfind can match only at the very beginning, which makes this a
    // "starts with" check.
    EXPECT_EQ(text.rfind("{\n\t\"format\": 1,\n\t\"nodes\": [\n\t\t{\n\t\t\t\"name\": "
                         "\"Level\",\n\t\t\t\"type\"",
                         0),
              0u);
    // Five tabs follow from the nesting: nodes at one, a node object at two, its keys at three,
    // its properties at four and the keys inside one property at five.
    EXPECT_NE(text.find("\"gradient\": {\n\t\t\t\t\t\"$embedded\": \"1\"\n"), std::string::npos);
    EXPECT_NE(text.find("\"position\": {\n\t\t\t\t\t\"$vec2\": ["), std::string::npos);
}

TEST_F(ScenePacking, SavedSceneLoadsByPath) {
    std::unique_ptr<Node> level = build_level();
    ASSERT_TRUE(ScenePacker::save(level.get(), "levels/test/level").ok());
    // This handle stays alive through the second save, so a loader that kept serving its old copy
    // would still return the label "level one" further down.
    std::shared_ptr<SceneAsset> asset = ResourceLoader::load_as<SceneAsset>("levels/test/level");
    ASSERT_NE(asset, nullptr);
    std::unique_ptr<Node> again = asset->create();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->scene_file_path(), "levels/test/level");
    EXPECT_EQ(static_cast<PackTestBody*>(again->get_node("Entities/Enemy1"))->position,
              Vector2(64.0f, 224.0f));

    // Saving again replaces the cached copy, so the next load sees the new file.
    static_cast<PackTestBody*>(level.get())->label = "changed";
    ASSERT_TRUE(ScenePacker::save(level.get(), "levels/test/level").ok());
    std::unique_ptr<Node> third =
        ResourceLoader::load_as<SceneAsset>("levels/test/level")->create();
    EXPECT_EQ(static_cast<PackTestBody*>(third.get())->label, "changed");

    LogCapture log;
    EXPECT_FALSE(ScenePacker::save(level.get(), "../outside").ok());
    // "../outside" taken from the data root would land in its parent folder, so this is where the
    // file would appear if the path were not refused.
    EXPECT_FALSE(std::filesystem::exists(_root.parent_path() / "outside.json"));
}

// Capturing makes Enemy1 the root of a new scene. Unlike packing the level, it writes out Visual
// and Gun in full, and it takes Marker along although Marker's owner is the level above.
TEST_F(ScenePacking, ACapturedSubtreeInstancesAgain) {
    std::unique_ptr<Node> level = build_level();
    Node* enemy = level->get_node("Entities/Enemy1");
    LogCapture log;
    std::shared_ptr<SceneAsset> capture = ScenePacker::capture(enemy);
    ASSERT_NE(capture, nullptr);
    EXPECT_TRUE(
        log.contains("ScenePacker: Visual/Marker: property 'target' refers to a node "
                     "outside the scene; left out"));
    std::unique_ptr<Node> copy = capture->create();
    ASSERT_NE(copy, nullptr);
    // The copy is a whole scene of its own: the sub-scene's nodes come with it.
    EXPECT_EQ(copy->name(), "Enemy1");
    EXPECT_EQ(copy->scene_file_path(), "");
    ASSERT_NE(copy->get_node("Visual/Gun"), nullptr);
    ASSERT_NE(copy->get_node("Visual/Marker"), nullptr);
    // References inside the subtree are rebuilt to point into the copy, not back to the nodes they
    // were captured from.
    EXPECT_EQ(static_cast<PackTestBody*>(copy.get())->target(), copy->get_node("Visual"));
    // A reference leading out of the captured subtree is dropped.
    EXPECT_EQ(static_cast<PackTestBody*>(copy->get_node("Visual/Marker"))->target(), nullptr);
    // Both copies are alive at the same time, so different addresses really mean different nodes.
    std::unique_ptr<Node> second = capture->create();
    EXPECT_NE(second->get_node("Visual"), copy->get_node("Visual"));
}

TEST_F(ScenePacking, UnpackableTreesAreRefused) {
    LogCapture log;
    Variant out;
    EXPECT_FALSE(ScenePacker::pack(nullptr, out));
    auto root = std::make_unique<Node>("Root");
    Node* odd = root->add_child(std::make_unique<PackTestUnregistered>());
    odd->set_name("Odd");
    odd->set_owner(root.get());
    EXPECT_FALSE(ScenePacker::pack(root.get(), out));
    EXPECT_TRUE(
        log.contains("ScenePacker: node 'Odd': class PackTestUnregistered is not registered"));
    // Without an owner, Odd is no longer part of the scene and its class no longer matters. The
    // next refusal can then come only from the orphan.
    odd->set_owner(nullptr);
    Node* orphan = root->add_child(std::make_unique<Node>("Orphan"));
    // Owned would have to name Orphan as its parent, but Orphan has no owner and so gets no entry
    // in the scene.
    orphan->add_child(std::make_unique<Node>("Owned"))->set_owner(root.get());
    EXPECT_FALSE(ScenePacker::pack(root.get(), out));
    EXPECT_TRUE(
        log.contains("node 'Orphan/Owned' belongs to the scene but its parent has no owner"));
    auto unnamed = std::make_unique<Node>();
    EXPECT_FALSE(ScenePacker::pack(unnamed.get(), out));
    EXPECT_TRUE(log.contains("has a name a scene file cannot hold"));
}

}  // namespace
}  // namespace tarvik
