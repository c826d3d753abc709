/*
 * Checks how JSON record files become typed resource objects, starting from text on disk and
 * ending at fields set through bound properties. The fixture registers the classes and opens a
 * temporary data folder; the tests write files there and load them by a path without extension.
 * Results are read from the object's fields and from the lines a LogCapture collects during the
 * load. An unfit field costs only that field and a warning, while an unfit file gives null. The
 * loader's cache outlives a single call, so several tests depend on when a path was first loaded
 * or the cache cleared.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../../support/temp_data_root.h"
#include "engine/core/log.h"
#include "engine/object/class_db.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/node.h"

namespace tarvik {
namespace {

// Carries one field for each kind of value a record can hold here: text, numbers, vector, colour,
// flag, list, a pointer to another resource and a bare path. The initial values are part of the
// tests: a field that is absent or refused must still show them, for example pellets 1 and muzzle
// (4, 0).
class RecordTestWeapon : public Resource {
    TARVIK_CLASS(RecordTestWeapon, Resource)

public:
    std::string id = "pistol";
    double fire_rate = 6.0;
    int pellets = 1;
    Vector2 muzzle{4.0f, 0.0f};
    Color tint{1.0f, 1.0f, 1.0f, 1.0f};
    bool pierce = false;
    Array rank_thresholds{50000, 30000};
    // A raw pointer that owns nothing, so the asset has to be kept alive elsewhere for as long as
    // the weapon is used. Null means that no scene was given or that the given one was refused.
    SceneAsset* projectile_scene = nullptr;
    // Has the same flags as projectile_scene but stays text. The tests write no file for the icon
    // and still expect the path to be kept, so its form is checked without anything being loaded.
    std::string icon_path;

    // The strings are the keys looked up in the JSON, and the member pointer gives the type that a
    // value must fit. Renaming a key here therefore means changing the JSON texts and the expected
    // log lines below.
    static void bind(ClassBuilder<RecordTestWeapon>& b) {
        b.property("id", &RecordTestWeapon::id)
            .property("fire_rate", &RecordTestWeapon::fire_rate)
            .property("pellets", &RecordTestWeapon::pellets)
            .property("muzzle", &RecordTestWeapon::muzzle)
            .property("tint", &RecordTestWeapon::tint)
            .property("pierce", &RecordTestWeapon::pierce)
            .property("rank_thresholds", &RecordTestWeapon::rank_thresholds)
            .property("projectile_scene", &RecordTestWeapon::projectile_scene,
                      PROPERTY_STORED | PROPERTY_RESOURCE_PATH)
            .property("icon_path", &RecordTestWeapon::icon_path,
                      PROPERTY_STORED | PROPERTY_RESOURCE_PATH)
            .read_only("interval", &RecordTestWeapon::interval);
    }
    // Computed on each call, so it has no storage a file could set; it is bound as read_only for
    // that reason. A fire_rate of 2 gives 0.5.
    double interval() const { return 1.0 / fire_rate; }
};

// A record class unrelated to the weapon, which lets the tests ask for one class and find the
// other. Its default health of 3 differs from the 4 and 9 in the files, so those values can only
// come from the JSON.
class RecordTestEnemy : public Resource {
    TARVIK_CLASS(RecordTestEnemy, Resource)

public:
    int health = 3;
    static void bind(ClassBuilder<RecordTestEnemy>& b) {
        b.property("health", &RecordTestEnemy::health);
    }
};

// Registered, but a node and not a resource: it gives a type name that is found by lookup and must
// still be refused as a record.
class RecordTestNode : public Node {
    TARVIK_CLASS(RecordTestNode, Node)
};

class RecordLoading : public ::testing::Test {
protected:
    // Registration comes before any load because files name their class as text. It runs again for
    // every test, since each test gets a new fixture, so registering a class repeatedly has to be
    // harmless.
    void SetUp() override {
        ClassDB::register_class<Node>();
        ClassDB::register_class<RecordTestWeapon>();
        ClassDB::register_class<RecordTestEnemy>();
        ClassDB::register_class<RecordTestNode>();
        _data = std::make_unique<testing::TempDataRoot>("tarvik_records");
        _root = _data->path();
    }
    // Runs after the test body has returned, so the records held in its local variables are
    // released before the data folder object goes.
    void TearDown() override { _data.reset(); }
    // The name passed here includes ".json", unlike the paths passed to the loader.
    void write(const std::string& relative, const std::string& text) {
        _data->write(relative, text);
    }

    std::unique_ptr<testing::TempDataRoot> _data;
    std::filesystem::path _root;
};

TEST_F(RecordLoading, FieldsAreSetThroughTheirTypedProperties) {
    // The scene has to be on disk before the weapon is loaded, because projectile_scene is turned
    // into a pointer during that load.
    write("scenes/shot.json", R"({"format": 1, "nodes": [{"name": "Shot", "type": "Node"}]})");
    // The notation differs from the field types on purpose of coverage: 2 goes into a double, 5.0
    // into an int, a plain list into a vector, and the colour uses the tagged "$color" form.
    write("resources/weapons/shotgun.json", R"({
        "type": "RecordTestWeapon",
        "id": "shotgun",
        "fire_rate": 2,
        "pellets": 5.0,
        "muzzle": [12, -3],
        "tint": {"$color": [1, 0.5, 0.25, 1]},
        "pierce": true,
        "rank_thresholds": [100, 50, 10],
        "projectile_scene": "scenes/shot",
        "icon_path": "assets/weapons/shotgun_icon"
    })");
    std::shared_ptr<RecordTestWeapon> weapon =
        ResourceLoader::load_record<RecordTestWeapon>("resources/weapons/shotgun");
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->path(), "resources/weapons/shotgun");
    EXPECT_EQ(weapon->id, "shotgun");
    EXPECT_DOUBLE_EQ(weapon->fire_rate, 2.0);
    // 5.0 has no fractional part, so it fits an int field without loss.
    EXPECT_EQ(weapon->pellets, 5);
    EXPECT_EQ(weapon->muzzle, Vector2(12.0f, -3.0f));
    EXPECT_EQ(weapon->tint, Color(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_TRUE(weapon->pierce);
    EXPECT_EQ(weapon->rank_thresholds, (Array{100, 50, 10}));
    ASSERT_NE(weapon->projectile_scene, nullptr);
    EXPECT_EQ(weapon->projectile_scene->path(), "scenes/shot");
    EXPECT_EQ(weapon->icon_path, "assets/weapons/shotgun_icon");
}

TEST_F(RecordLoading, AbsentFieldsKeepTheDefaultsOfTheType) {
    write("resources/weapons/pistol.json", R"({"type": "RecordTestWeapon"})");
    std::shared_ptr<RecordTestWeapon> weapon =
        ResourceLoader::load_record<RecordTestWeapon>("resources/weapons/pistol");
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->id, "pistol");
    EXPECT_EQ(weapon->pellets, 1);
    EXPECT_EQ(weapon->projectile_scene, nullptr);
}

TEST_F(RecordLoading, LoadingAPathTwiceSharesOneRecord) {
    write("resources/enemies/soldier.json", R"({"type": "RecordTestEnemy", "health": 4})");
    auto first = ResourceLoader::load_record<RecordTestEnemy>("resources/enemies/soldier");
    auto second = ResourceLoader::load_record<RecordTestEnemy>("resources/enemies/soldier");
    ASSERT_NE(first, nullptr);
    // Comparing shared pointers compares addresses, so this demands the same object and not merely
    // equal contents.
    EXPECT_EQ(first, second);
    // The extension names the same resource, not a second copy of it.
    EXPECT_EQ(ResourceLoader::load("resources/enemies/soldier.json"), first);
    EXPECT_EQ(first->path(), "resources/enemies/soldier");
    EXPECT_EQ(ResourceLoader::cached("resources/enemies/soldier"), first);
    ResourceLoader::clear_cache();
    auto third = ResourceLoader::load_record<RecordTestEnemy>("resources/enemies/soldier");
    // The first record is still held here, so its address cannot be reused and a different pointer
    // proves that the file was read again.
    EXPECT_NE(third, first);
    EXPECT_EQ(third->health, 4);
}

TEST_F(RecordLoading, UnknownAndUnfitFieldsAreWarnedAndIgnored) {
    // Only "id" is acceptable. The others fail for different reasons: an unknown key, text for a
    // number, three components for a two-part vector, a read-only property, and two paths that
    // break the path rules.
    write("resources/weapons/odd.json", R"({
        "type": "RecordTestWeapon",
        "id": "odd",
        "colour": [1, 0, 0],
        "pellets": "many",
        "muzzle": [1, 2, 3],
        "interval": 5,
        "projectile_scene": "../../etc/passwd",
        "icon_path": "/etc/passwd"
    })");
    LogCapture log;
    auto weapon = ResourceLoader::load_record<RecordTestWeapon>("resources/weapons/odd");
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->id, "odd");
    EXPECT_EQ(weapon->pellets, 1);
    EXPECT_EQ(weapon->muzzle, Vector2(4.0f, 0.0f));
    EXPECT_EQ(weapon->projectile_scene, nullptr);
    // A refused path leaves the default empty text; the bad value is not stored.
    EXPECT_EQ(weapon->icon_path, "");
    const std::string where = "RecordReader: resources/weapons/odd: ";
    EXPECT_TRUE(log.contains(where + "unknown property 'colour' on RecordTestWeapon; ignored"));
    EXPECT_TRUE(log.contains(where + "property 'pellets' on RecordTestWeapon"));
    EXPECT_TRUE(log.contains(where + "property 'muzzle' on RecordTestWeapon"));
    EXPECT_TRUE(log.contains(where + "property 'interval' on RecordTestWeapon is read-only"));
    EXPECT_TRUE(log.contains("invalid resource path '../../etc/passwd'"));
    EXPECT_TRUE(log.contains("invalid resource path '/etc/passwd'"));
}

TEST_F(RecordLoading, AResourceOfTheWrongClassIsNotSetOnAnObjectField) {
    // The referenced file is a sound record, so the only thing wrong is its class.
    write("resources/enemies/grunt.json", R"({"type": "RecordTestEnemy"})");
    write("resources/weapons/mixed.json",
          R"({"type": "RecordTestWeapon", "projectile_scene": "resources/enemies/grunt"})");
    LogCapture log;
    auto weapon = ResourceLoader::load_record<RecordTestWeapon>("resources/weapons/mixed");
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->projectile_scene, nullptr);
    EXPECT_TRUE(
        log.contains("property 'projectile_scene' on RecordTestWeapon cannot hold a "
                     "RecordTestEnemy"));
}

TEST_F(RecordLoading, RefusedFilesGiveNullAndOneErrorLine) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file at all
        const char* error;
    };
    // The prefix tells which stage refused the file. A "type" key of whatever kind is enough to
    // hand the file to the record reader: {"type": 5} is reported by RecordReader, while {"id":
    // "x"} has no such key and is reported by ResourceLoader.
    const Case cases[] = {
        {"missing", nullptr, "ResourceLoader: no file for resources/bad/missing"},
        {"malformed", R"({"type": "RecordTestWeapon", "id": )",
         "ResourceLoader: resources/bad/malformed: malformed JSON (line 1"},
        {"list", R"([1, 2])", "ResourceLoader: resources/bad/list is neither a data record"},
        {"no_type", R"({"id": "x"})", "ResourceLoader: resources/bad/no_type is neither"},
        {"type_number", R"({"type": 5})",
         "RecordReader: resources/bad/type_number: a record needs"},
        {"unknown_class", R"({"type": "NoSuchWeapon"})",
         "RecordReader: resources/bad/unknown_class: unknown record type 'NoSuchWeapon'"},
        {"node_class", R"({"type": "RecordTestNode"})",
         "RecordReader: resources/bad/node_class: 'RecordTestNode' is not a record type"},
        {"object_class", R"({"type": "Object"})",
         "RecordReader: resources/bad/object_class: 'Object' is not a record type"},
        {"other_record", R"({"type": "RecordTestEnemy"})",
         "ResourceLoader: resources/bad/other_record is a RecordTestEnemy, not a RecordTestWeapon"},
    };
    for (const Case& c : cases) {
        const std::string path = std::string("resources/bad/") + c.name;
        if (c.text) write(path + ".json", c.text);
        // Created anew for each case, so a line logged by an earlier case cannot satisfy this one.
        LogCapture log;
        EXPECT_EQ(ResourceLoader::load_record<RecordTestWeapon>(path), nullptr) << c.name;
        EXPECT_TRUE(log.contains(c.error))
            << c.name << ": " << (log.lines().empty() ? "" : log.lines()[0]);
    }
}

TEST_F(RecordLoading, AFailedLoadIsNotCached) {
    write("resources/enemies/late.json", R"({"type": )");
    {
        LogCapture log;
        EXPECT_EQ(ResourceLoader::load_record<RecordTestEnemy>("resources/enemies/late"), nullptr);
    }
    // The file is replaced without clearing the cache. Had the failure been remembered for this
    // path, the second load would give null again.
    write("resources/enemies/late.json", R"({"type": "RecordTestEnemy", "health": 9})");
    auto enemy = ResourceLoader::load_record<RecordTestEnemy>("resources/enemies/late");
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->health, 9);
}

TEST_F(RecordLoading, ARecordThatNeedsItselfIsRefused) {
    // While the outer load of this path is unfinished, its field asks for the same path. That
    // inner request is refused, the field stays null and the outer load completes.
    write("resources/weapons/loop.json",
          R"({"type": "RecordTestWeapon", "projectile_scene": "resources/weapons/loop"})");
    LogCapture log;
    auto weapon = ResourceLoader::load_record<RecordTestWeapon>("resources/weapons/loop");
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->projectile_scene, nullptr);
    EXPECT_TRUE(
        log.contains("ResourceLoader: resources/weapons/loop refers to itself while loading"));
}

}  // namespace
}  // namespace tarvik
