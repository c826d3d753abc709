// PlayerStances: the soldier's three stances as shapes. Each has a body rectangle and a hurt
// shape of the same name, of which only the current one is enabled, and a place for the torso;
// a taller stance is taken only with headroom under WORLD ceilings. The current stance is the
// Player's `stance`.
#pragma once

#include <array>

#include "engine/core/math_types.h"

namespace tarvik {

class Collider;
class Player;

class PlayerStances {
public:
    enum class Kind { STANDING = 0, CROUCHING = 1, PRONE = 2 };

    explicit PlayerStances(Player& body) : _body(body) {}
    PlayerStances(const PlayerStances&) = delete;
    PlayerStances& operator=(const PlayerStances&) = delete;

    // --- Settings: where the torso sits in each stance ---
    Vector2 torso_offset_standing{0.0f, -24.0f};
    Vector2 torso_offset_crouching{0.0f, -15.0f};
    Vector2 torso_offset_prone{7.0f, 3.0f};

    /// The body's "StandingShape", "CrouchShape", "ProneShape" and the hurtbox's shapes of the
    /// same names; any may be missing.
    void find_shapes();
    /// Takes `value` when there is room for it; false (nothing changed) when there is not.
    bool set(Kind value);
    /// True when `value` is no taller, or WORLD leaves room above for the difference.
    bool can_take(Kind value);
    /// Makes `value` current at once, without a headroom test (body shape now, hurt shape at
    /// the end of the frame), and places the torso and the shield for it.
    void apply(Kind value);
    /// The stance's body rectangle size; zero when the scene lacks it.
    Vector2 body_size(Kind value) const;

private:
    void _apply_hurt_shapes();

    Player& _body;
    std::array<Collider*, 3> _body_shapes{};
    std::array<Collider*, 3> _hurt_shapes{};
};

}  // namespace tarvik
