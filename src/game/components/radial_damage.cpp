#include "game/components/radial_damage.h"

#include <algorithm>

#include "engine/physics/physics_world.h"
#include "engine/scene/scene_graph.h"
#include "game/components/hurtbox_component.h"
#include "game/core/hit_data.h"
#include "game/core/layers.h"
#include "game/core/role.h"

namespace tarvik {

std::vector<Ref<HurtboxComponent>> RadialDamage::targets(SceneGraph& graph,
                                                         const RadialDamageDef& def) {
    ShapeQuery query = ShapeQuery::circle(def.centre, static_cast<float>(def.radius));
    query.collision_mask = Layers::blast_targets(def.team);
    // No WORLD on the mask and no bodies: a blast hurts through walls.
    query.collide_with_bodies = false;
    query.collide_with_areas = true;
    query.max_results = MAX_RESULTS;
    std::vector<Ref<HurtboxComponent>> found;
    for (const ShapeResult& result : graph.extension<PhysicsWorld>().intersect_shape(query)) {
        auto* hurtbox = dynamic_cast<HurtboxComponent*>(result.collider.get());
        if (hurtbox == nullptr) continue;
        if (std::find(def.exclude.begin(), def.exclude.end(), hurtbox) != def.exclude.end()) {
            continue;
        }
        const Ref<HurtboxComponent> ref(hurtbox);
        if (std::find(found.begin(), found.end(), ref) == found.end()) found.push_back(ref);
    }
    return found;
}

int RadialDamage::hit(const SceneGraph& graph, const std::vector<Ref<HurtboxComponent>>& targets,
                      const RadialDamageDef& def) {
    // A client's blast is a look only: damage is decided where the game runs for real.
    if (def.amount <= 0 || !Role::of(graph).is_authority()) return 0;
    int accepted = 0;
    for (const Ref<HurtboxComponent>& ref : targets) {
        HurtboxComponent* hurtbox = ref.get();
        if (hurtbox == nullptr) continue;
        const Vector2 offset = hurtbox->global_position() - def.centre;
        // Right at the centre the push goes up, out of the blast.
        const Vector2 direction =
            offset.length_squared() > 0.0f ? offset.normalized() : Vector2(0.0f, -1.0f);
        // A record of its own per hurtbox: each one scales what it receives.
        const HitRef record = HitData::create({.amount = def.amount,
                                               .type = def.type,
                                               .team = def.team,
                                               .source_position = def.centre,
                                               .direction = direction,
                                               .knockback = def.knockback,
                                               .source = def.source,
                                               .owner_slot = def.owner_slot});
        if (hurtbox->receive_hit(record)) ++accepted;
    }
    return accepted;
}

int RadialDamage::deal(SceneGraph& graph, const RadialDamageDef& def) {
    if (def.amount <= 0 || !Role::of(graph).is_authority()) return 0;
    return hit(graph, targets(graph, def), def);
}

}  // namespace tarvik
