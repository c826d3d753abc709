/*
 * Runs NetUrl::parse over two tables: addresses it must split into their parts, and addresses it
 * must refuse with an exact message. Each row starts with a fresh NetUrl and error string, so
 * nothing carries over, and each check prints the address to show which row failed.
 */
#include "engine/net/net_url.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

// A missing port follows the scheme (http gives 80, wss gives 443) and a missing path becomes "/".
// The scheme is lowered while the host keeps its case, and an IPv6 host keeps its brackets.
TEST(NetUrl, ReadsPlainAndTlsAddressesWithTheirDefaultPorts) {
    const struct Case {
        const char* text;
        const char* scheme;
        const char* host;
        int port;
        const char* target;
        bool tls;
    } cases[] = {
        {"ws://127.0.0.1:8080/ws?code=ABCD&v=2", "ws", "127.0.0.1", 8080, "/ws?code=ABCD&v=2",
         false},
        {"http://rooms.example.org", "http", "rooms.example.org", 80, "/", false},
        {"wss://rooms.example.org/ws?code=ABCD&v=2", "wss", "rooms.example.org", 443,
         "/ws?code=ABCD&v=2", true},
        {"HTTPS://Rooms.example.org:8443/api/rooms", "https", "Rooms.example.org", 8443,
         "/api/rooms", true},
        {"wss://[::1]/ws", "wss", "[::1]", 443, "/ws", true},
    };
    for (const Case& c : cases) {
        NetUrl url;
        std::string error;
        ASSERT_TRUE(NetUrl::parse(c.text, url, &error)) << c.text << ": " << error;
        EXPECT_EQ(url.scheme, c.scheme) << c.text;
        EXPECT_EQ(url.host, c.host) << c.text;
        EXPECT_EQ(url.port, c.port) << c.text;
        EXPECT_EQ(url.target, c.target) << c.text;
        EXPECT_EQ(url.is_tls(), c.tls) << c.text;
        // Exactly one of the two must hold for every accepted address.
        EXPECT_NE(url.is_websocket(), url.is_http()) << c.text;
    }
}

TEST(NetUrl, RefusesWhatItCannotConnectTo) {
    const struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {"rooms.example.org", "no scheme"},
        {"ftp://rooms.example.org", "unknown scheme"},
        {"wss://:443/", "no host"},
        {"https://host:0/", "bad port"},
        {"wss://user@host/", "user info in the address"},
    };
    for (const Case& c : cases) {
        NetUrl url;
        std::string error;
        EXPECT_FALSE(NetUrl::parse(c.text, url, &error)) << c.text;
        EXPECT_EQ(error, c.why) << c.text;
    }
}

}  // namespace
}  // namespace tarvik
