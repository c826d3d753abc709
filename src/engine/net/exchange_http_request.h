// ExchangeHttpRequest: the HttpRequest a caller holds over one backend's exchange (Boost.Beast
// on the desktop, fetch in the browser). It reads the exchange's outcome and cancels the
// exchange when released; the exchange lives on until its own callbacks are done with it.
// `Exchange` has `state`, `status`, `body`, `error` and `fail(reason)`.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/net/http_client.h"

namespace tarvik {

template <class Exchange>
class ExchangeHttpRequest final : public HttpRequest {
public:
    explicit ExchangeHttpRequest(std::shared_ptr<Exchange> exchange)
        : _exchange(std::move(exchange)) {}
    ~ExchangeHttpRequest() override { cancel(); }

    State state() const override { return _exchange->state; }
    int status() const override { return _exchange->status; }
    const std::string& body() const override { return _exchange->body; }
    const std::string& error() const override { return _exchange->error; }
    void cancel() override { _exchange->fail("cancelled"); }

private:
    std::shared_ptr<Exchange> _exchange;
};

}  // namespace tarvik
