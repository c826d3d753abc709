#include "engine/net/link_watch.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

using Verdict = LinkWatch::Verdict;

// Checks once a second from `from` to `to` (inclusive); the verdict of the last one.
Verdict check_each_second(LinkWatch& watch, int from, int to) {
    Verdict last = Verdict::PING;
    for (int t = from; t <= to; ++t) last = watch.check(t);
    return last;
}

TEST(LinkWatch, APeerUnheardPastTheLimitIsSilentAndAnyHearingKeepsItAlive) {
    LinkWatch watch(1.0, 6.0);
    watch.start(100.0);
    EXPECT_EQ(check_each_second(watch, 101, 106), Verdict::PING) << "6 s unheard is the limit";
    EXPECT_EQ(watch.check(107.0), Verdict::SILENT);

    LinkWatch kept(1.0, 6.0);
    kept.start(100.0);
    for (int t = 101; t <= 160; ++t) {
        if (t % 5 == 0) kept.heard(t - 0.5);  // an answer now and then is enough
        ASSERT_EQ(kept.check(t), Verdict::PING) << "at " << t;
    }
    // An answer from the past never moves the count back.
    kept.heard(10.0);
    EXPECT_EQ(check_each_second(kept, 161, 165), Verdict::PING);
    EXPECT_EQ(kept.check(166.0), Verdict::SILENT);
    EXPECT_EQ(kept.reason(), "no answer for 6 s");
}

// Our own stand-still (a check that comes late) is no fault of the peer's.
TEST(LinkWatch, ALateCheckRestartsTheCountInsteadOfJudging) {
    const struct Case {
        double late_check;
        Verdict verdict;
    } cases[] = {
        {102.0, Verdict::PING},    // on time
        {103.5, Verdict::SILENT},  // 2.5 periods after the last check: still judged
        {104.0, Verdict::PING},    // later: the count starts again
        {200.0, Verdict::PING},    // a page in a background tab
    };
    for (const Case& c : cases) {
        LinkWatch watch(1.0, 6.0);
        watch.start(97.0);
        check_each_second(watch, 98, 101);
        EXPECT_EQ(watch.check(c.late_check), c.verdict) << c.late_check;
    }
    LinkWatch watch(1.0, 6.0);
    watch.start(0.0);
    check_each_second(watch, 1, 3);
    EXPECT_EQ(watch.check(30.0), Verdict::PING);
    EXPECT_EQ(check_each_second(watch, 31, 36), Verdict::PING);
    EXPECT_EQ(watch.check(37.0), Verdict::SILENT) << "after a stall the peer gets the full limit";
}

}  // namespace
}  // namespace tarvik
