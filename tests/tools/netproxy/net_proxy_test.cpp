/*
 * Checks the proxy with real sockets on the loopback address, with the test playing both the
 * client and the target. ProxyRig runs it all in one loop: pump_until lets every Peer write and
 * read without blocking, tests a condition and then gives the proxy a turn. A blocking call that
 * waited on the proxy would therefore hang. Bytes go from one Peer's `out` through the proxy into
 * the other's `in`, with arrival times noted for the delay checks. The last test runs the separate
 * program instead.
 */
#include "tools/netproxy/net_proxy.h"

#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/rng.h"
#include "engine/net/beast/net_reactor.h"
#include "tools/gateway/room_process.h"

namespace tarvik {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start, Clock::time_point end) {
    return std::chrono::duration<double, std::milli>(end - start).count();
}

/// One end of a proxied connection, driven without blocking: it writes what it was given, a
/// piece per pump, and notes when each read brought its bytes.
struct Peer {
    // The socket must not block, since one thread drives both ends and the proxy between them.
    explicit Peer(tcp::socket socket_) : socket(std::move(socket_)) { socket.non_blocking(true); }

    void pump() {
        boost::system::error_code ec;
        while (written < out.size()) {
            const size_t piece = std::min(write_piece, out.size() - written);
            // On an error write_some returns 0, so `written` counts only bytes the kernel took. A
            // full send buffer ends the loop and the next pump goes on from there.
            written += socket.write_some(asio::buffer(out.data() + written, piece), ec);
            if (ec || !write_all_at_once) break;
        }
        // With `reading` off, bytes pile up in the kernel's buffers, which is how a test plays a
        // side that does not read. A close by the other side goes unnoticed meanwhile.
        if (!reading || closed) return;
        char buffer[65536];
        for (;;) {
            const size_t size = socket.read_some(asio::buffer(buffer), ec);
            if (ec == asio::error::would_block) return;
            // Any error but would_block counts as closed. End of stream is reported only after the
            // bytes ahead of it were read, so `in` is complete after an orderly close.
            if (ec) {
                closed = true;
                return;
            }
            in.append(buffer, size);
            // Stores the running total, not the size of this read, so arrival_of can search by
            // offset.
            arrivals.push_back({in.size(), Clock::now()});
        }
    }
    /// When the byte at `offset` came in.
    Clock::time_point arrival_of(size_t offset) const {
        // A total greater than `offset` includes that byte. With totals 10 and 25, offset 9 came
        // with the first read and offset 10 with the second.
        for (const auto& [received, when] : arrivals)
            if (received > offset) return when;
        // Not here yet. This would pass any check for a least delay, so the tests look at the
        // received bytes before they ask for times.
        return Clock::time_point::max();
    }

    tcp::socket socket;
    std::string out;
    size_t written = 0;
    // The most bytes offered in one write. A pump makes one such write unless `write_all_at_once`
    // is set.
    size_t write_piece = 4096;
    bool write_all_at_once = false;
    bool reading = true;
    std::string in;
    std::vector<std::pair<size_t, Clock::time_point>> arrivals;
    /// The other side closed (end of stream or reset).
    bool closed = false;
};

/// A proxy in this process in front of a target that this test plays.
struct ProxyRig {
    explicit ProxyRig(const LinkShape& shape, size_t max_buffered_bytes = size_t{1} << 20,
                      const std::function<void(NetProxySettings&)>& tweak = {})
        : target(NetReactor::context(), tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)),
          proxy(settings(shape, max_buffered_bytes, tweak)) {
        // Lets connect() try to accept again and again while the proxy gets its turns.
        target.non_blocking(true);
        std::string error;
        EXPECT_TRUE(proxy.start(&error)) << error;
    }

    // Called while the rig is still being constructed, so it may use `target` but not `proxy` or
    // `peers`.
    NetProxySettings settings(const LinkShape& shape, size_t max_buffered_bytes,
                              const std::function<void(NetProxySettings&)>& tweak) const {
        NetProxySettings s;
        s.target_port = target.local_endpoint().port();
        s.link = shape;
        s.max_buffered_bytes = max_buffered_bytes;
        // Applied last, so a test can override anything set above.
        if (tweak) tweak(s);
        return s;
    }

    /// A client through the proxy and the target's end of it.
    std::pair<Peer*, Peer*> connect() {
        tcp::socket client(NetReactor::context());
        // This blocking call can finish without the proxy's help, because the kernel completes the
        // handshake for a listening socket.
        client.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"),
                                     static_cast<unsigned short>(proxy.port())));
        std::unique_ptr<Peer> server;
        // The proxy has to run before its own connection reaches the target, so the accept is
        // tried between its turns.
        EXPECT_TRUE(pump_until([&] {
            boost::system::error_code ec;
            tcp::socket accepted = target.accept(ec);
            if (!ec) server = std::make_unique<Peer>(std::move(accepted));
            return server != nullptr;
        }));
        peers.push_back(std::make_unique<Peer>(std::move(client)));
        Peer* client_end = peers.back().get();
        // Without a target end the second pointer is null, which callers check before they use it.
        if (!server) return {client_end, nullptr};
        peers.push_back(std::move(server));
        return {client_end, peers.back().get()};
    }

    // Returns whether `done` came true in time. A condition that never does turns this into a way
    // to run everything for a set time.
    bool pump_until(const std::function<bool()>& done, double max_seconds = 20.0) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(max_seconds);
        while (Clock::now() < deadline) {
            for (auto& peer : peers) peer->pump();
            if (done()) return true;
            proxy.poll(0.002);
        }
        // One last look, as the final turn of the proxy may have made the condition true.
        return done();
    }

    // Declared before `proxy` because members are constructed in this order, and the proxy's
    // settings need the port that `target` was given.
    tcp::acceptor target;
    NetProxy proxy;
    // Held by pointer so that the Peer addresses connect() hands out stay valid when the vector
    // grows.
    std::vector<std::unique_ptr<Peer>> peers;
};

// The same seed gives the same bytes, so a message can be made again, while different seeds tell
// streams apart.
std::string pattern(size_t size, uint64_t seed) {
    Rng rng(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(rng.randi());
    return bytes;
}

TEST(NetProxy, CarriesTheBytesOfManyConnectionsUnchangedAndInOrderBothWays) {
    // Jitter as wide as the delay and frequent losses: any chunk that overtook another would
    // show as shuffled bytes.
    ProxyRig rig({5, 5, 0.3, 10});
    std::vector<std::pair<Peer*, Peer*>> pairs;
    for (int i = 0; i < 8; ++i) {
        auto pair = rig.connect();
        ASSERT_NE(pair.second, nullptr);
        // Seeds 2i and 2i + 1 differ for all 16 streams, so bytes sent to the wrong connection or
        // direction would show.
        pair.first->out = pattern(200000 + 1000 * i, 2 * i);
        pair.second->out = pattern(100000 + 777 * i, 2 * i + 1);
        pairs.push_back(pair);
    }
    EXPECT_EQ(rig.proxy.connections(), 8u);
    ASSERT_TRUE(rig.pump_until([&] {
        for (const auto& [client, server] : pairs)
            if (server->in.size() < client->out.size() || client->in.size() < server->out.size())
                return false;
        return true;
    }));
    for (size_t i = 0; i < pairs.size(); ++i) {
        const auto& [client, server] = pairs[i];
        // Compared inside EXPECT_TRUE so that a mismatch does not print hundreds of kilobytes.
        EXPECT_TRUE(server->in == client->out) << "connection " << i << " toward the target";
        EXPECT_TRUE(client->in == server->out) << "connection " << i << " toward the client";
    }
}

TEST(NetProxy, NothingArrivesBeforeTheShortestDelayTheLinkAllows) {
    const struct Case {
        LinkShape shape;
        // The delay less the jitter, plus the retransmission when every chunk is lost: 60 - 20 =
        // 40 and 20 + 150 = 170.
        double earliest_ms;
    } cases[] = {
        {{60, 20, 0.0, 200}, 40.0},
        // Every chunk lost: each one waits for its retransmission.
        {{20, 0, 1.0, 150}, 170.0},
    };
    for (const Case& c : cases) {
        ProxyRig rig(c.shape);
        auto [client, server] = rig.connect();
        ASSERT_NE(server, nullptr);
        constexpr size_t MESSAGE_BYTES = 16;
        constexpr int MESSAGES = 6;
        std::vector<Clock::time_point> sent;
        for (int i = 0; i < MESSAGES; ++i) {
            // Both ways, a message at a time, so each is a chunk of its own.
            for (Peer* peer : {client, server}) {
                peer->out += pattern(MESSAGE_BYTES, static_cast<uint64_t>(i));
                peer->pump();
            }
            sent.push_back(Clock::now());
            // Runs the link for 15 ms to keep the messages apart. The result is ignored because
            // the condition is never true.
            rig.pump_until([] { return false; }, 0.015);
        }
        ASSERT_TRUE(rig.pump_until([&] {
            return server->in.size() == MESSAGES * MESSAGE_BYTES &&
                   client->in.size() == MESSAGES * MESSAGE_BYTES;
        }));
        for (int i = 0; i < MESSAGES; ++i) {
            for (Peer* receiver : {server, client}) {
                // `sent` was taken after the write, so the true delay is at least this long.
                const double delay = ms_since(sent[i], receiver->arrival_of(i * MESSAGE_BYTES));
                EXPECT_GE(delay, c.earliest_ms - 1.0)
                    << "message " << i << (receiver == server ? " to the target" : " to the client")
                    << " with " << c.shape.delay_ms << " ms";
            }
        }
    }
}

TEST(NetProxy, ClosingOneSideDeliversWhatItSentAndThenClosesTheOther) {
    for (const bool client_closes : {true, false}) {
        ProxyRig rig({10, 5, 0.0, 200});
        auto [client, server] = rig.connect();
        ASSERT_NE(server, nullptr);
        Peer* closer = client_closes ? client : server;
        Peer* other = client_closes ? server : client;
        closer->out = "last words";
        closer->write_all_at_once = true;
        closer->pump();
        // Closing would lose whatever is still in `out`, so all of it must be with the kernel
        // first.
        ASSERT_EQ(closer->written, closer->out.size());
        closer->socket.close();
        // Keeps later pumps from reading the socket this test has just closed.
        closer->reading = false;
        ASSERT_TRUE(rig.pump_until([&] { return other->closed; })) << client_closes;
        EXPECT_EQ(other->in, "last words") << client_closes;
        // The proxy must also forget the connection once both sides are done.
        EXPECT_TRUE(rig.pump_until([&] { return rig.proxy.connections() == 0; }));
    }
}

TEST(NetProxy, ASideThatDoesNotReadStopsTheProxyReadingItsPeer) {
    constexpr size_t LIMIT = 64 * 1024;
    ProxyRig rig({0, 0, 0.0, 0}, LIMIT);
    // A small window toward the target, so what the proxy holds shows soon.
    rig.target.set_option(tcp::socket::receive_buffer_size(16384));
    // Comes after the buffer size is set on the listening socket, since accepted sockets take
    // theirs from it.
    auto [client, server] = rig.connect();
    ASSERT_NE(server, nullptr);
    // More than the kernel's buffers on both of the proxy's sockets can hold.
    client->out = pattern(64u << 20, 5);
    client->write_piece = 65536;
    client->write_all_at_once = true;
    server->reading = false;
    size_t most_held = 0;
    size_t last_written = 0;
    int stalled = 0;
    rig.pump_until([&] {
        most_held = std::max(most_held, rig.proxy.buffered_bytes());
        // Counts rounds in a row without progress. More than 100 of them mean that the client can
        // no longer write, and any progress starts the count again.
        stalled = client->written == last_written ? stalled + 1 : 0;
        last_written = client->written;
        return stalled > 100;
    });
    EXPECT_LE(most_held, LIMIT);
    EXPECT_LT(client->written, client->out.size()) << "the proxy took everything in";

    // Once the target reads, the client's remaining writes go on too, and every byte must arrive
    // in order.
    server->reading = true;
    ASSERT_TRUE(rig.pump_until([&] { return server->in.size() == client->out.size(); }));
    EXPECT_TRUE(server->in == client->out);
}

// A dark link loses nothing and closes nothing: it all comes through once the light is back.
TEST(NetProxy, ABlackoutHoldsEveryByteAndCloseUntilItEnds) {
    // Taken before the proxy exists, so the blackout cannot end sooner than 400 ms after this
    // moment.
    const auto started = Clock::now();
    ProxyRig rig({0, 0, 0.0, 0}, size_t{1} << 20, [](NetProxySettings& s) {
        s.blackout_at_seconds = 0.0;
        s.blackout_ms = 400;
    });
    auto [client, server] = rig.connect();
    ASSERT_NE(server, nullptr);
    client->out = "hello";
    server->out = "world";
    // Stops about halfway through the blackout, when nothing may have come through yet.
    rig.pump_until([&] { return ms_since(started, Clock::now()) > 200.0; });
    EXPECT_TRUE(client->in.empty());
    EXPECT_TRUE(server->in.empty());
    EXPECT_FALSE(server->closed);
    // Closed while the link is dark, so the close has to wait behind "hello" and arrive after it.
    client->socket.close();
    client->reading = false;
    ASSERT_TRUE(rig.pump_until([&] { return server->closed; }));
    EXPECT_EQ(server->in, "hello");
    EXPECT_GE(ms_since(started, server->arrival_of(0)), 400.0);
}

// The target's bytes wait at the target, not in the proxy, while the client "does not read".
TEST(NetProxy, AStallStopsReadingTheTargetForItsLength) {
    const auto started = Clock::now();
    ProxyRig rig({0, 0, 0.0, 0}, size_t{1} << 20, [](NetProxySettings& s) {
        s.stall_at_seconds = 0.0;
        s.stall_ms = 500;
    });
    auto [client, server] = rig.connect();
    ASSERT_NE(server, nullptr);
    // 4 MiB is more than the sockets between target and proxy take in unread, so a stalled proxy
    // leaves part of it unwritten.
    server->out = pattern(4u << 20, 3);
    server->write_piece = 65536;
    server->write_all_at_once = true;
    client->out = "inputs";
    rig.pump_until([&] { return ms_since(started, Clock::now()) > 300.0; });
    EXPECT_TRUE(client->in.empty());
    EXPECT_EQ(server->in, "inputs") << "the other way is not stalled";
    // The target could not hand over everything, which shows that the proxy had stopped reading
    // it.
    EXPECT_LT(server->written, server->out.size());
    ASSERT_TRUE(rig.pump_until([&] { return client->in.size() == server->out.size(); }));
    EXPECT_TRUE(client->in == server->out);
    EXPECT_GE(ms_since(started, client->arrival_of(0)), 500.0);
}

// Here the proxy is a process of its own and needs no turns from this test, so plain loops with
// short sleeps replace ProxyRig.
TEST(NetProxy, TheProgramPrintsItsPortForwardsAndEndsOnSigterm) {
    tcp::acceptor target(NetReactor::context(),
                         tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    target.non_blocking(true);
    RoomProcess program;
    std::string error;
    ASSERT_TRUE(
        program.start(TARVIK_NETPROXY_PROGRAM,
                      {"--listen=127.0.0.1:0",
                       "--target=127.0.0.1:" + std::to_string(target.local_endpoint().port()),
                       "--delay-ms=10", "--jitter-ms=5", "--loss=0", "--seed=3"},
                      &error))
        << error;
    const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); };
    int port = 0;
    // The system picks the port, so it has to be read from the program's output. The prefix is 22
    // characters long and the number starts right after it.
    for (int i = 0; i < 2000 && port == 0; ++i) {
        for (const std::string& line : program.read_lines())
            if (line.rfind("netproxy listening on ", 0) == 0) port = std::atoi(line.c_str() + 22);
        settle();
    }
    ASSERT_GT(port, 0);

    tcp::socket client_socket(NetReactor::context());
    client_socket.connect(
        tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
    Peer client(std::move(client_socket));
    std::unique_ptr<Peer> server;
    for (int i = 0; i < 2000 && !server; ++i) {
        boost::system::error_code ec;
        tcp::socket accepted = target.accept(ec);
        if (!ec) server = std::make_unique<Peer>(std::move(accepted));
        settle();
    }
    ASSERT_NE(server, nullptr);
    client.out = "ping";
    server->out = "pong";
    for (int i = 0; i < 2000 && (server->in.size() < 4 || client.in.size() < 4); ++i) {
        client.pump();
        server->pump();
        settle();
    }
    EXPECT_EQ(server->in, "ping");
    EXPECT_EQ(client.in, "pong");

    // An exit code of 0 below means that the program ended by itself on the signal and was not
    // killed by it.
    program.terminate();
    for (int i = 0; i < 2000 && !program.poll_exit(); ++i) settle();
    ASSERT_TRUE(program.exited());
    EXPECT_EQ(program.exit_code(), 0);
    // Its connections went with it.
    for (int i = 0; i < 2000 && !(client.closed && server->closed); ++i) {
        // Pumping is what notices the close, since `closed` is set only by a read.
        client.pump();
        server->pump();
        settle();
    }
    EXPECT_TRUE(client.closed && server->closed);
}

}  // namespace
}  // namespace tarvik
