/*
 * Checks which form of a file GatewayStaticFiles answers with, plain or gzip, and when a 304
 * replaces the content. The main test writes two files to a temporary folder, looks one up plain
 * and then compressed, and feeds the validators from those two answers back in as conditions. The
 * order matters: the first gzip lookup just starts the compressed copy, and finish_compressing
 * must run before a lookup can be expected to return it.
 */
#include "tools/gateway/gateway_static_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace tarvik {
namespace {

namespace fs = std::filesystem;

TEST(GatewayStaticFiles, ReadsWhetherABrowserTakesGzip) {
    // A weight of zero refuses gzip however it is written, while 0.001 still accepts it. The name
    // matches in either case but must be whole, so x-gzip does not count.
    const struct Case {
        const char* accept_encoding;
        bool gzip;
    } cases[] = {
        {"gzip, deflate, br", true},
        {"br;q=1.0, GZIP;q=0.5", true},
        {"*", true},
        {"gzip;q=0", false},
        {"gzip;q=0.0, br", false},
        {"deflate, br", false},
        {"", false},
        {"x-gzip", false},
        {"gzip;q=0.001", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GatewayStaticFiles::accepts_gzip(c.accept_encoding), c.gzip) << c.accept_encoding;
    }
}

TEST(GatewayStaticFiles, NamesEachVersionAndEncodingAndAnswersWhatTheBrowserHas) {
    // The process id keeps test runs at the same time apart; the folder is cleared first in case
    // an earlier process had the same id.
    const fs::path root =
        fs::temp_directory_path() / ("tarvik_static_files_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    // One repeated byte compresses far below a tenth of its size, so the bound of 2000 bytes
    // further down holds with room to spare.
    const std::string script(20000, 'a');
    std::ofstream(root / "game.js") << script;
    std::ofstream(root / "icon.png") << std::string(20000, 'b');
    GatewayStaticFiles files(root.string());

    GatewayStaticFiles::Conditions plain;
    const auto first = files.find("/game.js", plain);
    ASSERT_EQ(first.status, 200) << first.error;
    EXPECT_EQ(first.size, script.size());
    EXPECT_FALSE(first.gzipped);
    EXPECT_EQ(first.content_type, "text/javascript");

    GatewayStaticFiles::Conditions zipped;
    zipped.accepts_gzip = true;
    files.find("/game.js", zipped);  // starts the copy
    files.finish_compressing();
    const auto compressed = files.find("/game.js", zipped);
    ASSERT_TRUE(compressed.gzipped);
    EXPECT_EQ(compressed.size, compressed.gzipped->size());
    EXPECT_LT(compressed.size, script.size() / 10);
    EXPECT_NE(compressed.etag, first.etag);
    // Already compressed: sent as it is.
    files.find("/icon.png", zipped);
    files.finish_compressing();
    EXPECT_FALSE(files.find("/icon.png", zipped).gzipped);

    // The plain and the gzip form have etags of their own, so a validator gives 304 only when it
    // belongs to the form this request would get. W/ in front of an etag is ignored, and a list
    // matches if one entry does.
    const struct Case {
        bool gzip;
        std::string if_none_match;
        std::string if_modified_since;
        int status;
    } cases[] = {
        {false, first.etag, "", 304},
        {false, "\"x\", W/" + first.etag, "", 304},
        {false, "*", "", 304},
        {false, compressed.etag, "", 200},
        {true, compressed.etag, "", 304},
        {true, first.etag, "", 200},
        {false, "", first.last_modified, 304},
        {false, "\"x\"", first.last_modified, 200},  // the validator decides when both come
        {false, "", "Thu, 01 Jan 1970 00:00:00 GMT", 200},
    };
    for (const Case& c : cases) {
        GatewayStaticFiles::Conditions conditions;
        conditions.accepts_gzip = c.gzip;
        conditions.if_none_match = c.if_none_match;
        conditions.if_modified_since = c.if_modified_since;
        EXPECT_EQ(files.find("/game.js", conditions).status, c.status)
            << c.gzip << " " << c.if_none_match << " " << c.if_modified_since;
    }

    // A path that tries to climb out is 403 and not 404, and with an empty root even a well-formed
    // path is 404.
    EXPECT_EQ(files.find("/missing.js", plain).status, 404);
    EXPECT_EQ(files.find("/../secret", plain).status, 403);
    EXPECT_EQ(GatewayStaticFiles("").find("/game.js", plain).status, 404);
    fs::remove_all(root);
}

}  // namespace
}  // namespace tarvik
