// The browser's HttpClient, on emscripten's fetch API. Emscripten cannot abort a fetch in
// flight (closing one early leaves the browser writing into freed memory), so a request that
// is cancelled, times out or grows too large ends FAILED at once for the game, and its fetch
// is left to finish, bounded by the browser's own time-out, before it is released.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/net/exchange_http_request.h"
#include "engine/net/http_client.h"
#include "engine/net/net_url.h"
#include "engine/net/web/web_address.h"
#include "engine/net/web/web_net_reactor.h"

namespace tarvik {

namespace {

// The browser's time-out only frees a fetch we stopped waiting for, so it comes a little after
// the request's own.
constexpr double BROWSER_TIMEOUT_MARGIN_SECONDS = 1.0;

// XMLHttpRequest throws (ending the page) on a method or header it will not send, so those are
// refused here as a failed request.
bool is_token(const std::string& text) {
    static constexpr std::string_view SEPARATORS = "()<>@,;:\\\"/[]?={} \t";
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte > 32 && byte < 127 && SEPARATORS.find(c) == std::string_view::npos;
    });
}

bool is_sendable_method(const std::string& method) {
    std::string upper = method;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return is_token(method) && upper != "CONNECT" && upper != "TRACE" && upper != "TRACK";
}

bool is_header_value(const std::string& value) {
    return std::none_of(value.begin(), value.end(),
                        [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

class WebHttpExchange : public std::enable_shared_from_this<WebHttpExchange> {
public:
    void start(const std::string& method, const std::string& url,
               const HttpClient::Headers& headers, const std::string& payload,
               double timeout_seconds);

    void fail(const std::string& why) {
        if (state != HttpRequest::State::PENDING) return;
        state = HttpRequest::State::FAILED;
        error = why;
    }

    HttpRequest::State state = HttpRequest::State::PENDING;
    int status = 0;
    std::string body;
    std::string error;

private:
    static void _succeeded(emscripten_fetch_t* fetch);
    static void _failed(emscripten_fetch_t* fetch);
    static void _progressed(emscripten_fetch_t* fetch);
    /// The exchanges whose fetch the browser still runs, by the address the fetch carries.
    static std::map<const void*, std::shared_ptr<WebHttpExchange>>& _live();
    /// Takes the exchange of a finished fetch out of the live set and releases the fetch.
    static std::shared_ptr<WebHttpExchange> _finish(emscripten_fetch_t* fetch);

    // What the fetch reads while it runs.
    std::string _method;
    std::vector<std::string> _header_text;
    std::vector<const char*> _header_list;
    std::string _payload;
};

std::map<const void*, std::shared_ptr<WebHttpExchange>>& WebHttpExchange::_live() {
    static std::map<const void*, std::shared_ptr<WebHttpExchange>> exchanges;
    return exchanges;
}

void WebHttpExchange::start(const std::string& method, const std::string& url,
                            const HttpClient::Headers& headers, const std::string& payload,
                            double timeout_seconds) {
    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    _method = method;
    if (_method.size() >= sizeof attributes.requestMethod || !is_sendable_method(_method))
        return fail("bad method");
    std::memcpy(attributes.requestMethod, _method.c_str(), _method.size() + 1);
    for (const auto& [name, value] : headers) {
        if (!is_token(name) || !is_header_value(value)) return fail("bad header");
        _header_text.push_back(name);
        _header_text.push_back(value);
    }
    for (const std::string& text : _header_text) _header_list.push_back(text.c_str());
    _header_list.push_back(nullptr);
    _payload = payload;
    // Straight from the network into memory: never the fetch API's IndexedDB cache.
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    const double seconds = timeout_seconds > 0.0 ? timeout_seconds : 0.0;
    attributes.timeoutMSecs =
        static_cast<unsigned long>((seconds + BROWSER_TIMEOUT_MARGIN_SECONDS) * 1000.0);
    attributes.requestHeaders = _header_list.data();
    if (!_payload.empty()) {
        attributes.requestData = _payload.data();
        attributes.requestDataSize = _payload.size();
    }
    attributes.userData = this;
    attributes.onsuccess = &_succeeded;
    attributes.onerror = &_failed;
    attributes.onprogress = &_progressed;
    _live()[this] = shared_from_this();
    if (!emscripten_fetch(&attributes, url.c_str())) {
        _live().erase(this);
        return fail("the browser refused the request");
    }
    std::weak_ptr<WebHttpExchange> weak = shared_from_this();
    WebNetReactor::after(seconds, [weak] {
        if (auto self = weak.lock()) self->fail("time-out");
    });
}

std::shared_ptr<WebHttpExchange> WebHttpExchange::_finish(emscripten_fetch_t* fetch) {
    const auto found = _live().find(fetch->userData);
    if (found == _live().end()) return nullptr;
    auto exchange = std::move(found->second);
    _live().erase(found);
    emscripten_fetch_close(fetch);
    return exchange;
}

void WebHttpExchange::_succeeded(emscripten_fetch_t* fetch) {
    const int status = fetch->status;
    const uint64_t size = fetch->numBytes;
    std::string body;
    if (size <= HttpClient::MAX_RESPONSE_BYTES && fetch->data) body.assign(fetch->data, size);
    auto exchange = _finish(fetch);
    if (!exchange) return;
    WebNetReactor::post([exchange, status, size, body = std::move(body)]() mutable {
        if (size > HttpClient::MAX_RESPONSE_BYTES) return exchange->fail("answer too large");
        if (exchange->state != HttpRequest::State::PENDING) return;
        exchange->status = status;
        exchange->body = std::move(body);
        exchange->state = HttpRequest::State::DONE;
    });
}

void WebHttpExchange::_failed(emscripten_fetch_t* fetch) {
    // The fetch API calls an answer outside 2xx an error; for us any answer is DONE with its
    // status, and only no answer at all (status 0) is a failure.
    if (fetch->status >= 100 && fetch->status <= 599) return _succeeded(fetch);
    auto exchange = _finish(fetch);
    if (!exchange) return;
    // The browser says no more than that it failed: refused, unreachable, or its time-out.
    WebNetReactor::post([exchange] { exchange->fail("no connection"); });
}

void WebHttpExchange::_progressed(emscripten_fetch_t* fetch) {
    if (fetch->totalBytes <= HttpClient::MAX_RESPONSE_BYTES &&
        fetch->dataOffset <= HttpClient::MAX_RESPONSE_BYTES)
        return;
    const auto found = _live().find(fetch->userData);
    if (found == _live().end()) return;
    auto exchange = found->second;
    WebNetReactor::post([exchange] { exchange->fail("answer too large"); });
}

}  // namespace

std::shared_ptr<HttpRequest> HttpClient::request(const std::string& method, const std::string& url,
                                                 const Headers& headers, const std::string& body,
                                                 double timeout_seconds) {
    auto exchange = std::make_shared<WebHttpExchange>();
    NetUrl parsed;
    std::string error;
    if (!NetUrl::parse(url, parsed, &error) || !parsed.is_http()) {
        exchange->fail(error.empty() ? "not an http:// or https:// address" : error);
    } else if (!is_plain_web_host(parsed.host)) {
        exchange->fail("bad host");
    } else {
        exchange->start(
            method,
            parsed.scheme + "://" + parsed.host + ":" + std::to_string(parsed.port) + parsed.target,
            headers, body, timeout_seconds);
    }
    return std::make_shared<ExchangeHttpRequest<WebHttpExchange>>(std::move(exchange));
}

}  // namespace tarvik
