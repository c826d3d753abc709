// PredictionComponent: an online client's record of what it predicted for one body that it
// simulates ahead of the room server (its own soldier, the tank that soldier drives). Every
// fixed step, after the bodies and the camera frame, it records the body's input frame and
// state; when the server acknowledges a tick with its own state of the body it compares, and on
// a disagreement puts the body into the server's state, replays the steps the server has not
// acknowledged yet, and hides the jump behind a display offset that fades within
// `smoothing_time`. It is the body's child "Prediction"; freeing it ends prediction.
#pragma once

#include <cstdint>
#include <deque>

#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "engine/render/render_fwd.h"
#include "engine/scene/node.h"
#include "game/core/predicted_body.h"

namespace tarvik {

class KinematicBody;

class PredictionComponent : public Node {
    TARVIK_CLASS(PredictionComponent, Node)

public:
    static constexpr const char* NODE_NAME = "Prediction";
    /// After the game bodies (0) and the camera frame (100).
    static constexpr int STEP_PRIORITY = 1000;
    static constexpr double STEP = 1.0 / 60.0;
    static constexpr const char* DEBUG_ENV = "TARVIK_NET_DEBUG";

    PredictionComponent();
    static void bind(ClassBuilder<PredictionComponent>& b);

    /// A component for `target` (which must be a PredictedBody), offsetting `visual` (a child
    /// of the target, or null), added as the target's child; null when the target cannot be
    /// predicted.
    static PredictionComponent* attach(Transformable& target, Transformable* visual);
    /// After a state was placed by hand: one slide move towards the floor (away from it when
    /// `on_floor` is false) refreshes the floor flag; position and velocity are put back.
    static void restore_floor_contact(KinematicBody& body, bool on_floor);

    // --- Settings ---
    double tolerance = 0.5;       ///< px, handed to net_state_matches
    double smoothing_time = 0.1;  ///< s over which the offset shrinks to e^-3
    double snap_distance = 48.0;  ///< px; a longer offset is dropped instead
    int history_size = 128;       ///< entries kept

    // --- Read by the client after each correction ---
    double last_error = 0.0;
    bool last_overridden = false;

    /// Appends the state after the step of `tick`; the oldest entries go past history_size.
    void record(int64_t tick, uint32_t frame);
    /// Handles one acknowledgement; true when a correction was applied, false when it was
    /// stale or matched.
    bool reconcile(int64_t ack_tick, const Dictionary& authoritative);

    const std::deque<PredictionEntry>& history() const { return _history; }
    Vector2 visual_offset() const { return _offset; }
    bool is_synced() const { return _synced; }
    int64_t last_ack_tick() const { return _last_ack_tick; }
    Transformable* target() const { return _target.get(); }

protected:
    void _ready() override;
    void _physics_process(double delta) override;
    void _process(double delta) override;

private:
    /// The entry of `tick`, found by arithmetic on the first entry's tick; -1 for none.
    int _index_of(int64_t tick) const;
    void _print_mismatch(int64_t ack_tick, const Dictionary& predicted,
                         const Dictionary& authoritative) const;
    void _place_visual();

    /// The predicted body, or null once it is gone.
    PredictedBody* _body() const;

    Ref<Transformable> _target;
    Ref<Transformable> _visual;
    Vector2 _rest;
    Vector2 _offset;
    std::deque<PredictionEntry> _history;
    bool _synced = false;
    int64_t _last_ack_tick = -1;
};

}  // namespace tarvik
