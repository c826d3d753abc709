// NetAckReconciler: the room server's acknowledgements of a client's own bodies. A snapshot
// carries, for the client's last applied input tick, the server's state of its soldier and of
// the tank that soldier drives; a body with a prediction gets its state handed to its
// PredictionComponent, which corrects and replays, and each correction is counted either as a
// misprediction or as a decision of the server. The own soldier without a prediction is only
// shifted, and only when it drifted visibly from the position it had at the acknowledged tick,
// which this keeps for the last HISTORY_TICKS ticks.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "engine/core/math_types.h"
#include "engine/core/variant.h"

namespace tarvik {

class Node;

class NetAckReconciler {
public:
    static constexpr int64_t HISTORY_TICKS = 128;
    /// An own-player correction of this many pixels or less is left alone.
    static constexpr float LOCAL_SHIFT_MIN = 2.0f;

    /// The node a net id names on this client, or null.
    using Lookup = std::function<Node*(int64_t id)>;

    /// Heard with the own soldier's state, before it is handled (Net's prediction_ack).
    std::function<void(int64_t ack_tick, const Dictionary& state)> own_acked;

    /// Where the step of client tick `tick` left the own soldier.
    void record_position(int64_t tick, Vector2 position);
    /// Forgets the recorded positions (a new level).
    void clear_history();
    /// Handles the ack bodies of one snapshot, [net id, state] pairs, for client tick
    /// `ack_tick` (below 0: the server has applied no input of this client yet, so there is
    /// nothing to compare). `own_id` is the own soldier's net id and `own_player` its node.
    void read(int64_t ack_tick, const Array& bodies, int64_t own_id, const Lookup& lookup,
              Node* own_player);

    // --- statistics ----------------------------------------------------------------------------
    /// Ack bodies handed to a prediction.
    int64_t acks = 0;
    /// Mispredictions corrected, and local shifts.
    int64_t corrections = 0;
    /// Corrections longer than the prediction's tolerance, and every local shift.
    int64_t corrections_over_half_px = 0;
    /// Sum and longest of the lengths counted in `corrections`, px.
    double correction_error_sum = 0.0;
    double max_correction = 0.0;
    /// Corrections that were the server's decisions.
    int64_t overrides = 0;

private:
    void _local_shift(int64_t ack_tick, const Dictionary& state, Node* own_player);

    std::map<int64_t, Vector2> _history;
};

}  // namespace tarvik
