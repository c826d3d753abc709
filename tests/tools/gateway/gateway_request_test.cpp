/*
 * Runs tables of good and bad text through the static parsers of GatewayRequest, with no gateway
 * started. They cover what a client or an operator can type: a room code, a request target, the
 * path of a page and a listen address. A parser answers true or false and, apart from the room
 * code check, hands its result back through reference parameters.
 */
#include "tools/gateway/gateway_request.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

TEST(GatewayRequest, RoomCodesAreFourCharactersOfTheAlphabet) {
    // Z239 passes while 0, 1, I, O and L each spoil a code, so the alphabet leaves those out.
    // Lower case is refused, not folded to upper case.
    const struct Case {
        const char* text;
        bool ok;
    } cases[] = {{"ABCD", true},   {"Z239", true},  {"abcd", false}, {"ABC", false},
                 {"ABCDE", false}, {"AB0D", false}, {"AB1D", false}, {"ABID", false},
                 {"ABOD", false},  {"ABLD", false}, {"AB/D", false}, {"", false}};
    for (const Case& c : cases) EXPECT_EQ(GatewayRequest::is_room_code(c.text), c.ok) << c.text;
}

TEST(GatewayRequest, TargetsSplitIntoADecodedPathAndQuery) {
    GatewayRequest::Target target;
    // The repeated code key and the two ways to write a space, %20 and +, are what this target is
    // built to exercise.
    ASSERT_TRUE(GatewayRequest::parse_target("/ws?code=ABCD&v=2&code=WXYZ&x=a%20b+c", target));
    EXPECT_EQ(target.path, "/ws");
    ASSERT_NE(target.value("code"), nullptr);
    EXPECT_EQ(*target.value("code"), "ABCD");  // the first match counts
    EXPECT_EQ(*target.value("v"), "2");
    EXPECT_EQ(*target.value("x"), "a b c");
    EXPECT_EQ(target.value("missing"), nullptr);

    // The bad escapes differ: %2 and %0 end too early, %zz is not hexadecimal, and %00 would put a
    // NUL byte into the path.
    for (const char* bad : {"", "ws", "http://host/", "/a%2", "/a%zz", "/a%00b", "/?k=%0"}) {
        EXPECT_FALSE(GatewayRequest::parse_target(bad, target)) << bad;
    }
    // The 3001 characters are all harmless, so this is refused for its length.
    EXPECT_FALSE(GatewayRequest::parse_target("/" + std::string(3000, 'a'), target));
}

TEST(GatewayRequest, StaticPathsStayBelowTheRoot) {
    // A path ending in a slash gets index.html and doubled slashes collapse. A segment starting
    // with a dot is refused, which covers "..", "." and hidden names such as .git.
    const struct Case {
        const char* url_path;
        const char* file;  // nullptr: refused
    } cases[] = {
        {"/", "/www/index.html"},         {"/game.js", "/www/game.js"},
        {"/sub/", "/www/sub/index.html"}, {"//sub//a.png", "/www/sub/a.png"},
        {"/../etc/passwd", nullptr},      {"/sub/../../etc/passwd", nullptr},
        {"/./index.html", nullptr},       {"/.git/config", nullptr},
        {"/sub\\..\\x", nullptr},         {"relative", nullptr},
    };
    for (const Case& c : cases) {
        std::string file;
        const bool ok = GatewayRequest::static_file("/www", c.url_path, file);
        EXPECT_EQ(ok, c.file != nullptr) << c.url_path;
        if (c.file) {
            EXPECT_EQ(file, c.file) << c.url_path;
        }
    }
    std::string file;
    EXPECT_FALSE(GatewayRequest::static_file("", "/", file));
}

TEST(GatewayRequest, ListenAddressesNeedAHostAndAPort) {
    // An IPv6 address needs brackets, which are stripped from the result; without them "::1:80" is
    // refused. Port 0 is valid, while 70000 exceeds the largest port, 65535.
    const struct Case {
        const char* text;
        bool ok;
        const char* address;
        int port;
    } cases[] = {
        {"127.0.0.1:8080", true, "127.0.0.1", 8080},
        {"0.0.0.0:0", true, "0.0.0.0", 0},
        {"[::1]:9000", true, "::1", 9000},
        {"127.0.0.1", false, "", 0},
        {":8080", false, "", 0},
        {"host:70000", false, "", 0},
        {"host:8o80", false, "", 0},
        {"::1:80", false, "", 0},
    };
    for (const Case& c : cases) {
        std::string address;
        int port = -1;
        EXPECT_EQ(GatewayRequest::parse_listen(c.text, address, port), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(address, c.address);
            EXPECT_EQ(port, c.port);
        }
    }
}

}  // namespace
}  // namespace tarvik
