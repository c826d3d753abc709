// The listeners a poll runs: each once per poll, in the order they were added, whatever one of
// them does to the list or to the poll meanwhile.
#include "engine/net/net_poll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvik {
namespace {

TEST(NetPollListeners, EachRunsOncePerPollWhatEverAListenerDoesMeanwhile) {
    std::vector<std::string> ran;
    uint64_t second = 0;
    uint64_t added = 0;
    bool acted = false;
    const uint64_t first = NetPoll::add_listener([&] {
        ran.push_back("first");
        if (acted) return;
        acted = true;
        // Removed before its turn, added for the next poll, and a poll from within the run.
        NetPoll::remove_listener(second);
        added = NetPoll::add_listener([&] { ran.push_back("added"); });
        NetPoll::run_listeners();
    });
    second = NetPoll::add_listener([&] { ran.push_back("second"); });
    const uint64_t third = NetPoll::add_listener([&] { ran.push_back("third"); });

    NetPoll::run_listeners();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));
    ran.clear();
    NetPoll::run_listeners();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "third", "added"}));

    for (const uint64_t id : {first, third, added}) NetPoll::remove_listener(id);
    ran.clear();
    NetPoll::run_listeners();
    EXPECT_TRUE(ran.empty());
}

}  // namespace
}  // namespace tarvik
