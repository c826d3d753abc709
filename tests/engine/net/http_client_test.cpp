/*
 * Runs the HTTP client against a tiny server in the same process, over loopback. The server lives
 * on the network reactor, which the tests pump by hand until the request leaves PENDING. An answer
 * ends the request as DONE whatever its status, while a timeout, a port nobody listens on, an
 * unsupported scheme or a cancel ends it as FAILED with an error text.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <memory>

#include "engine/net/beast/net_reactor.h"
#include "net_test_support.h"

namespace tarvik {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;
using net_test::pump_until;

/// Answers one request with `status` and `body`, or never answers when `mute`.
struct OneShotServer {
    // Port 0 lets the system choose a free one; url() reads back which it was.
    tcp::acceptor acceptor{NetReactor::context(),
                           tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)};
    std::shared_ptr<tcp::socket> socket;
    boost::beast::flat_buffer buffer;
    http::request<http::string_body> seen;
    http::response<http::string_body> answer;
    bool mute = false;

    OneShotServer(int status, std::string body) {
        answer.result(status);
        answer.version(11);
        answer.body() = std::move(body);
        // Works out the length header from the body, so it has to come after the body is set.
        answer.prepare_payload();
        acceptor.async_accept([this](boost::system::error_code ec, tcp::socket accepted) {
            if (ec) return;
            // Kept in a member so that the connection stays open: with a mute server the client
            // must meet silence, not a closed connection.
            socket = std::make_shared<tcp::socket>(std::move(accepted));
            // Read when a connection arrives, not at construction, so a test may set it after
            // building the server as long as nothing has been pumped yet.
            if (mute) return;
            http::async_read(
                *socket, buffer, seen, [this](boost::system::error_code read_ec, size_t) {
                    if (read_ec) return;
                    http::async_write(*socket, answer, [](boost::system::error_code, size_t) {});
                });
        });
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(acceptor.local_endpoint().port()) + path;
    }
};

TEST(HttpClient, PostsItsBodyAndReadsTheAnswer) {
    OneShotServer server(201, "{\"code\": \"ABCD\"}");
    auto request = HttpClient::post(server.url("/api/rooms"), "application/json", "{}", 5.0);
    ASSERT_TRUE(pump_until([&] { return request->state() != HttpRequest::State::PENDING; }));
    ASSERT_EQ(request->state(), HttpRequest::State::DONE) << request->error();
    EXPECT_EQ(request->status(), 201);
    EXPECT_EQ(request->body(), "{\"code\": \"ABCD\"}");
    EXPECT_EQ(server.seen.method(), http::verb::post);
    EXPECT_EQ(server.seen.target(), "/api/rooms");
    EXPECT_EQ(server.seen[http::field::content_type], "application/json");
    EXPECT_EQ(server.seen.body(), "{}");
}

TEST(HttpClient, AnyStatusIsAnAnswer) {
    OneShotServer server(404, "no such room");
    auto request = HttpClient::get(server.url("/missing"), 5.0);
    ASSERT_TRUE(pump_until([&] { return request->state() != HttpRequest::State::PENDING; }));
    ASSERT_EQ(request->state(), HttpRequest::State::DONE);
    EXPECT_EQ(request->status(), 404);
    EXPECT_EQ(server.seen.method(), http::verb::get);
}

TEST(HttpClient, NoAnswerFailsInsteadOfHanging) {
    OneShotServer silent(201, "");
    silent.mute = true;
    // Taking a port and then closing its acceptor yields a port number with nobody listening, for
    // the case that must fail to connect.
    tcp::acceptor closed(NetReactor::context(),
                         tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    const int closed_port = closed.local_endpoint().port();
    closed.close();
    const struct Case {
        std::string url;
        double timeout;
        const char* error;  // nullptr: any reason
    } cases[] = {
        {silent.url("/api/rooms"), 0.1, "time-out"},
        {"http://127.0.0.1:" + std::to_string(closed_port) + "/", 5.0, nullptr},
        {"ftp://127.0.0.1/", 5.0, nullptr},
    };
    for (const Case& c : cases) {
        auto request = HttpClient::post(c.url, "application/json", "{}", c.timeout);
        ASSERT_TRUE(pump_until([&] { return request->state() != HttpRequest::State::PENDING; }))
            << c.url;
        EXPECT_EQ(request->state(), HttpRequest::State::FAILED) << c.url;
        if (c.error) {
            EXPECT_EQ(request->error(), c.error) << c.url;
        }
        EXPECT_FALSE(request->error().empty()) << c.url;
    }
}

TEST(HttpClient, ACancelledRequestEndsFailed) {
    OneShotServer silent(201, "");
    silent.mute = true;
    auto request = HttpClient::get(silent.url("/"), 30.0);
    // Takes effect inside the call: the state is FAILED before the test pumps anything, and the 30
    // second timeout is too long to be the cause.
    request->cancel();
    EXPECT_EQ(request->state(), HttpRequest::State::FAILED);
    EXPECT_EQ(request->error(), "cancelled");
    // Gives handlers left over from the cancelled request a chance to run while the server and the
    // request still exist.
    NetPoll::poll();
}

}  // namespace
}  // namespace tarvik
