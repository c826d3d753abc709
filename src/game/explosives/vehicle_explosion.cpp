#include "game/explosives/vehicle_explosion.h"

#include <algorithm>

#include "engine/physics/physics_world.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_graph.h"
#include "game/components/hurtbox_component.h"
#include "game/core/hit_data.h"
#include "game/core/layers.h"
#include "game/services/events.h"
#include "game/services/net.h"
#include "game/services/services.h"

namespace tarvik {

int VehicleExplosion::detonate(Node* context, Vector2 at, double radius, int damage,
                               Damage::Team team, double shake, int owner_slot,
                               const std::vector<HurtboxComponent*>& exclude) {
    int hits = 0;
    // A client's blast is a look only: damage is decided where the game runs for real.
    if (Services::is_authority() && damage > 0 && context != nullptr && context->is_inside_tree()) {
        hits = _hit_all(*context, at, radius, damage, team, owner_slot, exclude);
    }
    if (Events* events = Services::events()) {
        events->explosion.emit(at, static_cast<float>(radius), static_cast<int>(team));
        if (shake > 0.0) events->screen_shake.emit(static_cast<float>(shake), SHAKE_DURATION);
    }
    return hits;
}

int VehicleExplosion::_hit_all(Node& context, Vector2 at, double radius, int damage,
                               Damage::Team team, int owner_slot,
                               const std::vector<HurtboxComponent*>& exclude) {
    ShapeQuery query = ShapeQuery::circle(at, static_cast<float>(radius));
    query.collision_mask = Layers::attack_targets(team);
    query.collide_with_bodies = false;
    query.collide_with_areas = true;
    query.max_results = MAX_RESULTS;
    // Weak handles: a hit's listeners may free later results before the loop reaches them.
    std::vector<Ref<HurtboxComponent>> targets;
    for (const ShapeResult& result :
         context.graph()->extension<PhysicsWorld>().intersect_shape(query)) {
        auto* hurtbox = dynamic_cast<HurtboxComponent*>(result.collider.get());
        if (hurtbox == nullptr) continue;
        if (std::find(exclude.begin(), exclude.end(), hurtbox) != exclude.end()) continue;
        const Ref<HurtboxComponent> ref(hurtbox);
        if (std::find(targets.begin(), targets.end(), ref) == targets.end()) targets.push_back(ref);
    }
    int hits = 0;
    for (const Ref<HurtboxComponent>& ref : targets) {
        HurtboxComponent* hurtbox = ref.get();
        if (hurtbox == nullptr) continue;
        const Vector2 offset = hurtbox->global_position() - at;
        const Vector2 direction =
            offset.length_squared() > 0.0f ? offset.normalized() : Vector2(0.0f, -1.0f);
        const HitRef hit = HitData::create({.amount = damage,
                                            .type = Damage::Type::EXPLOSION,
                                            .team = team,
                                            .source_position = at,
                                            .direction = direction,
                                            .source = &context,
                                            .owner_slot = owner_slot});
        if (hurtbox->receive_hit(hit)) ++hits;
    }
    return hits;
}

}  // namespace tarvik
