// NetReconnect on a clock of the test's own: an attempt every two seconds while none is under
// way, the window that closes 120 s after the first loss even during an attempt, and the one
// answer that ends the attempts at once.
#include "game/net/net_reconnect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/wire/net_protocol.h"

namespace tarvik {
namespace {

using Step = NetReconnect::Step;
/// A quarter second: the retry interval is a whole number of frames.
constexpr double FRAME = 0.25;

/// Runs `frames` frames from `now`, the socket down or not; the frames on which an attempt
/// starts.
std::vector<int> attempts(NetReconnect& reconnect, double& now, int frames, bool socket_down) {
    std::vector<int> at;
    for (int i = 0; i < frames; ++i) {
        now += FRAME;
        if (reconnect.step(FRAME, now, socket_down) == Step::ATTEMPT) at.push_back(i);
    }
    return at;
}

TEST(NetReconnect, TriesEveryRetryIntervalWhileNoAttemptIsUnderWay) {
    NetReconnect reconnect;
    double now = 50.0;
    reconnect.open(now);
    reconnect.retry_later();
    EXPECT_EQ(attempts(reconnect, now, 20, true), (std::vector<int>{7, 15}));
    // An attempt still connecting is not interrupted; the next one starts once it is over.
    reconnect.retry_later();
    EXPECT_TRUE(attempts(reconnect, now, 20, false).empty());
    EXPECT_EQ(attempts(reconnect, now, 1, true), std::vector<int>{0});
}

TEST(NetReconnect, GivesUpWhenTheWindowOfTheFirstLossHasPassed) {
    NetReconnect reconnect;
    reconnect.open(10.0);
    EXPECT_DOUBLE_EQ(reconnect.deadline(), 10.0 + NetProtocol::RECONNECT_GRACE);
    reconnect.retry_later();
    EXPECT_EQ(reconnect.step(FRAME, 129.9, false), Step::WAIT);
    // A later loss restarts the retry countdown but keeps the window.
    reconnect.retry_later();
    EXPECT_EQ(reconnect.step(FRAME, 130.0, true), Step::WAIT);
    EXPECT_EQ(reconnect.step(FRAME, 130.1, false), Step::GIVE_UP) << "even while connecting";
    EXPECT_EQ(reconnect.step(FRAME, 131.0, true), Step::GIVE_UP);
}

TEST(NetReconnect, OnlyAnAnswerThatTheRoomIsGoneIsFinal) {
    struct Case {
        int status;
        const char* key;
    };
    for (const Case& c : {Case{404, NetProtocol::ERROR_ROOM}, Case{0, nullptr}, Case{409, nullptr},
                          Case{429, nullptr}, Case{503, nullptr}, Case{400, nullptr}}) {
        SCOPED_TRACE(c.status);
        const char* key = NetReconnect::final_refusal_key(c.status);
        EXPECT_EQ(key ? std::string(key) : "", c.key ? std::string(c.key) : "");
    }
}

}  // namespace
}  // namespace tarvik
