/*
 * Takes the server's word on this client's own bodies and folds it into the local state. read
 * routes each acknowledged body to its PredictionComponent or, for the own soldier without one, to
 * _local_shift, the sole reader of the positions that record_position stores. The counters keep
 * growing across calls, and clear_history leaves them alone.
 */
#include "game/net/net_ack_reconciler.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/render/transformable.h"
#include "game/components/prediction_component.h"
#include "game/core/net_tick.h"
#include "game/net/net_registry.h"

namespace tarvik {

// Recording tick 200 drops tick 72 and everything older, so 73 is the oldest that can remain. The
// loop catches older entries left behind when ticks were skipped, which the single erase would
// miss.
void NetAckReconciler::record_position(int64_t tick, Vector2 position) {
    _history[tick] = position;
    _history.erase(tick - HISTORY_TICKS);
    while (!_history.empty() && _history.begin()->first <= tick - HISTORY_TICKS)
        _history.erase(_history.begin());
}

void NetAckReconciler::clear_history() {
    _history.clear();
}

// --- acknowledgements ------------------------------------------------------------------------

void NetAckReconciler::read(int64_t ack_tick, const Array& bodies, int64_t own_id,
                            const Lookup& lookup, Node* own_player) {
    if (ack_tick < 0) return;
    for (const Variant& item : bodies) {
        // A malformed entry, or an id with no node here, is skipped on its own, so the bodies
        // after it are still handled.
        if (!item.is(VariantType::ARRAY)) continue;
        const Array& pair = item.as_array();
        if (pair.size() < 2 || !pair[1].is(VariantType::DICTIONARY)) continue;
        const int64_t id = pair[0].to_int();
        Node* body = lookup(id);
        if (body == nullptr) continue;
        const Dictionary& state = pair[1].as_dictionary();
        if (id == own_id && own_acked) own_acked(ack_tick, state);
        auto* prediction =
            dynamic_cast<PredictionComponent*>(body->get_node(PredictionComponent::NODE_NAME));
        if (prediction != nullptr) {
            ++acks;
            // A false result has raised acks and nothing else.
            if (!prediction->reconcile(ack_tick, state)) continue;
            if (prediction->last_overridden) {
                ++overrides;
            } else {
                ++corrections;
                correction_error_sum += prediction->last_error;
                max_correction = std::max(max_correction, prediction->last_error);
                if (prediction->last_error > prediction->tolerance) ++corrections_over_half_px;
            }
            if (Platform::has_env(NetRegistry::DEBUG_ENV)) {
                const std::optional<Vector2> position = PredictedBody::position_of(state);
                Log::print("correction tick=%d now=%d err=%.2f override=%s state=%s pos=%s",
                           static_cast<int>(ack_tick), static_cast<int>(NetTick::of(body)),
                           prediction->last_error, prediction->last_overridden ? "true" : "false",
                           PredictedBody::state_name_of(state).c_str(),
                           position ? Variant(*position).to_string().c_str() : "null");
            }
        } else if (id == own_id) {
            _local_shift(ack_tick, state, own_player);
        }
    }
}

// Without a prediction of its own the soldier is only nudged, and only when it has drifted
// visibly from where the server put it.
void NetAckReconciler::_local_shift(int64_t ack_tick, const Dictionary& state, Node* own_player) {
    const std::optional<Vector2> position = PredictedBody::position_of(state);
    auto recorded = _history.find(ack_tick);
    if (!position || recorded == _history.end()) return;
    const Vector2 drift = *position - recorded->second;
    const float length = drift.length();
    // The negated test also turns away a drift that is not a number, which would otherwise spoil
    // the position and the sums.
    if (!(length > LOCAL_SHIFT_MIN)) return;
    ++corrections;
    ++corrections_over_half_px;
    correction_error_sum += length;
    max_correction = std::max(max_correction, static_cast<double>(length));
    if (auto* player = dynamic_cast<Transformable*>(own_player))
        player->set_global_position(player->global_position() + drift);
    // Later entries take the same drift, or the next ack would apply it again. With x recorded as
    // 100 at tick 50 and 102 at 51, a server x of 105 for tick 50 turns 102 into 107, so an ack of
    // 107 for tick 51 finds no drift.
    for (auto it = std::next(recorded); it != _history.end(); ++it) it->second = it->second + drift;
}

}  // namespace tarvik
