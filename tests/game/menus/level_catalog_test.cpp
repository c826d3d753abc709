// The level catalogue over a data folder of hand-written records: campaign order, the test
// level kept apart, unlocks from the save, and Play's target.
#include "game/menus/level_catalog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../../support/temp_data_root.h"
#include "../support/service_rig.h"
#include "engine/core/log.h"
#include "engine/register_engine_classes.h"
#include "game/data/level_data.h"

namespace tarvik {
namespace {

// Builds one LevelData record as JSON. The id also ends the scene path, so record("third", 2)
// gives index 2 and "levels/third".
std::string record(const std::string& id, int index) {
    return R"({"type": "LevelData", "id": ")" + id + R"(", "index": )" + std::to_string(index) +
           R"(, "scene_path": "levels/)" + id + R"("})";
}

// The constructor body runs once the members exist, so the folder is ready for the writes.
// `services` stays empty until a test needs it, and being declared last it is destroyed before the
// folder.
struct CatalogRig {
    CatalogRig() {
        register_engine_classes();
        register_game_classes();
        // Listed out of campaign order, with a record of another kind and a stray file.
        data.write("resources/levels/c_third.json", record("third", 2));
        data.write("resources/levels/a_first.json", record("first", 0));
        // Index -1 marks the test level. Sorting by index alone would put it first, but the tests
        // expect it last.
        data.write("resources/levels/test.json", record("test", -1));
        data.write("resources/levels/b_second.json", record("second", 1));
        data.write("resources/levels/notes.txt", "not a record");
        data.write("resources/levels/weapon.json", R"({"type": "WeaponData", "id": "pistol"})");
    }
    std::vector<std::string> ids(bool include_test) {
        std::vector<std::string> out;
        for (const auto& level : LevelCatalog::all_levels(include_test)) out.push_back(level->id);
        return out;
    }
    testing::TempDataRoot data{"level_catalog"};
    std::optional<testing::ServiceRig> services;
};

TEST(LevelCatalog, ListsByIndexWithTheTestLevelLastAndOnlyWhenAsked) {
    CatalogRig rig;
    // Has to exist before the first catalogue call, since reading the folder is what reports the
    // record.
    LogCapture quiet;  // the WeaponData record is reported and skipped
    EXPECT_EQ(rig.ids(false), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(rig.ids(true), (std::vector<std::string>{"first", "second", "third", "test"}));
    EXPECT_EQ(LevelCatalog::find("test")->id, "test");
    EXPECT_EQ(LevelCatalog::find("second")->index, 1);
    // An id that matches nothing, the empty one included, gives null, so callers check before
    // dereferencing.
    EXPECT_EQ(LevelCatalog::find(""), nullptr);
    EXPECT_EQ(LevelCatalog::find("nowhere"), nullptr);
}

TEST(LevelCatalog, PlayTargetsTheFurthestUnlockedMissionNeverTheTestLevel) {
    CatalogRig rig;
    LogCapture quiet;
    rig.services.emplace();
    Node* context = rig.services->state;
    EXPECT_EQ(LevelCatalog::furthest_unlocked(context, true)->id, "first");
    // With nothing unlocked yet, the test level already counts as open while "second" does not.
    EXPECT_TRUE(LevelCatalog::is_unlocked(context, *LevelCatalog::find("test")));
    EXPECT_FALSE(LevelCatalog::is_unlocked(context, *LevelCatalog::find("second")));
    // The numbers are level indexes: after 1 and 2 the furthest mission is "third", whose index is
    // 2.
    rig.services->save->unlock_level(1);
    rig.services->save->unlock_level(2);
    EXPECT_EQ(LevelCatalog::furthest_unlocked(context, true)->id, "third");
    EXPECT_EQ(LevelCatalog::furthest_unlocked(context, false)->id, "third");
}

// Sets up its own folder because CatalogRig would add the three missions.
TEST(LevelCatalog, OnlyTheTestRecordGivesNoTargetUnlessItIsListed) {
    testing::TempDataRoot data("level_catalog_test_only");
    register_engine_classes();
    register_game_classes();
    data.write("resources/levels/test.json", record("test", -1));
    testing::ServiceRig services;
    // With the test level left out no candidate remains, so the result is null.
    EXPECT_EQ(LevelCatalog::furthest_unlocked(services.state, false), nullptr);
    EXPECT_EQ(LevelCatalog::furthest_unlocked(services.state, true)->id, "test");
}

}  // namespace
}  // namespace tarvik
