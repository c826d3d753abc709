// StandInClient: a room client that connects nowhere and does nothing on its own, for tests
// that put Net in a lobby or level state by hand: the test sets its phase, lobby and error,
// then emits Net's lobby_changed. It keeps every control message it is asked to send.
#pragma once

#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "game/net/net_client.h"

namespace tarvik::testing {

class StandInClient : public NetClient {
public:
    bool connect_to(const std::string& ws_url, const std::string& room_code) override {
        url = ws_url;
        room = room_code;
        return true;
    }
    void close_peer() override {}
    void send_control(const Array& message) override { sent.push_back(message); }
    void simulate_drop() override {}
    void tick_begin(int64_t) override {}

    std::vector<Array> sent;
};

}  // namespace tarvik::testing
