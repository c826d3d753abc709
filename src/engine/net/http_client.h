// HttpClient: one HTTP request with a time-out, advanced by the frame loop's network poll like
// the WebSocket transport (no thread). The room creation asks the gateway through it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tarvik {

class HttpRequest {
public:
    enum class State { PENDING, DONE, FAILED };

    virtual ~HttpRequest() = default;
    virtual State state() const = 0;
    /// The answer's status code once DONE (any status, 404 as well as 201).
    virtual int status() const = 0;
    virtual const std::string& body() const = 0;
    /// Why it FAILED: no connection, the time-out, a bad URL, an answer too large.
    virtual const std::string& error() const = 0;
    /// Gives up; the request ends FAILED ("cancelled") and nothing more arrives.
    virtual void cancel() = 0;
};

class HttpClient {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;
    /// An answer body past this many bytes fails the request.
    static constexpr size_t MAX_RESPONSE_BYTES = 1048576;

    /// Starts `method` ("GET", "POST") on "http://host[:port]/path". Released requests are
    /// cancelled.
    static std::shared_ptr<HttpRequest> request(const std::string& method, const std::string& url,
                                                const Headers& headers, const std::string& body,
                                                double timeout_seconds);
    static std::shared_ptr<HttpRequest> get(const std::string& url, double timeout_seconds) {
        return request("GET", url, {}, "", timeout_seconds);
    }
    static std::shared_ptr<HttpRequest> post(const std::string& url,
                                             const std::string& content_type,
                                             const std::string& body, double timeout_seconds) {
        return request("POST", url, {{"Content-Type", content_type}}, body, timeout_seconds);
    }
};

}  // namespace tarvik
