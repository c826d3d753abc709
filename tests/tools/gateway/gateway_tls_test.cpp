// The gateway over TLS: the page over https:// and the game over wss:// from one process, with
// certificates made at test time by the openssl program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/net/http_client.h"
#include "engine/net/net_tls.h"
#include "engine/net/websocket.h"
#include "tools/gateway/gateway.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

/// A folder of its own for the running test, removed with it.
struct TempFolder {
    fs::path path;
    TempFolder() {
        // The test's name goes into the path so that tests in one process do not share a folder.
        // The info is null outside a running test, so a TempFolder must be created within one.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = fs::temp_directory_path() /
               ("tarvik_gateway_tls_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    // This also runs when an ASSERT leaves the test early, so keys and certificates do not stay
    // behind.
    ~TempFolder() { fs::remove_all(path); }
};

/// A self-signed certificate for `names` (subjectAltName entries) and its key, in `folder`.
struct Certificate {
    std::string cert;
    std::string key;

    // The constructor writes both files, so a Certificate must exist before a gateway that uses it
    // is started. A self-signed certificate is its own issuer, so a client trusts it once the
    // certificate file itself is added as an authority.
    Certificate(const fs::path& folder, const std::string& tag, const std::string& names) {
        cert = (folder / (tag + "_cert.pem")).string();
        key = (folder / (tag + "_key.pem")).string();
        // openssl runs to its end here, so it never outlives the test.
        const std::string command =
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " +
            key + " -out " + cert +
            " -days 2 -subj /CN=tarvik-test -addext subjectAltName=" + names + " 2>/dev/null";
        // The command's error output is discarded, so a failure prints the command for running by
        // hand.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
};

struct TlsGateway {
    Gateway gateway;

    // The settings are built by a lambda called on the spot, because the gateway member needs them
    // complete in the initializer list. The room program gets no TLS settings of its own.
    TlsGateway(const Certificate& certificate, const std::string& web_root = "")
        : gateway([&] {
              GatewaySettings settings;
              settings.listen_port = 0;
              settings.room_program = TARVIK_STAND_IN_ROOM;
              settings.tls_cert_file = certificate.cert;
              settings.tls_key_file = certificate.key;
              settings.web_root = web_root;
              return settings;
          }()) {
        std::string error;
        EXPECT_TRUE(gateway.start(&error)) << error;
    }
    std::string at(const std::string& host = "127.0.0.1") const {
        return host + ":" + std::to_string(gateway.port());
    }
    // A TLS handshake takes several messages each way, and both ends live in this thread, so a
    // blocking wait on the client would never finish.
    bool pump_until(const std::function<bool()>& done) {
        for (int i = 0; i < 2000; ++i) {
            if (done()) return true;
            gateway.poll(0.005);
        }
        return done();
    }
    std::shared_ptr<HttpRequest> finished(std::shared_ptr<HttpRequest> request) {
        EXPECT_TRUE(pump_until([&] { return request->state() != HttpRequest::State::PENDING; }));
        return request;
    }
    // A failed handshake ends the wait as a closed connection, so the caller has to check which of
    // the two states it got.
    std::shared_ptr<WebSocketConnection> opened(std::shared_ptr<WebSocketConnection> client) {
        EXPECT_TRUE(pump_until([&] { return client->is_open() || client->is_closed(); }));
        return client;
    }
};

TEST(GatewayOverTls, ServesThePageOverHttpsAndTheGameOverWss) {
    TempFolder folder;
    // Both names are listed because the requests below use the address for the page and the game,
    // and localhost for creating the room.
    const Certificate certificate(folder.path, "trusted", "DNS:localhost,IP:127.0.0.1");
    fs::create_directories(folder.path / "www");
    std::ofstream(folder.path / "www" / "index.html") << "<p>tarvik</p>";
    std::string error;
    // Trust has to be set before the first connection, or the client would refuse this self-signed
    // certificate.
    ASSERT_TRUE(NetTls::trust_ca_file(certificate.cert, &error)) << error;
    TlsGateway fixture(certificate, (folder.path / "www").string());

    auto page = fixture.finished(HttpClient::get("https://" + fixture.at() + "/", 5.0));
    ASSERT_EQ(page->state(), HttpRequest::State::DONE) << page->error();
    EXPECT_EQ(page->status(), 200);
    EXPECT_EQ(page->body(), "<p>tarvik</p>");

    auto created = fixture.finished(HttpClient::post(
        "https://" + fixture.at("localhost") + "/api/rooms", "application/json", "{}", 10.0));
    ASSERT_EQ(created->state(), HttpRequest::State::DONE) << created->error();
    ASSERT_EQ(created->status(), 201) << created->body();
    // This parse throws on a malformed body and relies on the 201 asserted just before it.
    const std::string code = nlohmann::json::parse(created->body())["code"].get<std::string>();

    // The tunnel carries the player's bytes to the plain room and back, through TLS.
    auto player = fixture.opened(
        WebSocketClient::connect("wss://" + fixture.at() + "/ws?code=" + code + "&v=2", 5.0));
    ASSERT_TRUE(player->is_open()) << player->close_reason();
    // A TLS record carries at most 16384 bytes, so 40000 bytes need at least three. The gateway
    // has to join and split them correctly for the echo to match.
    Bytes message(40000);
    for (size_t i = 0; i < message.size(); ++i) message[i] = static_cast<uint8_t>(i * 31);
    ASSERT_TRUE(player->send(message));
    Bytes echoed;
    ASSERT_TRUE(fixture.pump_until([&] { return player->receive(echoed); }));
    EXPECT_EQ(echoed, message);

    // A plain request to a TLS gateway is no request it answers.
    auto plain = fixture.finished(HttpClient::get("http://" + fixture.at() + "/", 5.0));
    // The request fails as a connection; no HTTP error status comes back.
    EXPECT_EQ(plain->state(), HttpRequest::State::FAILED);
}

// A certificate the client cannot trust ends the connection before a byte of the game is
// sent, with a reason that says so.
TEST(GatewayOverTls, AClientRefusesACertificateItDoesNotTrust) {
    TempFolder folder;
    // The two certificates have opposite faults: this one names the right hosts but is never
    // trusted, while the next one is trusted but names another host.
    const Certificate stranger(folder.path, "stranger", "DNS:localhost,IP:127.0.0.1");
    const Certificate elsewhere(folder.path, "elsewhere", "DNS:elsewhere.example");
    std::string error;
    ASSERT_TRUE(NetTls::trust_ca_file(elsewhere.cert, &error)) << error;
    // Trust and name are thus tested apart, and the name once as an address and once as a host
    // name. The first text stops at "self" because the TLS library words the rest of that reason.
    const struct Case {
        const Certificate* certificate;
        const char* host;
        const char* why;
    } cases[] = {
        {&stranger, "127.0.0.1", "the server's certificate is not trusted: self"},
        {&elsewhere, "127.0.0.1", "the server's certificate is not trusted: IP address mismatch"},
        {&elsewhere, "localhost", "the server's certificate is not trusted: hostname mismatch"},
    };
    for (const Case& c : cases) {
        TlsGateway fixture(*c.certificate);
        // The code ABCD names no room here, which does not matter: the handshake fails before the
        // request is sent.
        auto player = fixture.opened(
            WebSocketClient::connect("wss://" + fixture.at(c.host) + "/ws?code=ABCD&v=2", 5.0));
        EXPECT_TRUE(player->is_closed()) << c.host;
        EXPECT_EQ(player->close_reason().rfind(c.why, 0), 0u)
            << c.host << ": " << player->close_reason();
        // The same gateway is tried over HTTPS, since page requests and websockets must both
        // refuse it and give the same reason.
        auto page = fixture.finished(HttpClient::get("https://" + fixture.at(c.host) + "/", 5.0));
        EXPECT_EQ(page->state(), HttpRequest::State::FAILED) << c.host;
        EXPECT_EQ(page->error().rfind(c.why, 0), 0u) << c.host << ": " << page->error();
    }
}

TEST(GatewayOverTls, ACertificateOrKeyItCannotUseStopsTheStart) {
    TempFolder folder;
    // Both certificates are valid and carry the same name, so in the last case the only fault is
    // that the key belongs to the other certificate.
    const Certificate one(folder.path, "one", "DNS:localhost");
    const Certificate other(folder.path, "other", "DNS:localhost");
    // The cases cover a certificate without a key, a certificate file that does not exist, and a
    // pair that does not match.
    const struct Case {
        std::string cert;
        std::string key;
        const char* why;
    } cases[] = {
        {one.cert, "", "TLS needs both a certificate and its key"},
        {(folder.path / "missing.pem").string(), one.key, "TLS certificate "},
        {one.cert, other.key, "TLS key "},
    };
    for (const Case& c : cases) {
        GatewaySettings settings;
        settings.listen_port = 0;
        settings.tls_cert_file = c.cert;
        settings.tls_key_file = c.key;
        Gateway gateway(settings);
        std::string error;
        EXPECT_FALSE(gateway.start(&error)) << c.cert;
        // Just the start of the message is fixed, enough to tell which of the two files is to
        // blame; the details after it are left open.
        EXPECT_EQ(error.rfind(c.why, 0), 0u) << error;
        // A gateway that cannot use its certificate must not fall back to listening without TLS,
        // so no port may be open.
        EXPECT_EQ(gateway.port(), 0);
    }
}

}  // namespace
}  // namespace tarvik
