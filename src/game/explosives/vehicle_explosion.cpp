/*
 * Deals one radial hit around the given point, then tells the event bus about it, and returns the
 * number of hits.
 */
#include "game/explosives/vehicle_explosion.h"

#include "engine/scene/node.h"
#include "game/components/radial_damage.h"
#include "game/services/events.h"
#include "game/services/services.h"

namespace tarvik {

int VehicleExplosion::detonate(Node* context, const VehicleExplosionDef& def) {
    int hits = 0;
    // Outside the tree there is no graph to search, so hits stays 0 and control passes on to the
    // announcement.
    if (context != nullptr && context->is_inside_tree()) {
        hits = RadialDamage::deal(*context->graph(), {.centre = def.at,
                                                      .radius = def.radius,
                                                      .amount = def.damage,
                                                      .team = def.team,
                                                      .source = context,
                                                      .owner_slot = def.owner_slot,
                                                      .exclude = def.exclude});
    }
    if (Events* events = Services::of(context).events()) {
        events->explosion.emit(def.at, static_cast<float>(def.radius), static_cast<int>(def.team));
        // The shake's strength comes from the def, its length from SHAKE_DURATION.
        if (def.shake > 0.0) {
            events->screen_shake.emit(static_cast<float>(def.shake), SHAKE_DURATION);
        }
    }
    return hits;
}

}  // namespace tarvik
