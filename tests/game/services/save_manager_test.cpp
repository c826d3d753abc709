/*
 * Checks what happens to progress and options when they are loaded, changed and written, by
 * planting files in a temporary user folder, running a SaveManager on them and reading the files
 * back. A write goes to a temporary file first, which then takes the place of the save file. The
 * tests therefore put broken text, links, pipes, folders or a size limit in the way of either name
 * and check what is left. Loading comes before the first change, because it decides whether the
 * existing file must be kept aside before it is replaced. Changes stay in memory even when a write
 * fails, so a later save can still store them.
 */
#include "game/services/save_manager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../../support/file_size_limit.h"
#include "../support/service_rig.h"
#include "../support/temp_user_dir.h"
#include "engine/core/log.h"
#include "engine/core/variant_json.h"
#include "engine/platform/file_system.h"

namespace tarvik {
namespace {

using testing::FileSizeLimit;
using testing::ServiceRig;
using testing::TempUserDir;

// A fatal assertion inside a helper leaves only the helper, so after a failed write the calling
// test still runs on.
void write_save(const TempUserDir& user, const std::string& text) {
    ASSERT_TRUE(FileSystem::write_text(user.file(SaveManager::SAVE_PATH), text).ok());
}

std::string read_file(const std::string& path) {
    return FileSystem::read_text(path).value;
}

// Text that does not parse is recorded as a failure, but the function still goes on to return a
// dictionary, since it cannot stop the test from here.
Dictionary read_json_file(const std::string& path) {
    Variant parsed;
    EXPECT_TRUE(parse_json(read_file(path), parsed));
    return parsed.to_dictionary();
}

// Plants the file before the manager loads, so the manager has already judged this exact text when
// the test receives it. Files a test wants to appear after loading are created once this returns.
std::unique_ptr<SaveManager> loaded_from(const TempUserDir& user, const std::string& text) {
    write_save(user, text);
    auto save = std::make_unique<SaveManager>();
    save->load_game();
    return save;
}

TEST(SaveManager, NoFileGivesDefaultsAndWritesNothing) {
    TempUserDir user;
    SaveManager save;
    save.load_game();
    EXPECT_EQ(save.data, SaveManager::default_data());
    // Level indexes start at 0 while the stored number is a count: one unlocked level means index
    // 0 is open and index 1 is not.
    EXPECT_TRUE(save.is_level_unlocked(0));
    EXPECT_FALSE(save.is_level_unlocked(1));
    EXPECT_EQ(save.get_option("music_volume"), Variant(0.8));
    EXPECT_TRUE(save.get_option("no_such_option").is_nil());
    EXPECT_FALSE(FileSystem::exists(user.file(SaveManager::SAVE_PATH)));
}

TEST(SaveManager, WritesTabIndentedSortedVersion2) {
    TempUserDir user;
    SaveManager save;
    save.load_game();
    // An old version number is put in memory to show that the write stamps 2 whatever the data
    // says. unlock_level(1) then raises the count from 1 to 2 and causes the write.
    save.data.set("version", 1);
    save.unlock_level(1);
    const std::string text = read_file(user.file(SaveManager::SAVE_PATH));
    EXPECT_TRUE(
        text.starts_with("{\n\t\"levels\": {},\n\t\"options\": {\n\t\t\"auto_fire\": false,\n"))
        << text;
    EXPECT_NE(text.find("\n\t\"unlocked_levels\": 2,\n\t\"version\": 2\n}"), std::string::npos);
    EXPECT_LT(text.find("\"haptics\""), text.find("\"locale\""));
    EXPECT_LT(text.find("\"locale\""), text.find("\"music_volume\""));
    EXPECT_FALSE(FileSystem::exists(user.file(SaveManager::TEMP_PATH)));
}

TEST(SaveManager, LoadedValuesTakeTheTypeOfTheirDefault) {
    struct Case {
        const char* stored;  // the JSON of one option in the file
        const char* key;
        Variant expected;
    };
    // A number for an integer option loses its fraction, so 2.9 gives 2. Text is accepted when it
    // holds a number, so "2" gives 2, while "loud", a list and null give 1. Numbers turn into true
    // or false for a switch and into text for the locale.
    const Case cases[] = {
        {"\"haptics\": 2.0", "haptics", Variant(2)},
        {"\"haptics\": 2.9", "haptics", Variant(2)},
        {"\"haptics\": true", "haptics", Variant(1)},
        {"\"haptics\": \"2\"", "haptics", Variant(2)},
        {"\"haptics\": \"loud\"", "haptics", Variant(1)},
        {"\"haptics\": [2]", "haptics", Variant(1)},
        {"\"haptics\": null", "haptics", Variant(1)},
        {"\"music_volume\": 1", "music_volume", Variant(1.0)},
        {"\"music_volume\": \"0.5\"", "music_volume", Variant(0.5)},
        {"\"reduce_effects\": 1", "reduce_effects", Variant(true)},
        {"\"reduce_effects\": 0.0", "reduce_effects", Variant(false)},
        {"\"reduce_effects\": {}", "reduce_effects", Variant(false)},
        {"\"locale\": 5", "locale", Variant("5")},
        {"\"locale\": \"fr\"", "locale", Variant("fr")},
        {"\"locale\": [\"fr\"]", "locale", Variant("")},
        {"\"vibration\": true", "vibration", Variant()},  // an unknown key is dropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TempUserDir user;
        const auto save =
            loaded_from(user, std::string("{\"version\": 2, \"options\": {") + c.stored + "}}");
        const Dictionary options = save->data.get("options").to_dictionary();
        EXPECT_EQ(options.get(c.key), c.expected);
        // The file holds one option at most, so an equal size shows that missing options were
        // filled in and the unknown key was not added.
        EXPECT_EQ(options.size(), SaveManager::default_options().size());
    }
}

TEST(SaveManager, UnlockedLevelsLoadAsAnIntegerOfAtLeastOne) {
    struct Case {
        const char* stored;
        int64_t expected;
    };
    // Values below 1 are raised to 1, because the first level must stay open. 1e300 does not fit
    // in a 64-bit integer and also gives 1 instead of an overflowed number. Text holding a number
    // is read, so "4" gives 4.
    const Case cases[] = {{"0", 1},     {"-3", 1},   {"2.0", 2}, {"3", 3},
                          {"\"4\"", 4}, {"null", 1}, {"[5]", 1}, {"1e300", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TempUserDir user;
        const auto save = loaded_from(
            user, std::string("{\"version\": 2, \"unlocked_levels\": ") + c.stored + "}");
        EXPECT_EQ(save->data.get("unlocked_levels"), Variant(c.expected));
    }
}

TEST(SaveManager, LevelRecordsAreNormalised) {
    TempUserDir user;
    const auto save = loaded_from(user, R"({"version": 2, "levels": {
        "level1": {"best_score": 1200.0, "best_time": 80, "extra": 1, "completed": 1},
        "level2": 7}})");
    const Dictionary level1 = save->get_level_record("level1");
    // Each field takes the type of the default record: 1200.0 becomes the integer 1200, 80 becomes
    // 80.0 and 1 becomes true. The missing rank is filled in and the extra field is dropped.
    EXPECT_EQ(level1.get("best_score"), Variant(1200));
    EXPECT_EQ(level1.get("best_time"), Variant(80.0));
    EXPECT_EQ(level1.get("completed"), Variant(true));
    EXPECT_EQ(level1.get("best_rank"), Variant(""));
    EXPECT_FALSE(level1.has("extra"));
    // The second entry is a plain 7, not an object, so it is left out of the loaded data. Asking
    // for that level then gives the default record, the same as for a level never played.
    EXPECT_EQ(save->data.get("levels").to_dictionary().size(), 1u);
    EXPECT_EQ(save->get_level_record("level2"), SaveManager::default_record());
}

// Version 1 had an on/off vibration option, and false turns into haptics 0. It may also lack the
// completed flag, which is then worked out from the score: 1200 gives true and 0 gives false. A
// flag that is present wins, so level3 stays false in spite of its 50 points.
TEST(SaveManager, MigratesVersion1) {
    TempUserDir user;
    const auto save = loaded_from(user, R"({"version": 1,
        "options": {"vibration": false, "sfx_volume": 0.5},
        "levels": {"level1": {"best_score": 1200}, "level2": {"best_score": 0},
                   "level3": {"best_score": 50, "completed": false}}})");
    EXPECT_EQ(save->get_option("haptics"), Variant(0));
    EXPECT_EQ(save->get_option("sfx_volume"), Variant(0.5));
    EXPECT_FALSE(save->data.get("options").to_dictionary().has("vibration"));
    EXPECT_EQ(save->get_level_record("level1").get("completed"), Variant(true));
    EXPECT_EQ(save->get_level_record("level2").get("completed"), Variant(false));
    EXPECT_EQ(save->get_level_record("level3").get("completed"), Variant(false));
    EXPECT_EQ(save->data.get("version"), Variant(2));
}

TEST(SaveManager, MigratesAFileWithoutVersionAsVersion0) {
    TempUserDir user;
    // With no version number the old option still has to be carried over, so vibration true ends
    // as haptics 1 rather than being dropped as an unknown key.
    const auto save = loaded_from(user, R"({"options": {"vibration": true}})");
    EXPECT_EQ(save->get_option("haptics"), Variant(1));
}

// The state left when a write stopped after finishing the temporary file but before renaming it.
// With no save file present, loading takes the whole temporary file and moves it to the proper
// name.
TEST(SaveManager, LeftoverTempFileIsMovedIntoPlace) {
    TempUserDir user;
    ASSERT_TRUE(FileSystem::write_text(user.file(SaveManager::TEMP_PATH),
                                       R"({"version": 2, "unlocked_levels": 3})")
                    .ok());
    SaveManager save;
    save.load_game();
    EXPECT_EQ(save.data.get("unlocked_levels"), Variant(3));
    EXPECT_TRUE(FileSystem::exists(user.file(SaveManager::SAVE_PATH)));
    EXPECT_FALSE(FileSystem::exists(user.file(SaveManager::TEMP_PATH)));
}

// A temporary file that fails the check is neither loaded nor moved nor deleted. The defaults are
// used, a log line names the file, and only the next write clears it away.
TEST(SaveManager, ALoneTempFileIsTakenOnlyWhenItHoldsAWholeSave) {
    struct Case {
        const char* name;
        std::string text;
        bool as_link;  // the temporary name is a link to a file holding `text`
    };
    const Case cases[] = {
        {"empty, as a full disk leaves it", "", false},
        {"cut short", R"({"version": 2, "unlocked_levels": 3, "lev)", false},
        {"not an object", "[3]", false},
        {"a link to a whole save", R"({"version": 2, "unlocked_levels": 3})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempUserDir user;
        const std::string temp = user.file(SaveManager::TEMP_PATH);
        if (c.as_link) {
            ASSERT_TRUE(FileSystem::write_text(user.file("elsewhere.json"), c.text).ok());
            // The text behind the link is a complete save, so this row is refused for the kind of
            // file alone and not for what it holds.
            ASSERT_EQ(::symlink(user.file("elsewhere.json").c_str(), temp.c_str()), 0);
        } else {
            ASSERT_TRUE(FileSystem::write_text(temp, c.text).ok());
        }
        LogCapture log;
        SaveManager save;
        save.load_game();
        EXPECT_EQ(save.data, SaveManager::default_data());
        EXPECT_EQ(FileSystem::kind_of(user.file(SaveManager::SAVE_PATH)), EntryKind::NONE);
        EXPECT_TRUE(log.contains("SaveManager: left " + temp + " alone"));

        // The next write replaces it as it would any leftover.
        save.unlock_level(1);
        // The count is 2, one more than the default 1, so the 3 in the planted text never reached
        // the data.
        EXPECT_EQ(read_json_file(user.file(SaveManager::SAVE_PATH)).get("unlocked_levels"),
                  Variant(2));
        EXPECT_EQ(FileSystem::kind_of(temp), EntryKind::NONE);
        if (c.as_link) {
            // The link itself was removed. The file it pointed to still has its text, so nothing
            // was written through it.
            EXPECT_EQ(read_file(user.file("elsewhere.json")), c.text);
        }
    }
}

TEST(SaveManager, TheTempFileIsNeverWrittenThroughALink) {
    struct Case {
        const char* name;
        bool target_exists;
    };
    // Writing through the first link would overwrite the target, and writing through the second
    // would create it. Both must be left as they were.
    const Case cases[] = {{"a link to another file", true}, {"a dangling link", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempUserDir user;
        const std::string victim = user.file("victim.txt");
        if (c.target_exists) {
            ASSERT_TRUE(FileSystem::write_text(victim, "precious").ok());
        }
        auto save = loaded_from(user, R"({"version": 2, "unlocked_levels": 2})");
        // The link is planted after loading, so only the write meets it. The write must get rid of
        // the link and still succeed, raising the count from 2 to 3.
        ASSERT_EQ(::symlink(victim.c_str(), user.file(SaveManager::TEMP_PATH).c_str()), 0);

        save->unlock_level(2);
        if (c.target_exists) {
            EXPECT_EQ(read_file(victim), "precious");
        } else {
            EXPECT_FALSE(FileSystem::exists(victim));
        }
        // A regular file here shows that new content took this place, and not the planted link
        // renamed over the save.
        EXPECT_EQ(FileSystem::kind_of(user.file(SaveManager::SAVE_PATH)), EntryKind::REGULAR_FILE);
        EXPECT_EQ(read_json_file(user.file(SaveManager::SAVE_PATH)).get("unlocked_levels"),
                  Variant(3));
        EXPECT_EQ(FileSystem::kind_of(user.file(SaveManager::TEMP_PATH)), EntryKind::NONE);
    }
}

TEST(SaveManager, AWriteOntoAFullDiskLeavesTheOldSaveAndNoTempFile) {
    TempUserDir user;
    const std::string old_text = R"({"version": 2, "unlocked_levels": 2})";
    auto save = loaded_from(user, old_text);
    LogCapture log;
    {
        // The limit is far too small for a save, so the write fails partway. The inner scope lifts
        // it again before the test goes on, otherwise the second write would fail too.
        const FileSizeLimit full_disk(16);
        save->unlock_level(4);
    }
    EXPECT_TRUE(log.contains("SaveManager: cannot write " + user.file(SaveManager::TEMP_PATH) +
                             " (File too large)"));
    EXPECT_EQ(FileSystem::kind_of(user.file(SaveManager::TEMP_PATH)), EntryKind::NONE);
    EXPECT_EQ(read_file(user.file(SaveManager::SAVE_PATH)), old_text);
    // With room again the same data is written.
    save->save_game();
    // The failed call had already raised the count to 5 in memory, so a plain save_game is enough
    // to store it.
    EXPECT_EQ(read_json_file(user.file(SaveManager::SAVE_PATH)).get("unlocked_levels"), Variant(5));
}

// When both files exist the save file wins, so the count is 2 and not 3. The temporary one may
// come from a write that never finished.
TEST(SaveManager, TempFileBesideASaveFileIsNotLoaded) {
    TempUserDir user;
    write_save(user, R"({"version": 2, "unlocked_levels": 2})");
    ASSERT_TRUE(FileSystem::write_text(user.file(SaveManager::TEMP_PATH),
                                       R"({"version": 2, "unlocked_levels": 3})")
                    .ok());
    SaveManager save;
    save.load_game();
    EXPECT_EQ(save.data.get("unlocked_levels"), Variant(2));
}

// The first three texts cannot be used, so the count falls back to 1. A save from a newer version
// is still read, giving 3, but it is kept aside as well, because writing it back as version 2
// would lose what this version does not know.
TEST(SaveManager, UnloadableFileIsKeptAsideBeforeTheFirstWrite) {
    struct Case {
        const char* name;
        std::string text;
        int64_t unlocked_after_load;
    };
    const Case cases[] = {
        {"not JSON", "{\"unlocked_levels\": 3,", 1},
        {"not an object", "[1, 2, 3]", 1},
        {"empty", "", 1},
        {"newer version", R"({"version": 3, "unlocked_levels": 3, "future": true})", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempUserDir user;
        write_save(user, c.text);
        SaveManager save;
        save.load_game();
        EXPECT_EQ(save.data.get("unlocked_levels"), Variant(c.unlocked_after_load));
        // Loading alone leaves the file where it is.
        EXPECT_EQ(read_file(user.file(SaveManager::SAVE_PATH)), c.text);
        EXPECT_FALSE(FileSystem::exists(user.file(SaveManager::KEPT_ASIDE_PATH)));

        // The first write after loading: the old file moves to the kept name with its text
        // unchanged, and only then does a version 2 save take its place.
        save.set_option("haptics", 2);
        EXPECT_EQ(read_file(user.file(SaveManager::KEPT_ASIDE_PATH)), c.text);
        EXPECT_EQ(read_json_file(user.file(SaveManager::SAVE_PATH)).get("version"), Variant(2));

        // Only the first write moves it; later writes leave the kept file alone.
        write_save(user, "{}");
        save.save_game();
        EXPECT_EQ(read_file(user.file(SaveManager::KEPT_ASIDE_PATH)), c.text);
    }
}

TEST(SaveManager, EachUnreadableSaveIsKeptUnderAFreshName) {
    TempUserDir user;
    // An earlier kept file and something else under the next name both stay as they are.
    ASSERT_TRUE(FileSystem::write_text(user.file(SaveManager::KEPT_ASIDE_PATH), "first").ok());
    // The folder inside makes the second name visibly in use, and the check at the end shows that
    // its contents were not removed.
    ASSERT_TRUE(FileSystem::make_dirs(SaveManager::kept_aside_file_path(2) + "/inside").ok());
    for (const char* text : {"second {", "third ["}) {
        // A new manager for each text, because the duty to keep a file aside is settled by
        // loading. Names 1 and 2 are taken, so the first text goes to 3. The second finds 3 taken
        // as well and goes to 4.
        SaveManager save;
        write_save(user, text);
        save.load_game();
        save.unlock_level(2);
    }
    EXPECT_EQ(read_file(user.file(SaveManager::KEPT_ASIDE_PATH)), "first");
    EXPECT_TRUE(FileSystem::is_dir(SaveManager::kept_aside_file_path(2) + "/inside"));
    EXPECT_EQ(read_file(SaveManager::kept_aside_file_path(3)), "second {");
    EXPECT_EQ(read_file(SaveManager::kept_aside_file_path(4)), "third [");
    EXPECT_EQ(read_json_file(user.file(SaveManager::SAVE_PATH)).get("unlocked_levels"), Variant(3));
}

TEST(SaveManager, NoNameToKeepTheUnreadableSaveAsideStopsTheWrite) {
    TempUserDir user;
    // Names count from 1 up to and including the limit, and a folder blocks each one. With nowhere
    // to put the unreadable save, the write must be given up, since going on would destroy the
    // only copy.
    for (int n = 1; n <= SaveManager::MAX_KEPT_ASIDE; ++n) {
        ASSERT_TRUE(FileSystem::make_dirs(SaveManager::kept_aside_file_path(n)).ok());
    }
    const std::string unreadable = "{\"unlocked_levels\": 7,";
    auto save = loaded_from(user, unreadable);
    LogCapture log;
    save->unlock_level(3);
    EXPECT_EQ(read_file(user.file(SaveManager::SAVE_PATH)), unreadable);
    EXPECT_FALSE(FileSystem::exists(user.file(SaveManager::TEMP_PATH)));
    EXPECT_TRUE(log.contains("ERROR: SaveManager: not saving, every name for keeping"));
    // The game goes on with what it has, and a later write succeeds once a name is free.
    EXPECT_EQ(save->data.get("unlocked_levels"), Variant(4));
    // Frees one name in the middle. The next write has to search the names again and still
    // remember that the old file needs moving, although the earlier attempt failed.
    ASSERT_TRUE(FileSystem::remove(SaveManager::kept_aside_file_path(5)).ok());
    save->save_game();
    EXPECT_EQ(read_file(SaveManager::kept_aside_file_path(5)), unreadable);
    EXPECT_EQ(read_json_file(user.file(SaveManager::SAVE_PATH)).get("unlocked_levels"), Variant(4));
}

// Opening a pipe with no writer blocks for ever, so a failure here shows as a hung test.
TEST(SaveManager, APipeInTheSavesPlaceIsNeverOpened) {
    TempUserDir user;
    ASSERT_EQ(::mkfifo(user.file(SaveManager::SAVE_PATH).c_str(), 0600), 0);
    LogCapture log;
    SaveManager save;
    save.load_game();
    EXPECT_EQ(save.data, SaveManager::default_data());
    EXPECT_TRUE(log.contains("SaveManager: " + user.file(SaveManager::SAVE_PATH) +
                             " is not a regular file"));
    // Kept aside like any unreadable save, then replaced by a real one.
    save.unlock_level(1);
    EXPECT_TRUE(FileSystem::exists(SaveManager::kept_aside_file_path()));
    // The pipe was renamed rather than copied, so the kept name holds the pipe itself: it exists
    // but is not a regular file. Copying would have meant opening it.
    EXPECT_FALSE(FileSystem::is_regular_file(SaveManager::kept_aside_file_path()));
    EXPECT_EQ(read_json_file(user.file(SaveManager::SAVE_PATH)).get("unlocked_levels"), Variant(2));
}

TEST(SaveManager, APipeInTheTempFilesPlaceIsNotWrittenTo) {
    TempUserDir user;
    const std::string old_text = R"({"version": 2, "unlocked_levels": 2})";
    auto save = loaded_from(user, old_text);
    // Placed after loading so that only the write meets it. Unlike a link under this name, which
    // is replaced, a pipe makes the write stop with an error and the old save stays as it was.
    ASSERT_EQ(::mkfifo(user.file(SaveManager::TEMP_PATH).c_str(), 0600), 0);
    LogCapture log;
    save->unlock_level(4);
    EXPECT_TRUE(log.contains("SaveManager: cannot write " + user.file(SaveManager::TEMP_PATH) +
                             " (not a regular file)"));
    EXPECT_EQ(read_file(user.file(SaveManager::SAVE_PATH)), old_text);
}

TEST(SaveManager, ReadableFileIsNotKeptAside) {
    TempUserDir user;
    auto save = loaded_from(user, R"({"version": 2})");
    save->save_game();
    EXPECT_FALSE(FileSystem::exists(user.file(SaveManager::KEPT_ASIDE_PATH)));
}

TEST(SaveManager, UnwritableTempFileLeavesTheSaveUntouched) {
    TempUserDir user;
    const std::string old_text = R"({"version": 2, "unlocked_levels": 2})";
    auto save = loaded_from(user, old_text);
    // A folder under the temporary name makes the write fail before the save file is touched. The
    // count in memory still goes from 2 to 6.
    ASSERT_TRUE(FileSystem::make_dirs(user.file(SaveManager::TEMP_PATH)).ok());
    save->unlock_level(5);
    EXPECT_EQ(read_file(user.file(SaveManager::SAVE_PATH)), old_text);
    EXPECT_EQ(save->data.get("unlocked_levels"), Variant(6));
}

TEST(SaveManager, RenameFallbackRemovesWhatBlocksTheSaveFile) {
    TempUserDir user;
    SaveManager save;
    // Loading happens while the place is still empty. A folder present at this point would be met
    // by the load instead of by the rename under test.
    save.load_game();
    // An empty folder in the save file's place makes the first rename fail.
    ASSERT_TRUE(FileSystem::make_dirs(user.file(SaveManager::SAVE_PATH)).ok());
    // The temporary file is written, the rename onto the folder fails, the folder is removed and
    // the rename is tried again. The count of 2 in a readable file shows the second try worked.
    save.unlock_level(1);
    EXPECT_EQ(read_json_file(user.file(SaveManager::SAVE_PATH)).get("unlocked_levels"), Variant(2));
}

TEST(SaveManager, UnlockNeverLowersAndWritesOnlyOnChange) {
    TempUserDir user;
    SaveManager save;
    save.load_game();
    // Set directly in the data, which writes nothing, so the missing file below can only mean that
    // unlock_level chose not to write. Level 1 asks for a count of 2, below 3, and is ignored.
    // Level 3 asks for 4 and is stored.
    save.data.set("unlocked_levels", 3);
    save.unlock_level(1);
    EXPECT_FALSE(FileSystem::exists(user.file(SaveManager::SAVE_PATH)));
    EXPECT_EQ(save.data.get("unlocked_levels"), Variant(3));
    save.unlock_level(3);
    EXPECT_EQ(save.data.get("unlocked_levels"), Variant(4));
    EXPECT_TRUE(FileSystem::exists(user.file(SaveManager::SAVE_PATH)));
}

TEST(SaveManager, LevelStatsKeepEachBestOnItsOwn) {
    TempUserDir user;
    SaveManager save;
    save.load_game();
    const Dictionary first = save.record_level_stats(Dictionary{{"level_id", "level1"},
                                                                {"score", 1000},
                                                                {"time", 95.5},
                                                                {"hostages", 2},
                                                                {"accuracy", 0.5},
                                                                {"rank", "B"}});
    EXPECT_EQ(first, (Dictionary{{"best_score", true},
                                 {"best_time", true},
                                 {"best_hostages", true},
                                 {"best_accuracy", true}}));
    // An equal score or time is not a new best, so only the 3 hostages count as one. The lower
    // accuracy and the rank C leave the stored 0.5 and B in place, so a record can mix values from
    // different runs. Rank has no flag in the result.
    const Dictionary second = save.record_level_stats(Dictionary{{"level_id", "level1"},
                                                                 {"score", 1000},
                                                                 {"time", 95.5},
                                                                 {"hostages", 3},
                                                                 {"accuracy", 0.25},
                                                                 {"rank", "C"}});
    EXPECT_EQ(second, (Dictionary{{"best_score", false},
                                  {"best_time", false},
                                  {"best_hostages", true},
                                  {"best_accuracy", false}}));
    const Dictionary stored = save.get_level_record("level1");
    EXPECT_EQ(stored.get("best_score"), Variant(1000));
    EXPECT_EQ(stored.get("best_time"), Variant(95.5));
    EXPECT_EQ(stored.get("best_hostages"), Variant(3));
    EXPECT_EQ(stored.get("best_accuracy"), Variant(0.5));
    EXPECT_EQ(stored.get("best_rank"), Variant("B"));
    EXPECT_EQ(stored.get("completed"), Variant(true));

    // A second manager reads the same record from disk, so recording the stats wrote the file
    // without a separate save call.
    SaveManager reloaded;
    reloaded.load_game();
    EXPECT_EQ(reloaded.get_level_record("level1"), stored);
}

TEST(SaveManager, StatsWithoutATimeNeverSetOne) {
    TempUserDir user;
    SaveManager save;
    save.load_game();
    save.record_level_stats(Dictionary{{"level_id", "level2"}, {"score", 10}});
    // -1.0 marks a level that has no time yet. A missing time must not be stored as 0, which would
    // look like a real result.
    EXPECT_EQ(save.get_level_record("level2").get("best_time"), Variant(-1.0));
}

TEST(SaveManager, BetterRankFollowsTheRankOrder) {
    struct Case {
        const char* stats_rank;
        const char* stored_rank;
        const char* kept;
    };
    // S ranks above A, A above B, and any known rank above none. Unknown ranks never win: X does
    // not replace an empty rank, and the small s is not taken as S, so B stays.
    const Case cases[] = {
        {"B", "A", "A"}, {"A", "", "A"}, {"S", "A", "S"}, {"A", "A", "A"},
        {"", "C", "C"},  {"X", "", ""},  {"D", "", "D"},  {"s", "B", "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stats_rank << " over " << c.stored_rank);
        TempUserDir user;
        SaveManager save;
        save.load_game();
        Dictionary record = SaveManager::default_record();
        record.set("best_rank", c.stored_rank);
        // The record has to go into the stored dictionary itself, which is why it is reached by
        // reference. Starting from the default record leaves the other fields in their normal
        // form.
        save.data["levels"].as_dictionary().set("level1", record);
        save.record_level_stats(Dictionary{{"level_id", "level1"}, {"rank", c.stats_rank}});
        EXPECT_EQ(save.get_level_record("level1").get("best_rank"), Variant(c.kept));
    }
}

TEST(SaveManager, SetOptionStoresAnyKeyAndTellsListeners) {
    ServiceRig rig;
    // Drops lines noted while the rig was set up, so the comparison below sees only these two
    // calls.
    rig.log->clear();
    rig.save->set_option("not_an_option", 42);
    // The last argument false changes the value in memory and tells listeners but skips the write,
    // which suits a value that changes many times in a row.
    rig.save->set_option("sfx_volume", 0.3, false);
    EXPECT_EQ(rig.log->lines, (std::vector<std::string>{"options_changed(not_an_option, 42)",
                                                        "options_changed(sfx_volume, 0.3)"}));
    EXPECT_EQ(rig.save->get_option("not_an_option"), Variant(42));
    // The persisted write came before the slider-like change, so the file holds the old volume.
    const Dictionary written = read_json_file(rig.user.file(SaveManager::SAVE_PATH));
    EXPECT_EQ(written.get("options").to_dictionary().get("sfx_volume"), Variant(1.0));
    EXPECT_EQ(written.get("options").to_dictionary().get("not_an_option"), Variant(42));

    // The unknown key is in the file, yet loading keeps only known options. It therefore lasts no
    // longer than the next load.
    rig.save->load_game();
    EXPECT_TRUE(rig.save->get_option("not_an_option").is_nil());
}

TEST(SaveManager, ResetProgressKeepsTheOptions) {
    TempUserDir user;
    auto save = loaded_from(user, R"({"version": 2, "unlocked_levels": 3,
        "levels": {"level1": {"best_score": 5}}, "options": {"haptics": 2}})");
    // Clears the level records and puts the count back to 1, the lowest valid value, while the
    // haptics setting of 2 from the file stays.
    save->reset_progress();
    EXPECT_EQ(save->data.get("unlocked_levels"), Variant(1));
    EXPECT_TRUE(save->data.get("levels").to_dictionary().empty());
    EXPECT_EQ(save->get_option("haptics"), Variant(2));
}

}  // namespace
}  // namespace tarvik
