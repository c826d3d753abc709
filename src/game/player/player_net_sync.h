// PlayerNetSync: the soldier's side of an online client's prediction, on typed states. It
// captures the state after a step, compares a prediction with the room server's and tells a
// server decision from a misprediction, puts the server's state in place silently, replays a
// step with a given input, and keeps the camera frame's own prediction in step. The Player
// turns the wire's dictionaries into these states (its PredictedBody hooks).
#pragma once

#include <vector>

#include "game/core/kept_node.h"
#include "game/core/player_net_state.h"
#include "game/core/predicted_body.h"

namespace tarvik {

class Player;
class PlayerDead;
class PlayerInput;
class PlayerJump;

class PlayerNetSync {
public:
    explicit PlayerNetSync(Player& body) : _body(body) {}
    PlayerNetSync(const PlayerNetSync&) = delete;
    PlayerNetSync& operator=(const PlayerNetSync&) = delete;

    /// Attaches the prediction on an online client for its own slot's soldier only.
    void start();

    PlayerNetState capture() const;
    /// The same weapon, ammunition and shot count; unless both sides drive, also the same
    /// state, camera-frame pushes and a position within `tolerance` px. Notes whether the
    /// server's push count moved since the previous acknowledgement.
    bool matches(const PlayerNetState& predicted, const PlayerNetState& authoritative,
                 double tolerance);
    /// True when the server decided what the client could not foresee: a death, a boarding,
    /// granted invincibility, a weapon or ammunition, suppressed fire, a camera-frame push.
    bool overridden(const PlayerNetState& predicted, const PlayerNetState& authoritative) const;
    /// Puts the body wholly into `state` without sound, event or sprite; off the authority
    /// the camera frame restarts its prediction.
    void apply(const PlayerNetState& state);
    /// One silent step with `replay_input` in place of the live input; nothing while driving.
    void replay_step(PlayerInput& replay_input, double delta);
    /// After a matching acknowledgement: the camera frame's prediction replays the x of each
    /// pending state.
    void acknowledged(const std::vector<PredictionEntry>& pending);

private:
    Player& _body;
    /// The server's camera-frame push count at the last acknowledgement.
    int _acked_frame_clamps = 0;
    bool _clamped_since_ack = false;
    /// The machine's states a capture reads, kept: every snapshot captures each player.
    KeptNode<PlayerJump> _jump;
    KeptNode<PlayerDead> _dead;
};

}  // namespace tarvik
