/*
 * Checks the logger through its replaceable sink: LogCapture records finished lines, while a sink
 * set by hand sees the level and the bare message. Tests that install their own sink keep the
 * previous one and put it back before they end. The last test covers the printf-style format
 * function.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvik {
namespace {

TEST(Log, CaptureRecordsLinesAsPrintedWithTheirTags) {
    LogCapture capture;
    Log::error("SaveManager: cannot write %s (%s)", "slot1.json", "disk full");
    Log::warning("Object: unknown property '%s'", "speeed");
    Log::info("Room: %d players", 2);
    Log::print("plain %s", "line");
    // Errors and warnings gain a tag; info and print lines come out bare.
    const std::vector<std::string> expected{
        "ERROR: SaveManager: cannot write slot1.json (disk full)",
        "WARNING: Object: unknown property 'speeed'", "Room: 2 players", "plain line"};
    EXPECT_EQ(capture.lines(), expected);
    EXPECT_TRUE(capture.contains("disk full"));
    EXPECT_FALSE(capture.contains("nothing like this"));
}

TEST(Log, NestedCapturesRestoreThePreviousSink) {
    LogCapture outer;
    {
        // The inner scope must end before the next line is logged, as its destructor hands the
        // sink back to `outer`.
        LogCapture inner;
        Log::info("inner");
        EXPECT_EQ(inner.lines().size(), 1u);
    }
    Log::info("outer");
    EXPECT_EQ(outer.lines(), std::vector<std::string>{"outer"});
}

TEST(Log, SinkReceivesLevelAndUntaggedMessage) {
    std::vector<std::pair<LogLevel, std::string>> seen;
    // The lambda refers to the local `seen`, so the old sink has to be restored before `seen` is
    // destroyed.
    Log::Sink previous = Log::set_sink([&](LogLevel level, std::string_view line) {
        seen.emplace_back(level, std::string(line));
    });
    Log::warning("Thing: %d", 5);
    Log::set_sink(std::move(previous));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, LogLevel::WARNING);
    EXPECT_EQ(seen[0].second, "Thing: 5");
}

// A report is read by another program as written: no level tag, on stderr.
TEST(Log, AReportIsAnUntaggedLineOnStandardError) {
    LogCapture capture;
    Log::report("room %s: cannot listen on %d (%s)", "TEST", 7001, "in use");
    EXPECT_EQ(capture.lines(),
              std::vector<std::string>{"room TEST: cannot listen on 7001 (in use)"});
    std::vector<LogLevel> levels;
    Log::Sink previous =
        Log::set_sink([&](LogLevel level, std::string_view) { levels.push_back(level); });
    Log::report("x");
    Log::set_sink(std::move(previous));
    EXPECT_EQ(levels, std::vector<LogLevel>{LogLevel::REPORT});
}

TEST(Log, FormatHandlesLongAndEmptyResults) {
    const std::string long_text(5000, 'x');
    EXPECT_EQ(format("%s!", long_text.c_str()), long_text + "!");
    EXPECT_EQ(format("%s", ""), "");
    // 3.14159 rounds to 3.1 and is zero-padded to five characters, 7 is left-aligned in three, and
    // 255 prints as hex ff.
    EXPECT_EQ(format("%05.1f|%-3d|%llx", 3.14159, 7, 255ull), "003.1|7  |ff");
}

}  // namespace
}  // namespace tarvik
