// NetShotQueue: the shots of the partner and of the enemies, as the server's event lists
// announce them, replayed as looks only when the render time reaches their server tick. The
// client's own shots are left out: its soldier showed them as it fired.
#pragma once

#include <cstddef>
#include <deque>

#include "game/net/net_event_list.h"

namespace tarvik {

class Node;

class NetShotQueue {
public:
    void push(NetEventList::Shot shot);
    /// Replays, in arrival order, every shot whose tick is not after render tick `at`, in the
    /// world of `context`; those of `own_slot`, and those of a weapon without a projectile
    /// scene, are only dropped.
    void replay_due(double at, int own_slot, const Node& context);
    void clear();
    size_t size() const { return _shots.size(); }

private:
    std::deque<NetEventList::Shot> _shots;
};

}  // namespace tarvik
