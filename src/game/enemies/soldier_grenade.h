// SoldierGrenade: the throw decided at the warning: after a short release delay a pooled
// grenade is lobbed on a ballistic arc at the target's feet, then the cooldown runs.
#pragma once

#include "game/enemies/soldier_state.h"

namespace tarvik {

class SoldierGrenade : public SoldierState {
    TARVIK_CLASS(SoldierGrenade, SoldierState)

public:
    /// The hand the grenade leaves from, relative to the feet (x mirrored by the facing).
    static constexpr Vector2 HAND_OFFSET{4.0f, -24.0f};

    SoldierGrenade() = default;
    static void bind(ClassBuilder<SoldierGrenade>& b);

    double release_delay = 0.12;

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;

    bool has_thrown() const { return _thrown; }

private:
    void _throw() const;

    double _time = 0.0;
    bool _thrown = false;
};

}  // namespace tarvik
