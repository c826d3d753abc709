// EnemyRecords: a kind's record is checked as it loads; a missing record, one of another type
// or one with a field of the wrong type is reported by path and field and the kind plays as
// the soldier; a sound record loads as it is. Every packaged record passes the check.
#include "game/enemies/enemy_records.h"

#include <gtest/gtest.h>

#include <string>

#include "../../support/temp_data_root.h"
#include "engine/core/log.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/resource_loader.h"
#include "game/enemies/dog_data.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_data.h"
#include "game/enemies/soldier_data.h"
#include "game/register_game_classes.h"

namespace tarvik {
namespace {

TEST(EnemyRecords, AFaultyRecordIsReportedAndPlaysAsTheSoldier) {
    register_game_classes();
    struct Case {
        const char* name;
        const char* file;  ///< nullptr: no file at all
        const char* logged;
        bool falls_back;
    };
    const Case cases[] = {
        {"dog", R"({"type": "DogData", "id": "dog", "run_speed": 150})", nullptr, false},
        {"ghost", nullptr, "EnemyRecords: resources/enemies/ghost: no record file", true},
        {"typo", R"({"type": "DogData", "id": "typo", "run_speed": "fast"})",
         "EnemyRecords: resources/enemies/typo: field 'run_speed'", true},
        {"gun", R"({"type": "WeaponData", "id": "gun"})",
         "EnemyRecords: resources/enemies/gun: \"type\" is not an enemy record", true},
        {"armless", R"({"type": "SoldierData", "id": "armless", "weapon": 7})",
         "EnemyRecords: resources/enemies/armless: field 'weapon'", true},
        {"broken", R"({"type": "DogData", "id": )",
         "EnemyRecords: resources/enemies/broken: malformed JSON", true},
    };
    for (const Case& c : cases) {
        testing::TempDataRoot root("enemy_records");
        root.write("resources/enemies/soldier.json",
                   R"({"type": "SoldierData", "id": "soldier", "max_health": 3})");
        if (c.file != nullptr)
            root.write(std::string("resources/enemies/") + c.name + ".json", c.file);
        LogCapture log;
        const std::string path = EnemyRecords::path_of(c.name);
        std::shared_ptr<EnemyData> record = EnemyRecords::load(path);
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_EQ(record->id, c.falls_back ? "soldier" : c.name) << c.name;
        if (c.logged != nullptr) {
            EXPECT_TRUE(log.contains(c.logged)) << c.name;
            EXPECT_TRUE(log.contains(path + " plays as resources/enemies/soldier")) << c.name;
        } else {
            EXPECT_TRUE(log.lines().empty()) << c.name;
        }
        // An enemy whose scene names the record gets the same.
        Enemy enemy;
        enemy.set("data", path);
        ASSERT_NE(enemy.data, nullptr) << c.name;
        EXPECT_EQ(enemy.data->id, record->id) << c.name;
    }
}

TEST(EnemyRecords, WithoutASoldierThereIsNoRecord) {
    register_game_classes();
    testing::TempDataRoot root("enemy_records");
    LogCapture log;
    EXPECT_EQ(EnemyRecords::load(EnemyRecords::path_of("dog")), nullptr);
    EXPECT_TRUE(log.contains("resources/enemies/soldier: no record file"));
}

TEST(EnemyRecords, EveryPackagedKindLoadsAsItself) {
    register_engine_classes();  // the weapons' scenes load with the records
    register_game_classes();
    struct Case {
        const char* id;
        bool soldier;
        bool dog;
    };
    const Case cases[] = {
        {"soldier", true, false}, {"elite_soldier", true, false}, {"dog", false, true}};
    for (const Case& c : cases) {
        LogCapture log;
        const std::string path = EnemyRecords::path_of(c.id);
        EXPECT_EQ(EnemyRecords::fault(path), "") << c.id;
        std::shared_ptr<EnemyData> record = EnemyRecords::load(path);
        ASSERT_NE(record, nullptr) << c.id;
        EXPECT_EQ(record->id, c.id);
        EXPECT_EQ(dynamic_cast<SoldierData*>(record.get()) != nullptr, c.soldier) << c.id;
        EXPECT_EQ(dynamic_cast<DogData*>(record.get()) != nullptr, c.dog) << c.id;
        EXPECT_TRUE(log.lines().empty())
            << c.id << ": " << (log.lines().empty() ? "" : log.lines()[0]);
    }
}

}  // namespace
}  // namespace tarvik
