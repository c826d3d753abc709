// The browser transport's checks, run in a page against scripts/web_net_test.py's server (an
// HTTP and WebSocket server on loopback whose address comes as the first argument). Each check
// starts a request or a socket, then is polled from the page's frame loop, as the game polls,
// until it passes, fails or runs out of time. One console line per check, then a summary.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/http_client.h"
#include "engine/net/net_poll.h"
#include "engine/net/websocket.h"

namespace {

using namespace tarvik;

/// Empty while pending; "" once passed; otherwise what went wrong.
using Outcome = std::optional<std::string>;

// `start` runs once, then `poll` runs once a frame until it returns a value. The two share what
// they need through captured pointers, and `poll` may count on `start` having run.
struct Check {
    std::string name;
    std::function<void()> start;
    std::function<Outcome()> poll;
};

// Longer than the 5 s limits the checks hand to the transport, so the transport's own time-out
// gets to report first.
constexpr double CHECK_SECONDS = 10.0;

// `main` fills these four before it builds the list of checks; one check already joins its address
// while the list is being built.
std::string http_base;
std::string ws_base;
std::string closed_port_base;
std::string closed_ws_base;
std::vector<Check> checks;
size_t current = 0;
// When the current check began, in seconds; `emscripten_get_now` counts milliseconds, hence the
// division wherever this is set or compared.
double started_at = 0.0;
int failures = 0;

std::string describe(const HttpRequest& request) {
    if (request.state() == HttpRequest::State::FAILED) return "FAILED (" + request.error() + ")";
    if (request.state() == HttpRequest::State::PENDING) return "PENDING";
    // The body is cut to 80 characters to keep a failure readable on one console line, even for a
    // very large answer.
    return "DONE " + std::to_string(request.status()) + " \"" + request.body().substr(0, 80) + "\"";
}

std::string describe(const WebSocketConnection& connection) {
    // Indexed by the state's numeric value, so the names have to stay in the order of the enum.
    static const char* const STATES[] = {"CONNECTING", "OPEN", "CLOSING", "CLOSED"};
    return std::string(STATES[static_cast<int>(connection.state())]) + " (" +
           connection.close_reason() + ")";
}

/// An HTTP check: the request, then what it must end as.
void http_check(const std::string& name, std::function<std::shared_ptr<HttpRequest>()> make,
                std::function<bool(const HttpRequest&)> expected) {
    // A pointer to a pointer, because the request does not exist yet when the two functions are
    // made. Both hold the same outer slot: `start` fills it and `poll` reads it. Capturing the
    // inner pointer by value would leave `poll` with a null copy.
    auto request = std::make_shared<std::shared_ptr<HttpRequest>>();
    checks.push_back({name, [request, make] { *request = make(); },
                      [request, expected]() -> Outcome {
                          const HttpRequest& r = **request;
                          if (r.state() == HttpRequest::State::PENDING) return std::nullopt;
                          // An outcome holding an empty string, which means passed; `std::nullopt`
                          // above means ask again next frame.
                          if (expected(r)) return "";
                          return "ended " + describe(r);
                      }});
}

// The body must match to the last byte, including the newline that ends some of the answers.
bool done_with(const HttpRequest& r, int status, const std::string& body) {
    return r.state() == HttpRequest::State::DONE && r.status() == status && r.body() == body;
}

bool failed_with(const HttpRequest& r, const std::string& error) {
    return r.state() == HttpRequest::State::FAILED && r.error() == error;
}

// Nothing is sent here. Each request is made by the check's `start`, so its time limit begins when
// its turn comes and not while earlier checks run.
void add_http_checks() {
    http_check(
        "http: a GET gets its answer", [] { return HttpClient::get(http_base + "/hello", 5.0); },
        [](const HttpRequest& r) { return done_with(r, 200, "hello\n"); });
    http_check(
        "http: a 404 is an answer too", [] { return HttpClient::get(http_base + "/missing", 5.0); },
        [](const HttpRequest& r) { return done_with(r, 404, "no such page\n"); });
    http_check(
        "http: a POST sends its body and type",
        [] { return HttpClient::post(http_base + "/echo", "application/json", "{\"a\":1}", 5.0); },
        [](const HttpRequest& r) { return done_with(r, 201, "POST application/json {\"a\":1}"); });
    http_check(
        "http: nobody listening fails",
        [] { return HttpClient::get(closed_port_base + "/hello", 5.0); },
        [](const HttpRequest& r) { return failed_with(r, "no connection"); });
    // The 0.5 s limit is what ends this one, well before the 10 s allowed for a check.
    http_check(
        "http: a slow answer times out", [] { return HttpClient::get(http_base + "/slow", 0.5); },
        [](const HttpRequest& r) { return failed_with(r, "time-out"); });
    http_check(
        "http: an answer past the cap fails",
        [] { return HttpClient::get(http_base + "/big", 5.0); },
        [](const HttpRequest& r) { return failed_with(r, "answer too large"); });
    http_check(
        "http: a cancelled request stays cancelled",
        [] {
            // Cancelled in the same call that starts it, so the page gets no frame in between. The
            // first look at the state comes after a network poll, which must not have turned the
            // request into anything else.
            auto request = HttpClient::get(http_base + "/hello", 5.0);
            request->cancel();
            return request;
        },
        [](const HttpRequest& r) { return failed_with(r, "cancelled"); });
    // The scheme is not one an HTTP client can fetch. Just the failed state is required here,
    // whatever the error text says.
    http_check(
        "http: a bad address fails at once", [] { return HttpClient::get("ftp://x/", 5.0); },
        [](const HttpRequest& r) { return r.state() == HttpRequest::State::FAILED; });
    // What the browser would throw on fails as a request, and the page goes on.
    http_check(
        "http: a header the browser refuses fails",
        [] {
            // The line break inside the value is what makes the header invalid.
            return HttpClient::request("GET", http_base + "/hello", {{"X-Bad", "a\r\nb"}}, "", 5.0);
        },
        [](const HttpRequest& r) { return failed_with(r, "bad header"); });
    http_check(
        "http: a method the browser refuses fails",
        [] { return HttpClient::request("TRACE", http_base + "/hello", {}, "", 5.0); },
        [](const HttpRequest& r) { return failed_with(r, "bad method"); });
}

/// A WebSocket check: opens `path` on the test server, then `step` drives it to an outcome.
void ws_check(const std::string& name, const std::string& url_tail, double timeout,
              std::function<Outcome(WebSocketConnection&, int& phase)> step,
              WebSocketLimits limits = WebSocketLimits::client()) {
    // `step` is called afresh each frame and keeps nothing itself, so `phase` remembers how far
    // the check has come. `connection` is null until `start` has run.
    struct State {
        std::shared_ptr<WebSocketConnection> connection;
        int phase = 0;
    };
    auto state = std::make_shared<State>();
    checks.push_back({name,
                      [state, url_tail, timeout, limits] {
                          const std::string url =
                              url_tail.rfind("ws://", 0) == 0 ? url_tail : ws_base + url_tail;
                          state->connection = WebSocketClient::connect(url, timeout, limits);
                      },
                      [state, step] { return step(*state->connection, state->phase); }});
}

void add_ws_checks() {
    ws_check("ws: binary messages go both ways", "/echo", 5.0,
             [](WebSocketConnection& c, int& phase) -> Outcome {
                 // This check never closes the socket itself, so a close in whatever phase is a
                 // failure.
                 if (c.is_closed()) return "closed: " + describe(c);
                 if (!c.is_open()) return std::nullopt;
                 if (phase == 0) {
                     // Zero and 255 would show a message being treated as text: one ends a C
                     // string, the other never occurs in UTF-8.
                     const Bytes first = {0, 1, 2, 255};
                     const Bytes second(1000, 7);
                     if (!c.send(first) || !c.send(second)) return "send refused";
                     phase = 1;
                     return std::nullopt;
                 }
                 Bytes message;
                 // Not an else-chain: when both echoes have arrived by the same frame, the first
                 // sets the phase to 2 and the second is taken right below.
                 if (phase == 1 && c.receive(message)) {
                     if (message != Bytes{0, 1, 2, 255}) return "first echo differs";
                     phase = 2;
                 }
                 if (phase == 2 && c.receive(message)) {
                     if (message != Bytes(1000, 7)) return "second echo differs";
                     // The two messages' contents alone, 4 + 1000 bytes, without any framing.
                     if (c.bytes_received() != 1004) return "bytes received miscounted";
                     if (c.bytes_sent() != 1004) return "bytes sent miscounted";
                     if (c.request_target() != "/echo") return "target " + c.request_target();
                     if (c.peer_id() != 1) return "the server is not peer 1";
                     return "";
                 }
                 return std::nullopt;
             });
    ws_check("ws: the server's close reason reaches us", "/bye", 5.0,
             [](WebSocketConnection& c, int&) -> Outcome {
                 if (!c.is_closed()) return std::nullopt;
                 if (c.close_reason() == "bye for now") return "";
                 return "ended " + describe(c);
             });
    ws_check("ws: our close sends its reason", "/reason", 5.0,
             [](WebSocketConnection& c, int& phase) -> Outcome {
                 if (phase == 0 && c.is_open()) {
                     // The state and the refused send are checked in the same call, so closing has
                     // to take effect at once and not when the server answers.
                     c.close("done here");
                     if (c.state() != WebSocketState::CLOSING) return "not closing: " + describe(c);
                     if (c.send(Bytes{1})) return "a closing socket took a message";
                     phase = 1;
                 }
                 // A close before ours was sent could never reach phase 1, so it is reported here
                 // instead of waiting for the time limit.
                 if (phase == 0 && c.is_closed()) return "closed early: " + describe(c);
                 // The server answers with a reason of its own; ours was first and stays.
                 if (phase == 1 && c.is_closed())
                     return c.close_reason() == "done here" ? Outcome("") : "ended " + describe(c);
                 return std::nullopt;
             });
    ws_check("ws: a message past the cap drops the peer", "/flood", 5.0,
             [](WebSocketConnection& c, int&) -> Outcome {
                 if (!c.is_closed()) return std::nullopt;
                 if (c.close_reason() == "message too large") return "";
                 return "ended " + describe(c);
             });
    ws_check(
        "ws: a peer that floods the inbox is dropped", "/many", 5.0,
        [](WebSocketConnection& c, int&) -> Outcome {
            if (!c.is_closed()) return std::nullopt;
            if (c.close_reason() != "input queue full") return "ended " + describe(c);
            // What arrived before the cap is still there to take.
            Bytes message;
            // The connection is closed by now, yet `receive` must go on handing out what was
            // queued. The loop empties the queue and adds up the sizes, which have to reach the
            // 4096 bytes set as the limit below.
            size_t taken = 0;
            while (c.receive(message)) taken += message.size();
            return taken >= 4096 ? Outcome("") : "only " + std::to_string(taken) + " bytes kept";
        },
        [] {
            // This function is called on the spot by the parentheses that follow it, so what
            // `ws_check` receives is the limits themselves.
            WebSocketLimits limits = WebSocketLimits::client();
            limits.max_queued_in_bytes = 4096;
            return limits;
        }());
    ws_check("ws: sending past the output cap drops the peer", "/sink", 5.0,
             [](WebSocketConnection& c, int&) -> Outcome {
                 if (c.is_closed()) return "closed: " + describe(c);
                 if (!c.is_open()) return std::nullopt;
                 // The check counts on one chunk fitting under the cap and two, 120000 bytes,
                 // going over it. Both are sent without returning to the browser, and the close
                 // reason must be set as soon as the second is refused.
                 const Bytes chunk(60000, 1);
                 if (!c.send(chunk)) return "the first message was refused";
                 if (c.send(chunk)) return "a message past the cap was queued";
                 if (c.close_reason() != "output queue full") return "ended " + describe(c);
                 return "";
             });
    ws_check("ws: the expiry closes with its reason", "/echo", 5.0,
             [](WebSocketConnection& c, int& phase) -> Outcome {
                 // The phase makes sure the expiry is set once; without it every frame with the
                 // socket open would set it again.
                 if (phase == 0 && c.is_open()) {
                     c.expire_after(0.3, "login time-out");
                     phase = 1;
                 }
                 if (!c.is_closed()) return std::nullopt;
                 return c.close_reason() == "login time-out" ? Outcome("") : "ended " + describe(c);
             });
    // A page cannot ping: its read time-out rests on what the server sends.
    const auto quick = [] {
        WebSocketLimits limits = WebSocketLimits::client();
        limits.ping_interval_seconds = 0.1;
        // The close reason expected by the silent-server check spells out this 0.5, so the two
        // have to change together.
        limits.silence_limit_seconds = 0.5;
        return limits;
    };
    ws_check(
        "ws: a server that falls silent is dropped", "/mute", 5.0,
        [](WebSocketConnection& c, int&) -> Outcome {
            if (!c.is_closed()) return std::nullopt;
            return c.close_reason() == "no answer for 0.5 s" ? Outcome("") : "ended " + describe(c);
        },
        quick());
    ws_check(
        "ws: a server that keeps talking is not silent", "/chatter", 5.0,
        [](WebSocketConnection& c, int&) -> Outcome {
            Bytes message;
            // The messages are thrown away, but they must be taken: left alone they would pile up
            // in the inbox, whose limit closes the connection for a different reason. The end must
            // come from the chatter being over, not from the silence limit.
            while (c.receive(message)) {
            }
            if (!c.is_closed()) return std::nullopt;
            return c.close_reason() == "chatter over" ? Outcome("") : "ended " + describe(c);
        },
        quick());
    ws_check("ws: nobody listening fails", closed_ws_base + "/", 5.0,
             [](WebSocketConnection& c, int&) -> Outcome {
                 if (!c.is_closed()) return std::nullopt;
                 return c.close_reason() == "could not connect" ? Outcome("")
                                                                : "ended " + describe(c);
             });
    ws_check("ws: an upgrade never answered times out", "/stall", 0.5,
             [](WebSocketConnection& c, int&) -> Outcome {
                 if (!c.is_closed()) return std::nullopt;
                 return c.close_reason() == "connection time-out" ? Outcome("")
                                                                  : "ended " + describe(c);
             });
    ws_check("ws: a bad address closes at once", "ws://bad host/", 5.0,
             [](WebSocketConnection& c, int&) -> Outcome {
                 // Never pending: the connection has to be closed by the first poll, and one that
                 // is still connecting fails the check.
                 return c.is_closed() ? Outcome("") : "still " + describe(c);
             });
    // `start` does nothing but must be there, because `frame` calls it without looking; an empty
    // `std::function` cannot be called.
    checks.push_back({"ws: a page cannot listen", [] {},
                      []() -> Outcome {
                          return WebSocketServer::create() ? "a server was made" : Outcome("");
                      }});
}

void frame() {
    // Runs before the check is polled, so the check sees what arrived since the last frame.
    NetPoll::poll();
    // Keeps the index below in range once the last check is over.
    if (current >= checks.size()) return;
    Check& check = checks[current];
    Outcome outcome = check.poll();
    // The limit applies just to a check that is still pending, so an outcome that turns up late
    // still counts.
    if (!outcome && emscripten_get_now() / 1000.0 - started_at > CHECK_SECONDS)
        outcome = "no outcome in time";
    if (!outcome) return;
    if (outcome->empty()) {
        std::printf("probe: ok: %s\n", check.name.c_str());
    } else {
        ++failures;
        std::printf("probe: FAILED: %s: %s\n", check.name.c_str(), outcome->c_str());
    }
    if (++current < checks.size()) {
        // The clock restarts for each check, so a slow one takes no time from the next. The new
        // check gets its first poll in the next frame.
        started_at = emscripten_get_now() / 1000.0;
        checks[current].start();
    } else {
        std::printf("probe: done, %d failed\n", failures);
        emscripten_cancel_main_loop();
    }
    // Reached when a check has ended, so its line shows up at once and the summary is out although
    // the program does not exit here.
    std::fflush(stdout);
}

}  // namespace

// Takes the test server's host and port, then the number of a port where nothing listens. With
// fewer arguments it prints the usage and starts no check.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::printf("probe: usage: ?arg=HOST:PORT&arg=CLOSED_PORT\n");
        std::fflush(stdout);
        return 1;
    }
    http_base = std::string("http://") + argv[1];
    ws_base = std::string("ws://") + argv[1];
    closed_port_base = std::string("http://127.0.0.1:") + argv[2];
    closed_ws_base = std::string("ws://127.0.0.1:") + argv[2];
    // The bases must be set by now: the check for a refused WebSocket builds its address during
    // this call.
    add_http_checks();
    add_ws_checks();
    started_at = emscripten_get_now() / 1000.0;
    // The first check is started by hand, since `frame` starts a check only after finishing the
    // one before.
    checks[0].start();
    // A rate of 0 ties `frame` to the browser's own animation frames, and the last 0 makes this
    // call return. `main` then ends while the loop goes on, which is why the checks and their
    // progress live outside it.
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
