// HitData: one hit, shared by reference: every receiver sees the same record, so the scaling a
// hurtbox writes into it is what the health component, later listeners and the attacker read.
#pragma once

#include <memory>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/scene/node.h"
#include "game/core/damage.h"

namespace tarvik {

class HitData;
using HitRef = std::shared_ptr<HitData>;

/// What a new hit is made of; name only what differs from the defaults:
/// `HitData::create({.amount = 3, .type = Damage::Type::FIRE, .team = Damage::Team::ENEMY})`.
struct HitDef {
    /// Hit points to take away.
    int amount = 1;
    Damage::Type type = Damage::Type::BULLET;
    Damage::Team team = Damage::Team::NEUTRAL;
    /// px, world: where the attacker was when it made the hit.
    Vector2 source_position{0.0f, 0.0f};
    /// Unit vector: the way the hit travels.
    Vector2 direction{1.0f, 0.0f};
    /// px/s: speed of the push given to the receiver.
    float knockback = 0.0f;
    /// The node that makes the hit; null for made-up hits.
    Node* source = nullptr;
    /// Player slot credited with the hit; -1 when no player makes it.
    int owner_slot = -1;
};

class HitData {
public:
    /// Hit points to take away; always whole.
    int amount = 1;
    Damage::Type type = Damage::Type::BULLET;
    Damage::Team team = Damage::Team::NEUTRAL;
    /// World position of the attacker when the hit was made.
    Vector2 source_position{0.0f, 0.0f};
    /// Unit direction of the hit (knockback, death pushes).
    Vector2 direction{1.0f, 0.0f};
    /// Strength of the push given to the receiver.
    float knockback = 0.0f;
    /// The node that made the hit; null for made-up hits (and once that node is freed).
    Ref<Node> source;
    /// Player slot credited with score, kills and accuracy; -1 when no player made the hit.
    int owner_slot = -1;

    static HitRef create(const HitDef& def);
};

}  // namespace tarvik
