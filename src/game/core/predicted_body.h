// PredictedBody: what an online client's prediction needs of a body it simulates ahead of the
// room server (its own soldier, the tank that soldier drives): the input frame of each step, a
// state it can resume from exactly, a comparison with the server's state, and silent
// application and replay. Every state is a dictionary of plain values holding the world
// position, so it travels in the server's acknowledgements unchanged; each body turns it into
// its own typed state (PlayerNetState, TankNetState) and back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/value_writer.h"
#include "engine/core/variant.h"
#include "game/core/core_fwd.h"

namespace tarvik {

/// One recorded step: its tick, the input frame the body consumed, the body's state after it.
struct PredictionEntry {
    int64_t tick = 0;
    uint32_t frame = 0;
    Dictionary state;
};

class PredictedBody {
public:
    virtual ~PredictedBody() = default;

    /// The world position that every body's state holds; none when the entry is missing or
    /// unusable.
    static std::optional<Vector2> position_of(const Dictionary& state);
    /// The name of the body's current state ("Run", "Driving", ...); "" when there is none.
    static std::string state_name_of(const Dictionary& state);
    /// The room server marks an acknowledged state this way when it had to guess or drop
    /// input frames of that slot since the previous acknowledgement.
    static void mark_inputs_guessed(Dictionary& state);
    static bool inputs_guessed(const Dictionary& state);
    /// The entry mark_inputs_guessed() adds, encoded: a body's write_net_state() counts it in
    /// its dictionary and writes it last.
    static void write_inputs_guessed(ValueWriter& out);
    /// What write_net_state() gives for a typed state (PlayerNetState, TankNetState): its
    /// dictionary counted with the mark when `inputs_guessed`, then the mark last.
    template <class State>
    static void write_typed_state(ValueWriter& out, const State& state, bool inputs_guessed) {
        state.write_wire(out, inputs_guessed ? 1 : 0);
        if (inputs_guessed) write_inputs_guessed(out);
    }

    /// The input frame consumed in this step; 0 when the body has none.
    virtual uint32_t net_input_frame() const = 0;
    virtual Dictionary capture_net_state() const = 0;
    /// The encoding of capture_net_state(), marked by mark_inputs_guessed() when
    /// `inputs_guessed`: what the room server acknowledges, written into its snapshot. A body
    /// with a typed state writes it without building the dictionary; the bytes are the same.
    virtual void write_net_state(ValueWriter& out, bool inputs_guessed) const;
    /// True when the prediction agrees with the server closely enough to need no correction.
    virtual bool net_state_matches(const Dictionary& predicted, const Dictionary& authoritative,
                                   double tolerance) = 0;
    /// Puts the body wholly into `state`, without sounds, effects, events or shots.
    virtual void apply_net_state(const Dictionary& state) = 0;
    /// Exactly one step as the live step would run it with `input`, silently.
    virtual void replay_step(PlayerInput& input, double delta) = 0;
    /// After a matching acknowledgement: the entries the server has not acknowledged yet.
    virtual void net_acknowledged(const std::vector<PredictionEntry>& /*pending*/) {}
    /// True when a mismatch comes from a server decision (a death, a boarding, a push by the
    /// camera frame) rather than from a misprediction; it only sorts the correction.
    virtual bool net_state_overridden(const Dictionary& /*predicted*/,
                                      const Dictionary& /*authoritative*/) {
        return false;
    }
};

}  // namespace tarvik
