#include "engine/platform/quit_signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace tarvik {
namespace {

// Keeps the test program's own handling of SIGINT and SIGTERM once the test is done.
class QuitSignalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sigaction(SIGINT, nullptr, &_old_int);
        sigaction(SIGTERM, nullptr, &_old_term);
        QuitSignals::clear();
    }
    void TearDown() override {
        sigaction(SIGINT, &_old_int, nullptr);
        sigaction(SIGTERM, &_old_term, nullptr);
        QuitSignals::clear();
    }

private:
    struct sigaction _old_int {};
    struct sigaction _old_term {};
};

TEST_F(QuitSignalsTest, InterruptAndTerminateRequestAQuit) {
    ASSERT_TRUE(QuitSignals::install());
    for (const int sig : {SIGINT, SIGTERM}) {
        EXPECT_FALSE(QuitSignals::quit_requested());
        ASSERT_EQ(std::raise(sig), 0);  // the program goes on instead of ending
        EXPECT_TRUE(QuitSignals::quit_requested()) << sig;
        QuitSignals::clear();
    }
}

}  // namespace
}  // namespace tarvik
