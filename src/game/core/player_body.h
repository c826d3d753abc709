// PlayerBody: what the player lookups need of the soldier node of a slot. The player class
// implements it; Players finds such nodes in the groups "player" and "player_slot_<n>".
#pragma once

namespace tarvik {

class PlayerBody {
public:
    virtual ~PlayerBody() = default;
    virtual bool is_alive() const = 0;
};

}  // namespace tarvik
