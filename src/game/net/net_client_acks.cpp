// The client's own bodies: the input frames it sends the server every second tick, the
// position history of its soldier, the acknowledgements that correct its prediction, and the
// statistics of the connection.
#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/render/transformable.h"
#include "game/components/prediction_component.h"
#include "game/core/player_input.h"
#include "game/net/net_client.h"
#include "game/net/net_input_packet.h"
#include "game/net/net_protocol.h"
#include "game/net/net_session.h"
#include "game/net/net_snapshot.h"
#include "game/player/player.h"
#include "game/services/net.h"
#include "game/services/services.h"

namespace tarvik {

// --- acknowledgements ------------------------------------------------------------------------

void NetClient::_read_acks(const NetSnapshot& snapshot) {
    // -1: the server has applied no input of this client yet.
    if (snapshot.ack_tick < 0) return;
    const int64_t ack_tick = snapshot.ack_tick;
    const int64_t own = NetProtocol::PLAYER_ID_BASE + slot;
    Net* net = Services::of(this).net();
    // Each item is a pair of a replication id and that body's state. A malformed pair, or one for
    // a body this client does not hold, is skipped alone and the rest are still read.
    for (const Variant& item : snapshot.acks) {
        if (!item.is(VariantType::ARRAY)) continue;
        const Array& pair = item.as_array();
        if (pair.size() < 2 || !pair[1].is(VariantType::DICTIONARY)) continue;
        const int64_t id = pair[0].to_int();
        Node* body = node_of(id);
        if (body == nullptr) continue;
        const Dictionary& state = pair[1].as_dictionary();
        // Emitted before any correction, and whether or not the body has a prediction component,
        // so listeners hear of every acknowledgement of the own player.
        if (id == own && net != nullptr) net->prediction_ack.emit(ack_tick, state);
        auto* prediction =
            dynamic_cast<PredictionComponent*>(body->get_node(PredictionComponent::NODE_NAME));
        if (prediction != nullptr) {
            ++acks;
            // False means no correction was made; the acknowledgement is counted, but no
            // correction figure changes.
            if (!prediction->reconcile(ack_tick, state)) continue;
            // Overrides are counted apart and leave the error sum and maximum alone, so those two
            // figures describe ordinary corrections only.
            if (prediction->last_overridden) {
                ++overrides;
            } else {
                ++corrections;
                correction_error_sum += prediction->last_error;
                max_correction = std::max(max_correction, prediction->last_error);
                // The limit is the tolerance of this body's prediction, not a fixed distance.
                if (prediction->last_error > prediction->tolerance) ++corrections_over_half_px;
            }
            if (Platform::has_env(NetRegistry::DEBUG_ENV)) {
                const std::optional<Vector2> position = PredictedBody::position_of(state);
                Log::print("correction tick=%d now=%d err=%.2f override=%s state=%s pos=%s",
                           static_cast<int>(ack_tick), net ? static_cast<int>(net->tick) : 0,
                           prediction->last_error, prediction->last_overridden ? "true" : "false",
                           PredictedBody::state_name_of(state).c_str(),
                           position ? Variant(*position).to_string().c_str() : "null");
            }
        } else if (id == own) {
            _local_shift(ack_tick, state);
        }
    }
}

// Without a prediction of its own the soldier is only nudged, and only when it has drifted
// visibly from where the server put it.
void NetClient::_local_shift(int64_t ack_tick, const Dictionary& state) {
    // Compares the server's position with the one recorded for the same tick, not with the present
    // one, which is ahead by the ticks still unacknowledged. Recorded (100, 50) against a server
    // position of (106, 50) gives a drift of (6, 0); if that exceeds LOCAL_SHIFT_MIN, a soldier
    // now at (130, 50) moves to (136, 50) and keeps the movement made since.
    const std::optional<Vector2> position = PredictedBody::position_of(state);
    auto recorded = _history.find(ack_tick);
    // Without a position in the state, or once the tick has left the history, there is nothing to
    // compare and the soldier stays put.
    if (!position || recorded == _history.end()) return;
    const Vector2 drift = *position - recorded->second;
    const float length = drift.length();
    // The negated form also stops a NaN length, which would otherwise spoil the position and the
    // sums.
    if (!(length > LOCAL_SHIFT_MIN)) return;
    ++corrections;
    ++corrections_over_half_px;
    correction_error_sum += length;
    max_correction = std::max(max_correction, static_cast<double>(length));
    if (auto* player = dynamic_cast<Transformable*>(_own_player()))
        player->set_global_position(player->global_position() + drift);
    // The later positions were recorded along the uncorrected path. They move by the same drift,
    // or the next acknowledgement would find the same error again and shift the soldier twice.
    for (auto it = std::next(recorded); it != _history.end(); ++it) it->second = it->second + drift;
}

// --- input upload ----------------------------------------------------------------------------

void NetClient::tick_begin(int64_t tick) {
    if (phase != Phase::PLAYING || !_started) return;
    auto* player = dynamic_cast<Player*>(_own_player());
    if (player != nullptr) {
        // Where the step that consumed frame tick - 1 left the soldier.
        _history[tick - 1] = player->global_position();
        _history.erase(tick - 1 - HISTORY_TICKS);
        // Keeps at most HISTORY_TICKS entries, the newest being tick - 1. The loop also clears
        // older leftovers when ticks were skipped, as after a pause in the run.
        while (!_history.empty() && _history.begin()->first <= tick - 1 - HISTORY_TICKS)
            _history.erase(_history.begin());
    }
    const uint32_t frame = PlayerInput::sample_input_map(*this);
    // Every player's input is fed by frames online, so this step consumes exactly the frame
    // that goes to the server for this tick.
    if (player != nullptr && player->input) player->input->advance(frame);
    // Only the first frame's tick is stored; the others follow from their place in the list, so
    // frames must be added one per tick without gaps.
    if (_pending_frames.empty()) _first_pending_tick = tick;
    _pending_frames.push_back(frame);
    _upload_inputs(tick);
}

void NetClient::_upload_inputs(int64_t /*tick*/) {
    // Waits for INPUT_EVERY frames before sending. While disconnected the frames are kept and pile
    // up, which is why the loop below may need several packets.
    if (_pending_frames.size() < static_cast<size_t>(NetProtocol::INPUT_EVERY) || !is_connected())
        return;
    size_t sent = 0;
    while (sent < _pending_frames.size()) {
        const size_t count = std::min(_pending_frames.size() - sent, NetInputPacket::MAX_FRAMES);
        // Each packet starts at the tick of its own first frame: five frames from tick 200, with a
        // limit of two per packet, would go out as packets starting at 200, 202 and 204.
        const Bytes packet = NetInputPacket::write(
            static_cast<uint32_t>(_first_pending_tick + static_cast<int64_t>(sent)),
            std::span<const uint32_t>(_pending_frames.data() + sent, count));
        bytes_sent += packet.size();
        session()->send_inputs(packet);
        sent += count;
    }
    // Emptied only after the whole list is sent; the next frame then sets a new first tick.
    _pending_frames.clear();
}

// --- statistics ------------------------------------------------------------------------------

Dictionary NetClient::stats() const {
    // The floor of one second keeps the rate below finite when the clock has barely started.
    const double seconds = std::max(1.0, static_cast<double>(Clock::ticks_usec()) / 1'000'000.0);
    Dictionary d;
    d.set("slot", slot);
    d.set("phase", static_cast<int>(phase));
    d.set("snapshots", snapshots_received);
    d.set("bytes_received", static_cast<int64_t>(bytes_received));
    d.set("bytes_sent", static_cast<int64_t>(bytes_sent));
    d.set("down_bps", static_cast<double>(bytes_received) / seconds);
    d.set("rtt_ms", rtt * 1000.0);
    d.set("interp_delay_ms", interp_delay * 1000.0);
    d.set("jitter_ms", _jitter * 1000.0);
    d.set("starvations", starvations);
    d.set("acks", acks);
    d.set("corrections", corrections);
    d.set("corrections_over_half_px", corrections_over_half_px);
    d.set("correction_error_sum_px", correction_error_sum);
    d.set("max_correction_px", max_correction);
    d.set("server_overrides", overrides);
    d.set("entities", max_entities);
    d.set("registered", registered);
    d.set("level_mismatch", level_mismatch);
    d.set("strings", static_cast<int64_t>(_names.size()));
    return d;
}

}  // namespace tarvik
