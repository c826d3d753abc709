/*
 * Checks the arithmetic that turns a count of frames played into a position in the stream, with
 * and without loops. Two tables pin single answers, and the last test chains `run_length` and
 * `stream_frame` over a whole timeline and compares the sum with `total_frames`. It is integer
 * work on frame counts, so no decoder or device is involved.
 */
#include "engine/audio/playback_timeline.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

// `play_count` is how often the looped section sounds in all, so 1 never jumps back and 2 jumps
// once; the default 0 repeats without end.
LoopPoints loop(int64_t begin, int64_t end, int64_t play_count = 0) {
    return LoopPoints{true, begin, end, play_count};
}

TEST(PlaybackTimeline, MapsFramesPlayedToStreamFrames) {
    // `stream_frame` is the position reached after `played` frames, and `run_length` is how many
    // frames follow from there before a jump or the end; 0 means the timeline is over.
    struct Case {
        const char* what;
        int64_t length;
        LoopPoints loop;
        int64_t from;
        int64_t played;
        int64_t stream_frame;
        int64_t run_length;
    };
    // Worked example for loop 20 to 60: the first 60 frames are the head, then each pass adds 40.
    // After 60 + 40 * 1000 + 5 frames the position is 5 into a pass, frame 25, with 35 left before
    // the next jump.
    const Case cases[] = {
        {"no loop, start", 100, {}, 0, 0, 0, 100},
        {"no loop, middle", 100, {}, 0, 40, 40, 60},
        {"no loop, from 30", 100, {}, 30, 10, 40, 60},
        {"no loop, past the end", 100, {}, 0, 150, 100, 0},
        {"loop disabled", 100, LoopPoints{false, 20, 60, 0}, 0, 70, 70, 30},
        {"head before the loop end", 100, loop(20, 60), 0, 59, 59, 1},
        {"first jump back", 100, loop(20, 60), 0, 60, 20, 40},
        {"second pass", 100, loop(20, 60), 0, 100, 20, 40},
        {"inside a pass", 100, loop(20, 60), 0, 75, 35, 25},
        {"far into an endless loop", 100, loop(20, 60), 0, 60 + 40 * 1000 + 5, 25, 35},
        {"end 0 means the stream's end", 100, loop(20, 0), 0, 100, 20, 80},
        {"end past the stream is clamped", 100, loop(20, 500), 0, 100, 20, 80},
        {"start inside the loop", 100, loop(20, 60), 50, 10, 20, 40},
        {"start past the loop plays straight on", 100, loop(20, 60), 70, 20, 90, 10},
        {"two plays: the repeat", 100, loop(20, 60, 2), 0, 80, 40, 20},
        {"two plays: then the tail", 100, loop(20, 60, 2), 0, 100, 60, 40},
        {"two plays: the end", 100, loop(20, 60, 2), 0, 140, 100, 0},
        {"one play never jumps", 100, loop(20, 60, 1), 0, 60, 60, 40},
        {"empty loop is no loop", 100, loop(60, 60), 0, 70, 70, 30},
        {"from clamped to the end", 100, {}, 500, 0, 100, 0},
    };
    for (const Case& c : cases) {
        const PlaybackTimeline t(c.length, c.loop, c.from);
        EXPECT_EQ(t.stream_frame(c.played), c.stream_frame) << c.what;
        EXPECT_EQ(t.run_length(c.played), c.run_length) << c.what;
    }
}

TEST(PlaybackTimeline, TotalLengthCountsRepeatsAndIsEndlessForAnEndlessLoop) {
    struct Case {
        const char* what;
        LoopPoints loop;
        int64_t from;
        int64_t total;
    };
    // From 50 with three plays: 50 frames to the stream's end plus two repeats of 40, so 130. With
    // INT64_MAX plays the product would overflow int64_t, so the total is ENDLESS.
    const Case cases[] = {
        {"no loop", {}, 0, 100},
        {"no loop from 25", {}, 25, 75},
        {"endless", loop(20, 60), 0, PlaybackTimeline::ENDLESS},
        {"three plays", loop(20, 60, 3), 0, 100 + 2 * 40},
        {"three plays from inside", loop(20, 60, 3), 50, 50 + 2 * 40},
        {"start past the loop", loop(20, 60), 80, 20},
        {"absurd play count ends never", loop(0, 100, INT64_MAX), 0, PlaybackTimeline::ENDLESS},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaybackTimeline(100, c.loop, c.from).total_frames(), c.total) << c.what;
    }
}

TEST(PlaybackTimeline, RunsCoverTheTimelineWithoutGapsOrOverlap) {
    // Walking run by run must visit exactly total_frames() frames, each run contiguous.
    const PlaybackTimeline t(1000, loop(100, 400, 3), 50);
    int64_t played = 0;
    int runs = 0;
    // Ends when `run_length` returns 0, which an endless loop never does; the timeline here needs
    // a finite play count.
    while (const int64_t run = t.run_length(played)) {
        const int64_t first = t.stream_frame(played);
        // If a run crossed a jump, its last frame would not lie run - 1 after its first.
        EXPECT_EQ(t.stream_frame(played + run - 1), first + run - 1);
        played += run;
        ++runs;
    }
    // 350 + 300 + 300 + 600 = 1550 frames.
    EXPECT_EQ(played, t.total_frames());
    EXPECT_EQ(runs, 4);  // head to the loop's end, two repeats, the tail
}

}  // namespace
}  // namespace tarvik
