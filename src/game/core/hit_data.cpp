#include "game/core/hit_data.h"

namespace tarvik {

HitRef HitData::create(int amount, Damage::Type type, Damage::Team team, Vector2 source_position,
                       Vector2 direction, float knockback, Node* source, int owner_slot) {
    auto hit = std::make_shared<HitData>();
    hit->amount = amount;
    hit->type = type;
    hit->team = team;
    hit->source_position = source_position;
    hit->direction = direction;
    hit->knockback = knockback;
    hit->source = source;
    hit->owner_slot = owner_slot;
    return hit;
}

}  // namespace tarvik
