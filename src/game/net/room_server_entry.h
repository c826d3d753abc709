// RoomServerEntry: the root of the room-server entry scene (scenes/net/server_main). Once the
// scene is ready it reads the room's options (--port, --room, --max-players, --level,
// --min-players), opens the room through Net::host and prints the line the room gateway waits
// for. A room that cannot open says why on standard error and ends the program with code 1.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/object/object.h"
#include "engine/scene/node.h"

namespace tarvik {

class Net;

class RoomServerEntry : public Node {
    TARVIK_CLASS(RoomServerEntry, Node)

public:
    static constexpr const char* DEFAULT_PORT = "7777";
    static constexpr const char* DEFAULT_ROOM = "TEST";
    static constexpr int MIN_PORT = 1;
    static constexpr int MAX_PORT = 65535;

    RoomServerEntry();

    /// The whole decimal number `text` holds (an optional sign, digits, nothing else), or none.
    static std::optional<long long> whole_number(std::string_view text);

protected:
    void _ready() override;

    /// Opens the room; Net::host unless a test makes its own room-server node.
    virtual bool _host(Net& net, int port, const std::string& code, int max_players,
                       std::string* error);

private:
    /// Ends the program with code 1 at the end of this frame.
    void _fail();
};

}  // namespace tarvik
