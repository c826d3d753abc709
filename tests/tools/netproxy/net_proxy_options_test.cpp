/*
 * Checks how the proxy's command line becomes NetProxySettings. Accepted lines are parsed in this
 * process and compared field by field. One shared table of bad lines is used twice, first on the
 * parser and then on the real program, so both must refuse the same input.
 */
#include "tools/netproxy/net_proxy_options.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tools/gateway/room_process.h"

namespace tarvik {
namespace {

TEST(NetProxyOptions, ReadsTheAddressesAndTheLinkShape) {
    NetProxySettings settings;
    std::string error;
    // Takes values at their limits: no jitter, a loss of 1 and the largest 64-bit seed. Port 0 is
    // accepted for listening, though the table below has it refused for the target.
    ASSERT_TRUE(NetProxyOptions::parse(
        {"--listen=127.0.0.1:0", "--target=[::1]:9000", "--delay-ms=120", "--jitter-ms=0",
         "--loss=1", "--retransmit-ms=350", "--seed=18446744073709551615"},
        settings, &error))
        << error;
    EXPECT_EQ(settings.listen_address, "127.0.0.1");
    EXPECT_EQ(settings.listen_port, 0);
    // The brackets only separate an IPv6 address from its port and are not kept.
    EXPECT_EQ(settings.target_address, "::1");
    EXPECT_EQ(settings.target_port, 9000);
    EXPECT_EQ(settings.link.delay_ms, 120);
    EXPECT_EQ(settings.link.jitter_ms, 0);
    EXPECT_EQ(settings.link.loss, 1.0);
    EXPECT_EQ(settings.link.retransmit_ms, 350);
    EXPECT_EQ(settings.seed, UINT64_MAX);

    // What is not given keeps the usage line's defaults.
    NetProxySettings defaults;
    // The target comes before the listen address here, so the order of the options does not
    // matter.
    ASSERT_TRUE(NetProxyOptions::parse({"--target=127.0.0.1:7000", "--listen=0.0.0.0:7001"},
                                       defaults, &error))
        << error;
    EXPECT_EQ(defaults.link.delay_ms, 80);
    EXPECT_EQ(defaults.link.jitter_ms, 20);
    EXPECT_EQ(defaults.link.loss, 0.02);
    EXPECT_EQ(defaults.link.retransmit_ms, 200);
    // A negative start means that no blackout or stall was asked for. The command line cannot give
    // one, since "--blackout-at=-1" is refused.
    EXPECT_LT(defaults.blackout_at_seconds, 0.0);
    EXPECT_LT(defaults.stall_at_seconds, 0.0);

    NetProxySettings held;
    // Start times are in seconds and may have fractions, while lengths are whole milliseconds.
    ASSERT_TRUE(NetProxyOptions::parse(
        {"--listen=127.0.0.1:0", "--target=127.0.0.1:9000", "--blackout-at=2.5",
         "--blackout-ms=20000", "--stall-at=40", "--stall-ms=3000"},
        held, &error))
        << error;
    EXPECT_EQ(held.blackout_at_seconds, 2.5);
    EXPECT_EQ(held.blackout_ms, 20000);
    EXPECT_EQ(held.stall_at_seconds, 40.0);
    EXPECT_EQ(held.stall_ms, 3000);
}

// After the first three lines, which lack an address, each line has a single thing wrong. That is
// its last argument or one of its addresses: a missing port, a host name, port 65536, trailing
// characters, an unknown option or a value out of range.
const std::vector<std::vector<std::string>> BAD_COMMAND_LINES = {
    {},
    {"--listen=127.0.0.1:0"},
    {"--target=127.0.0.1:9000"},
    {"--listen=127.0.0.1:0", "--target=127.0.0.1:0"},
    {"--listen=127.0.0.1", "--target=127.0.0.1:9000"},
    {"--listen=localhost:0", "--target=127.0.0.1:9000"},
    {"--listen=127.0.0.1:65536", "--target=127.0.0.1:9000"},
    {"--listen=127.0.0.1:0", "--target=127.0.0.1:9000x"},
    {"--listen=127.0.0.1:0", "--target=127.0.0.1:9000", "--delay-ms=-1"},
    {"--listen=127.0.0.1:0", "--target=127.0.0.1:9000", "--jitter-ms=ten"},
    {"--listen=127.0.0.1:0", "--target=127.0.0.1:9000", "--delay-ms=600000"},
    {"--listen=127.0.0.1:0", "--target=127.0.0.1:9000", "--loss=1.5"},
    {"--listen=127.0.0.1:0", "--target=127.0.0.1:9000", "--loss=-0.1"},
    {"--listen=127.0.0.1:0", "--target=127.0.0.1:9000", "--seed="},
    {"--listen=127.0.0.1:0", "--target=127.0.0.1:9000", "--delay=80"},
    {"--listen=127.0.0.1:0", "--target=127.0.0.1:9000", "extra"},
    {"--listen=127.0.0.1:0", "--target=127.0.0.1:9000", "--blackout-at=-1"},
    {"--listen=127.0.0.1:0", "--target=127.0.0.1:9000", "--blackout-at=soon"},
    {"--listen=127.0.0.1:0", "--target=127.0.0.1:9000", "--stall-at=nan"},
    {"--listen=127.0.0.1:0", "--target=127.0.0.1:9000", "--stall-ms=60001"},
};

TEST(NetProxyOptions, RefusesWhatItCannotUse) {
    for (const auto& line : BAD_COMMAND_LINES) {
        // The views point into the strings of `line`, which outlive the parse.
        const std::vector<std::string_view> args(line.begin(), line.end());
        NetProxySettings settings;
        std::string error;
        EXPECT_FALSE(NetProxyOptions::parse(args, settings, &error))
            << (line.empty() ? "(nothing)" : line.back());
        // A refusal must also say why.
        EXPECT_FALSE(error.empty());
    }
}

TEST(NetProxyOptions, TheProgramExitsWithOneOnABadCommandLine) {
    for (const auto& line : BAD_COMMAND_LINES) {
        RoomProcess proxy;
        std::string error;
        // Starting succeeds even with a bad line, because the program itself finds the mistake and
        // reports it through its exit code.
        ASSERT_TRUE(proxy.start(TARVIK_NETPROXY_PROGRAM, line, &error)) << error;
        // Waits up to about 5 seconds, 1000 rounds of 5 ms, and stops as soon as the program has
        // ended.
        for (int i = 0; i < 1000 && !proxy.poll_exit(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(proxy.exited()) << (line.empty() ? "(nothing)" : line.back());
        EXPECT_EQ(proxy.exit_code(), 1) << (line.empty() ? "(nothing)" : line.back());
        EXPECT_TRUE(proxy.read_lines().empty());  // the usage line goes to stderr
    }
}

}  // namespace
}  // namespace tarvik
