/*
 * Exercises FileSystem on real files inside a temporary folder that is made for each test and
 * removed after it. Reads return a value together with an error text, and writes and other changes
 * return a status with the same kind of text, so the tests check both the outcome and the reason
 * given. Besides round trips they pin the limits callers depend on: bounded reads, creation that
 * refuses taken names, and no remains after a failed creation. Links, a device and a file size
 * limit stand for conditions that ordinary files do not produce.
 */
#include "engine/platform/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "../../support/file_size_limit.h"

namespace tarvik {
namespace {

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "tarvik_fs_XXXXXX";
        // mkdtemp replaces the X's in the buffer it is given, so pattern must be writable and
        // holds the real folder name only after the call. A failed assertion here keeps the test
        // body from running.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override {
        // The error_code overload does not throw, so a failed removal cannot disturb the test's
        // result. remove_all deletes symbolic links themselves and not what they point to.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::string at(const std::string& relative) const { return root + "/" + relative; }

    std::string root;
};

TEST_F(FileSystemTest, WriteCreatesParentFoldersAndReadsBackTheSameText) {
    const std::string path = at("a/b/c/save.json");
    ASSERT_TRUE(FileSystem::write_text(path, "{\"version\": 2}\n"));
    EXPECT_TRUE(FileSystem::is_dir(at("a/b/c")));
    const FileResult<std::string> read = FileSystem::read_text(path);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.value, "{\"version\": 2}\n");

    // The second text is shorter than the first; leftovers of the old content would show up after
    // "short".
    ASSERT_TRUE(FileSystem::write_text(path, "short"));  // truncates
    EXPECT_EQ(FileSystem::read_text(path).value, "short");
}

TEST_F(FileSystemTest, BytesSurviveARoundTripIncludingZeros) {
    // Zeros at the start and in the middle would cut the data short if it were handled as a C
    // string anywhere on the way.
    const Bytes bytes = {0x00, 0xff, 0x10, 0x00, 0x7f};
    ASSERT_TRUE(FileSystem::write_bytes(at("blob.bin"), bytes, Flush::TO_DISK));
    const FileResult<Bytes> read = FileSystem::read_bytes(at("blob.bin"));
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.value, bytes);
    // An empty vector still has to create a file that can be read.
    ASSERT_TRUE(FileSystem::write_bytes(at("empty.bin"), {}));
    EXPECT_TRUE(FileSystem::read_bytes(at("empty.bin")).value.empty());
}

TEST_F(FileSystemTest, FailuresCarryTheSystemsReason) {
    ASSERT_TRUE(FileSystem::make_dirs(at("folder")));
    ASSERT_TRUE(FileSystem::write_text(at("file"), "x"));
    struct Case {
        const char* what;
        std::string error;
        const char* expected;
    };
    // The operations run while this array is being filled, from top to bottom, and just their
    // error texts are kept. None of them may succeed, or it would change the files the later rows
    // use. The expected texts are the system's own messages for the error codes.
    const Case cases[] = {
        {"read missing", FileSystem::read_text(at("missing")).error, "No such file or directory"},
        {"read folder", FileSystem::read_bytes(at("folder")).error, "Is a directory"},
        {"write into a file", FileSystem::write_text(at("file/inner"), "x").error,
         "Not a directory"},
        {"write onto a folder", FileSystem::write_text(at("folder"), "x").error, "Is a directory"},
        {"rename missing", FileSystem::rename(at("missing"), at("x")).error,
         "No such file or directory"},
        {"remove missing", FileSystem::remove(at("missing")).error, "No such file or directory"},
        {"list missing", FileSystem::list(at("missing")).error, "No such file or directory"},
        {"make dirs over a file", FileSystem::make_dirs(at("file")).error, "Not a directory"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.error, c.expected) << c.what;
}

TEST_F(FileSystemTest, ReadRefusesFilesOverTheBound) {
    ASSERT_TRUE(FileSystem::write_text(at("big.txt"), std::string(100, 'x')));
    // The bound is inclusive: 100 bytes pass a bound of 100 and fail one of 99. A refused read
    // hands back no partial content.
    EXPECT_TRUE(FileSystem::read_text(at("big.txt"), 100).ok());
    const FileResult<std::string> refused = FileSystem::read_text(at("big.txt"), 99);
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.error, "larger than 99 bytes");
    EXPECT_TRUE(refused.value.empty());
}

TEST_F(FileSystemTest, ReadOfAnEndlessDeviceStopsAtTheBound) {
    // The device never reports an end and its listed size says nothing about how much it yields,
    // so the bound has to be applied while reading; checking the size beforehand would not stop
    // this.
    const FileResult<Bytes> refused = FileSystem::read_bytes("/dev/zero", 1000);
    EXPECT_EQ(refused.error, "larger than 1000 bytes");
}

TEST_F(FileSystemTest, WriteNewRefusesEveryTakenNameAndNeverFollowsALink) {
    ASSERT_TRUE(FileSystem::write_text(at("victim"), "precious"));
    ASSERT_TRUE(FileSystem::make_dirs(at("folder")));
    ASSERT_EQ(::symlink(at("victim").c_str(), at("link").c_str()), 0);
    // This link's target does not exist. A write that followed it would create "nowhere", and an
    // existence check that followed it would think the name was free.
    ASSERT_EQ(::symlink(at("nowhere").c_str(), at("dangling").c_str()), 0);
    struct Case {
        const char* name;
        EntryKind kind;
    };
    const Case cases[] = {
        {"victim", EntryKind::REGULAR_FILE},
        {"folder", EntryKind::FOLDER},
        {"link", EntryKind::SYMLINK},
        {"dangling", EntryKind::SYMLINK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // kind_of looks at the entry itself: both links are reported as SYMLINK, whether or not
        // their target exists.
        EXPECT_EQ(FileSystem::kind_of(at(c.name)), c.kind);
        EXPECT_EQ(FileSystem::write_new_text(at(c.name), "overwritten").error, "File exists");
        // The refused write must not have replaced the entry either, and the checks after the loop
        // confirm that nothing was written through the links.
        EXPECT_EQ(FileSystem::kind_of(at(c.name)), c.kind);
    }
    EXPECT_EQ(FileSystem::read_text(at("victim")).value, "precious");
    EXPECT_FALSE(FileSystem::exists(at("nowhere")));

    // A path whose parent folder is missing also counts as NONE, and the write below creates that
    // folder.
    EXPECT_EQ(FileSystem::kind_of(at("fresh/new.txt")), EntryKind::NONE);
    ASSERT_TRUE(FileSystem::write_new_text(at("fresh/new.txt"), "made", Flush::TO_DISK));
    EXPECT_EQ(FileSystem::read_text(at("fresh/new.txt")).value, "made");
}

TEST_F(FileSystemTest, WriteNewThatFailsPartWayLeavesNoFile) {
    FileStatus status;
    {
        // The block ends the limit's life right after the write, so the checks and the test's own
        // output run without it. The text is longer than 4 bytes and the write cannot complete.
        const testing::FileSizeLimit full_disk(4);
        status = FileSystem::write_new_text(at("cut.txt"), "longer than four bytes");
    }
    EXPECT_EQ(status.error, "File too large");
    // The name must be free again. A cut file left behind would make the next attempt fail with
    // "File exists".
    EXPECT_EQ(FileSystem::kind_of(at("cut.txt")), EntryKind::NONE);
}

TEST_F(FileSystemTest, RenameReplacesTheTargetFile) {
    ASSERT_TRUE(FileSystem::write_text(at("save.json"), "old"));
    // The usual way to replace a save: write the new content beside it, flush it to disk, then
    // rename. Flushing first means the final name does not come to point at content that is not
    // yet stored.
    ASSERT_TRUE(FileSystem::write_text(at("save.json.tmp"), "new", Flush::TO_DISK));
    ASSERT_TRUE(FileSystem::rename(at("save.json.tmp"), at("save.json")));
    EXPECT_EQ(FileSystem::read_text(at("save.json")).value, "new");
    EXPECT_FALSE(FileSystem::exists(at("save.json.tmp")));
}

TEST_F(FileSystemTest, RemoveDeletesFilesAndEmptyFoldersOnly) {
    ASSERT_TRUE(FileSystem::write_text(at("full/file"), "x"));
    // A folder that still has entries is refused and left untouched, so remove never deletes a
    // tree. Once its file is gone, the same call succeeds.
    EXPECT_FALSE(FileSystem::remove(at("full")).ok());
    EXPECT_TRUE(FileSystem::exists(at("full/file")));
    EXPECT_TRUE(FileSystem::remove(at("full/file")));
    EXPECT_FALSE(FileSystem::exists(at("full/file")));
    EXPECT_TRUE(FileSystem::remove(at("full")));
    EXPECT_FALSE(FileSystem::exists(at("full")));
}

TEST_F(FileSystemTest, ExistsAndIsDirTellFilesFromFolders) {
    ASSERT_TRUE(FileSystem::write_text(at("f"), ""));
    ASSERT_TRUE(FileSystem::make_dirs(at("d/e")));
    // Existing folders are no error, so callers can ask for a folder without checking first.
    ASSERT_TRUE(FileSystem::make_dirs(at("d/e")));  // again: fine
    EXPECT_TRUE(FileSystem::exists(at("f")));
    EXPECT_FALSE(FileSystem::is_dir(at("f")));
    EXPECT_TRUE(FileSystem::is_dir(at("d/e")));
    EXPECT_FALSE(FileSystem::exists(at("nothing")));
    EXPECT_FALSE(FileSystem::is_dir(at("nothing")));
}

TEST_F(FileSystemTest, ListGivesEntryNamesSorted) {
    for (const char* name : {"level3.json", "Zeta", "level10.json", "level1.json", "_a"}) {
        ASSERT_TRUE(FileSystem::write_text(at(std::string("levels/") + name), "{}"));
    }
    ASSERT_TRUE(FileSystem::make_dirs(at("levels/sub")));
    const FileResult<std::vector<std::string>> listed = FileSystem::list(at("levels"));
    ASSERT_TRUE(listed.ok()) << listed.error;
    // Names are sorted by byte value: 'Z' comes before '_' and '_' before lower case, and
    // "level10" precedes "level3" because '1' is less than '3'. Subfolders are listed by name
    // alongside files, without their path.
    EXPECT_EQ(listed.value, (std::vector<std::string>{"Zeta", "_a", "level1.json", "level10.json",
                                                      "level3.json", "sub"}));
    EXPECT_TRUE(FileSystem::list(at("levels/sub")).value.empty());
}

}  // namespace
}  // namespace tarvik
