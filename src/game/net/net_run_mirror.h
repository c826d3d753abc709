// NetRunMirror: the run state that each snapshot carries (every slot's score, lives, grenades,
// hostages freed and shots, and the team's hostages banked, kills, level time and checkpoint),
// copied into the client's GameState. A changed score, life count, grenade count or hostage
// count is signalled on the bus as the room server's own world would: on a client these
// signals are not relayed, so this is their only source.
#pragma once

namespace tarvik {

class Events;
class GameState;
class NetSnapshot;

class NetRunMirror {
public:
    NetRunMirror() = delete;

    /// Copies the snapshot's run state into `state`; records for slots `state` does not have
    /// are ignored. `events` (may be null) hears the changes.
    static void apply(const NetSnapshot& snapshot, GameState& state, Events* events);
};

}  // namespace tarvik
