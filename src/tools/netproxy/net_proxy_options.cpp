#include "tools/netproxy/net_proxy_options.h"

#include <boost/asio/ip/address.hpp>
#include <charconv>
#include <optional>

namespace tarvik {

namespace {

constexpr int MAX_PORT = 65535;
/// Past a minute of delay nothing can be tested; it also keeps the microsecond sums in range.
constexpr int MAX_MILLISECONDS = 60000;

template <class Number>
bool read_number(std::string_view text, Number& out) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

bool read_milliseconds(std::string_view text, int& out) {
    int value = 0;
    if (!read_number(text, value) || value < 0 || value > MAX_MILLISECONDS) return false;
    out = value;
    return true;
}

/// A moment after the proxy's start: up to a day, so the microsecond sums stay in range.
bool read_seconds(std::string_view text, double& out) {
    double value = 0.0;
    if (!read_number(text, value) || !(value >= 0.0) || value > 86400.0) return false;
    out = value;
    return true;
}

}  // namespace

bool NetProxyOptions::parse_address(std::string_view text, std::string& address, int& port) {
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos) return false;
    std::string_view host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    boost::system::error_code ec;
    boost::asio::ip::make_address(std::string(host), ec);
    int number = 0;
    if (ec || !read_number(text.substr(colon + 1), number) || number < 0 || number > MAX_PORT)
        return false;
    address = std::string(host);
    port = number;
    return true;
}

bool NetProxyOptions::parse(const std::vector<std::string_view>& args, NetProxySettings& settings,
                            std::string* error) {
    bool has_listen = false;
    bool has_target = false;
    for (const std::string_view arg : args) {
        const auto value_of = [&](std::string_view name) -> std::optional<std::string_view> {
            if (arg.substr(0, name.size()) != name) return std::nullopt;
            return arg.substr(name.size());
        };
        bool ok = true;
        if (auto listen = value_of("--listen=")) {
            ok = parse_address(*listen, settings.listen_address, settings.listen_port);
            has_listen = true;
        } else if (auto target = value_of("--target=")) {
            ok = parse_address(*target, settings.target_address, settings.target_port) &&
                 settings.target_port != 0;
            has_target = true;
        } else if (auto delay = value_of("--delay-ms=")) {
            ok = read_milliseconds(*delay, settings.link.delay_ms);
        } else if (auto jitter = value_of("--jitter-ms=")) {
            ok = read_milliseconds(*jitter, settings.link.jitter_ms);
        } else if (auto retransmit = value_of("--retransmit-ms=")) {
            ok = read_milliseconds(*retransmit, settings.link.retransmit_ms);
        } else if (auto loss = value_of("--loss=")) {
            double value = 0.0;
            ok = read_number(*loss, value) && value >= 0.0 && value <= 1.0;
            if (ok) settings.link.loss = value;
        } else if (auto blackout_at = value_of("--blackout-at=")) {
            ok = read_seconds(*blackout_at, settings.blackout_at_seconds);
        } else if (auto blackout_ms = value_of("--blackout-ms=")) {
            ok = read_milliseconds(*blackout_ms, settings.blackout_ms);
        } else if (auto stall_at = value_of("--stall-at=")) {
            ok = read_seconds(*stall_at, settings.stall_at_seconds);
        } else if (auto stall_ms = value_of("--stall-ms=")) {
            ok = read_milliseconds(*stall_ms, settings.stall_ms);
        } else if (auto seed = value_of("--seed=")) {
            ok = read_number(*seed, settings.seed);
        } else {
            if (error) *error = "unknown option " + std::string(arg);
            return false;
        }
        if (!ok) {
            if (error) *error = "bad value in " + std::string(arg);
            return false;
        }
    }
    if (!has_listen || !has_target) {
        if (error) *error = has_listen ? "--target is missing" : "--listen is missing";
        return false;
    }
    return true;
}

}  // namespace tarvik
