/*
 * Copies a hit's description field by field into a newly allocated shared record, so separate
 * calls do not share one.
 */
#include "game/core/hit_data.h"

namespace tarvik {

HitRef HitData::create(const HitDef& def) {
    auto hit = std::make_shared<HitData>();
    hit->amount = def.amount;
    hit->type = def.type;
    hit->team = def.team;
    hit->source_position = def.source_position;
    hit->direction = def.direction;
    hit->knockback = def.knockback;
    hit->source = def.source;
    hit->owner_slot = def.owner_slot;
    return hit;
}

}  // namespace tarvik
