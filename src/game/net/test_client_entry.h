// TestClientEntry: the root of the test-client entry scene (scenes/net/client_main), the
// program started with --connect=<url>. It joins the --room room straight at that URL, prints
// every change of the lobby state as "lobby {json}", and for scripted runs can start a level
// as host (--start=<id>), drive its player (--autopilot) and drop its connection once to
// exercise reconnection (--drop-at=<seconds>). It outlives the scene it came with, so it keeps
// doing so while the room's levels come and go.
#pragma once

#include <string>

#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "engine/scene/node.h"

namespace tarvik {

class TestClientEntry : public Node {
    TARVIK_CLASS(TestClientEntry, Node)

public:
    TestClientEntry();

    /// The level of --start; "" for none.
    std::string start_level;
    /// Whether that level has been asked for already (once per run of the program).
    bool started = false;

    /// True when a start level waits, this client holds slot 0, the room is in its lobby and
    /// every one of its slots is connected.
    bool should_start(const Dictionary& lobby) const;

protected:
    void _ready() override;

private:
    void _on_lobby_changed();
    void _drop_connection();
};

}  // namespace tarvik
