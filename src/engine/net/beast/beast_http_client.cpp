// The desktop HttpClient, on Boost.Beast: one connection per request (over TLS for https://),
// closed after the answer.
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <chrono>
#include <optional>

#include "engine/net/beast/beast_socket.h"
#include "engine/net/beast/beast_stream.h"
#include "engine/net/beast/beast_tls.h"
#include "engine/net/beast/net_reactor.h"
#include "engine/net/exchange_http_request.h"
#include "engine/net/http_client.h"
#include "engine/net/net_url.h"

namespace tarvik {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// The steps run as a chain of callbacks: resolve, connect, handshake, write, read. state leaves
// PENDING once, to DONE or FAILED, and whichever of the answer, an error or the deadline comes
// first decides it. Each step checks state before it goes on, because a completion that was
// already queued when the deadline fired still runs afterwards.
class HttpExchange : public std::enable_shared_from_this<HttpExchange> {
public:
    HttpExchange() : _resolver(NetReactor::context()), _deadline(NetReactor::context()) {}

    // Call it once, on an exchange owned by a shared_ptr, since shared_from_this() needs one.
    void start(const std::string& method, const NetUrl& url, const HttpClient::Headers& headers,
               const std::string& payload, double timeout_seconds) {
        _request.method_string(method);
        _request.target(url.target);
        _request.version(11);
        // The port is written even when it is the scheme's default, as in "name:443".
        _request.set(http::field::host, url.host + ":" + std::to_string(url.port));
        _request.set(http::field::connection, "close");
        // set() replaces a field of the same name, so a caller's header wins over the Host and
        // Connection values set above.
        for (const auto& [name, value] : headers) _request.set(name, value);
        _request.body() = payload;
        // Sets Content-Length from the body, after the caller's headers so that the real size
        // stands. An empty POST or PUT still announces a length of 0, while a GET without a body
        // carries no such field.
        if (!payload.empty() || method == "POST" || method == "PUT") _request.prepare_payload();
        _parser.emplace();
        _parser->body_limit(HttpClient::MAX_RESPONSE_BYTES);
        // Made here rather than in the constructor, because only the parsed address tells whether
        // TLS is wanted. An exchange that failed before start() therefore has no stream.
        _stream.emplace(NetReactor::context(),
                        url.is_tls() ? &BeastTls::client_context() : nullptr);
        _host = url.host;

        // The handlers' copies keep the exchange, with its buffers and its stream, alive until the
        // last of them has run, even if the caller drops the request earlier.
        auto self = shared_from_this();
        // One deadline covers the whole exchange from name lookup to the last byte of the answer;
        // it is not restarted between steps.
        _deadline.expires_after(BeastSocket::duration_of(timeout_seconds));
        _deadline.async_wait([self](beast::error_code ec) {
            // A cancelled wait arrives here with an error set, so only a timer that really ran out
            // fails the request.
            if (!ec) self->fail("time-out");
        });
        _resolver.async_resolve(url.host, std::to_string(url.port),
                                [self](beast::error_code ec, tcp::resolver::results_type results) {
                                    if (ec) return self->fail(ec.message());
                                    self->connect(results);
                                });
    }

    void connect(const tcp::resolver::results_type& results) {
        if (state != HttpRequest::State::PENDING) return;
        auto self = shared_from_this();
        _stream->next_layer().async_connect(results,
                                            [self](beast::error_code ec, const tcp::endpoint&) {
                                                if (ec) return self->fail(ec.message());
                                                self->handshake();
                                            });
    }

    // Plain connections pass through here too: expect_host() accepts them at once and
    // async_handshake() posts a success, so the request is written from one place for both kinds.
    void handshake() {
        if (state != HttpRequest::State::PENDING) return;
        beast::error_code ec;
        // The expected name has to be set before the handshake, as the certificate is checked
        // during it.
        if (!_stream->expect_host(_host, ec)) return fail(ec.message());
        auto self = shared_from_this();
        _stream->async_handshake(asio::ssl::stream_base::client, [self](beast::error_code tls_ec) {
            if (tls_ec) return self->fail(self->_stream->describe_failure(tls_ec));
            if (self->state != HttpRequest::State::PENDING) return;
            http::async_write(*self->_stream, self->_request,
                              [self](beast::error_code write_ec, size_t) {
                                  if (write_ec) return self->fail(write_ec.message());
                                  self->read();
                              });
        });
    }

    void read() {
        if (state != HttpRequest::State::PENDING) return;
        auto self = shared_from_this();
        http::async_read(*_stream, _buffer, *_parser, [self](beast::error_code ec, size_t) {
            // Tested before the general case so that an answer over MAX_RESPONSE_BYTES gets words
            // of its own.
            if (ec == http::error::body_limit) return self->fail("answer too large");
            if (ec) return self->fail(ec.message());
            if (self->state != HttpRequest::State::PENDING) return;
            const auto& answer = self->_parser->get();
            // Any complete answer counts as DONE, a 404 or 500 included; FAILED means that no
            // usable answer came.
            self->status = answer.result_int();
            self->body = answer.body();
            self->state = HttpRequest::State::DONE;
            self->finish();
        });
    }

    // Only the first failure is recorded. finish() makes the operations still pending end with
    // errors, which come back here and are dropped by the state check.
    void fail(const std::string& why) {
        if (state != HttpRequest::State::PENDING) return;
        state = HttpRequest::State::FAILED;
        error = why;
        finish();
    }

    // Runs after state has been set, so that the handlers it aborts find the exchange already
    // settled.
    void finish() {
        _deadline.cancel();
        _resolver.cancel();
        // An address refused in request() fails before any stream exists.
        if (!_stream) return;
        // The answer was read to its length: a TLS connection ends without waiting for the
        // server's close_notify.
        beast::error_code ignored;
        _stream->socket().shutdown(tcp::socket::shutdown_both, ignored);
        _stream->socket().close(ignored);
    }

    HttpRequest::State state = HttpRequest::State::PENDING;
    int status = 0;
    std::string body;
    std::string error;

private:
    tcp::resolver _resolver;
    std::optional<BeastStream> _stream;
    std::string _host;
    asio::steady_timer _deadline;
    http::request<http::string_body> _request;
    beast::flat_buffer _buffer;
    std::optional<http::response_parser<http::string_body>> _parser;
};

}  // namespace

std::shared_ptr<HttpRequest> HttpClient::request(const std::string& method, const std::string& url,
                                                 const Headers& headers, const std::string& body,
                                                 double timeout_seconds) {
    auto exchange = std::make_shared<HttpExchange>();
    NetUrl parsed;
    std::string error;
    if (!NetUrl::parse(url, parsed, &error) || !parsed.is_http()) {
        // An address that parses but has another scheme leaves error empty, hence the fixed text.
        // The caller gets a request that has already failed, not a null pointer.
        exchange->fail(error.empty() ? "not an http:// or https:// address" : error);
    } else {
        exchange->start(method, parsed, headers, body, timeout_seconds);
    }
    return std::make_shared<ExchangeHttpRequest<HttpExchange>>(std::move(exchange));
}

}  // namespace tarvik
