/*
 * Runs a scripted client through signals and one timer once its node is ready. Setup stores the
 * start level and connects the lobby handler before joining, so the first lobby change already
 * finds both in place. Each change is printed and then tested for the host's start, which the
 * started flag limits to one request. A positive drop time arms a timer that cuts the connection
 * once.
 */
#include "game/net/test_client_entry.h"

#include <cstdlib>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/variant_json.h"
#include "engine/platform/command_line.h"
#include "engine/scene/scene_graph.h"
#include "engine/scene/scene_timer.h"
#include "game/net/net.h"
#include "game/net/net_autopilot.h"
#include "game/net/net_client.h"
#include "game/services/services.h"

namespace tarvik {

TestClientEntry::TestClientEntry() : Node("ClientMain") {}

void TestClientEntry::_ready() {
    Net* net = Net::of(this);
    SceneGraph* graph = this->graph();
    if (net == nullptr || graph == nullptr) {
        Log::error("TestClientEntry: no Net service to join a room with");
        return;
    }
    // The entry drives the whole run (lobby lines, the host's start, the drop): it stays below
    // the root as a node of its own when the room's levels replace the scene.
    if (graph->current_scene() == this) graph->set_current_scene(nullptr);
    start_level = Net::arg(*this, "start");
    net->lobby_changed.connect([this] { _on_lobby_changed(); }, this);
    if (Net::has_flag(*this, "autopilot")) {
        // Deferred so that the root gains its new child after this callback, not while the tree is
        // still readying nodes. The lambda holds the graph, not this node.
        graph->call_deferred(
            [graph] { graph->root()->add_child(std::make_unique<NetAutopilot>()); });
    }
    net->join_room(Net::arg(*this, "room", "TEST"));

    const std::string drop_text = Net::arg(*this, "drop-at", "0");
    char* end = nullptr;
    const double drop_at = std::strtod(drop_text.c_str(), &end);
    // strtod leaves end at the start when it reads no number, and before any leftover text: "5s"
    // parses as 5 but is refused because of the s.
    if (end == drop_text.c_str() || *end != '\0') {
        Log::warning("TestClientEntry: --drop-at=%s is not a number of seconds; nothing is dropped",
                     CommandLine::printable(drop_text).c_str());
        return;
    }
    // NaN and negative values compare false: nothing is dropped.
    if (!(drop_at > 0.0) || net->client() == nullptr) return;
    TimerOptions options;
    // These options keep the drop on schedule while the game is paused or its time is scaled.
    options.process_always = true;
    options.ignore_time_scale = true;
    SceneTimer* timer = graph->create_timer(drop_at, options, this);
    timer->timeout.connect([this] { _drop_connection(); }, this);
}

bool TestClientEntry::should_start(const Dictionary& lobby) const {
    const Net* net = Net::of(this);
    if (start_level.empty() || started || net == nullptr || net->local_slot() != 0) return false;
    if (lobby.get("phase").to_string() != "room") return false;
    const Variant slots = lobby.get("slots");
    // An empty list must be refused here, as the loop below would let it pass. [true, false]
    // waits; [true, true] starts.
    if (!slots.is(VariantType::ARRAY) || slots.as_array().empty()) return false;
    for (const Variant& slot : slots.as_array()) {
        if (!slot.is(VariantType::BOOL) || !slot.to_bool()) return false;
    }
    return true;
}

void TestClientEntry::_on_lobby_changed() {
    Net* net = Net::of(this);
    if (net == nullptr) return;
    const Dictionary lobby = net->lobby_state();
    Log::print("lobby %s", to_json(Variant(lobby)).c_str());
    if (!should_start(lobby)) return;
    // Set before the request, so a lobby change raised during host_start cannot ask again.
    started = true;
    net->host_start(start_level, true);
}

void TestClientEntry::_drop_connection() {
    const Net* net = Net::of(this);
    if (NetClient* client = net != nullptr ? net->client() : nullptr) client->simulate_drop();
}

}  // namespace tarvik
