/*
 * Gives the creature's states the body they act on: depth, facing, bubbles, breathing scale and
 * the spit volley. _ready records where the scene placed the creature, and that spot is the
 * reference for the surface line and the roaming range, so it must run before a state moves the
 * creature. Child nodes are looked up by path when needed, and a missing one is skipped.
 */
#include "game/bosses/swamp_creature.h"

#include <algorithm>

#include "engine/core/math.h"
#include "engine/resource/resource_loader.h"
#include "game/data/weapon_data.h"

namespace tarvik {

void SwampCreature::bind(ClassBuilder<SwampCreature>& b) {
    b.property("roam_left", &SwampCreature::roam_left)
        .property("roam_right", &SwampCreature::roam_right)
        .property("submerged_depth", &SwampCreature::submerged_depth)
        .property("rise_time", &SwampCreature::rise_time)
        .property("sink_time", &SwampCreature::sink_time)
        .property("lunge_hop", &SwampCreature::lunge_hop)
        .property("burrow_speed", &SwampCreature::burrow_speed)
        .property("idle_time_by_phase", &SwampCreature::idle_time_by_phase)
        .property("spit_count_by_phase", &SwampCreature::spit_count_by_phase)
        .property("lunges_by_phase", &SwampCreature::lunges_by_phase)
        .property("spit_telegraph_time", &SwampCreature::spit_telegraph_time)
        .property("bubble_time_by_phase", &SwampCreature::bubble_time_by_phase)
        .property("spit_weapon", &SwampCreature::spit_weapon,
                  PROPERTY_STORED | PROPERTY_RESOURCE_PATH)
        .property("spit_spread", &SwampCreature::spit_spread)
        .property("spit_interval", &SwampCreature::spit_interval);
}

void SwampCreature::_ready() {
    ArenaBoss::_ready();
    // A weapon set in the scene wins; the default record is loaded only when there is none.
    if (!spit_weapon) spit_weapon = ResourceLoader::load_record<WeaponData>(DEFAULT_SPIT_WEAPON);
    home = global_position();
    // The placed height is the surface line: submersion, bubbles and the aim of the globs are all
    // measured from it.
    ground_y = home.y;
    if (auto* bubbles = get_node_as<Transformable>("Bubbles")) {
        // The bubbles mark a spot in the world while the creature moves under them.
        bubbles->set_top_level(true);
        bubbles->set_visible(false);
    }
    show_telegraph(false);
}

void SwampCreature::face_player() {
    Transformable* player = get_player();
    if (!player) return;
    // A player at exactly the same x counts as being on the left.
    facing = player->global_position().x > global_position().x ? 1 : -1;
    if (auto* visual = get_node_as<Transformable>("Visual")) {
        // The art faces left, so facing right (1) needs a scale of -1 to mirror it. The y scale is
        // kept because the idle breathing drives it.
        visual->set_scale({static_cast<float>(-facing), visual->scale().y});
    }
}

// y grows downward, so depth is added to the surface line, in whole pixels: with a depth of 60, an
// amount of 0.33 gives 19.8 and moves the creature 20 px down. Amounts outside 0 to 1 are clamped,
// so this cannot lift it above the surface.
void SwampCreature::set_submersion(double amount) {
    const double depth = submerged_depth * std::clamp(amount, 0.0, 1.0);
    set_global_position(
        {global_position().x, ground_y + static_cast<float>(math::round_half_away(depth))});
}

void SwampCreature::show_bubbles(float world_x, bool value) {
    auto* bubbles = get_node_as<Transformable>("Bubbles");
    if (!bubbles) return;
    bubbles->set_visible(value);
    // Set even when hiding, and always on the surface line, however deep the creature is.
    bubbles->set_global_position({world_x, ground_y});
}

bool SwampCreature::bubbles_shown() const {
    const auto* bubbles = get_node_as<Transformable>("Bubbles");
    return bubbles && bubbles->is_visible();
}

float SwampCreature::bubbles_x() const {
    const auto* bubbles = get_node_as<Transformable>("Bubbles");
    return bubbles ? bubbles->global_position().x : 0.0f;
}

// Changes y alone, since the sign of the x scale holds the facing.
void SwampCreature::set_visual_scale_y(float y) {
    if (auto* visual = get_node_as<Transformable>("Visual"))
        visual->set_scale({visual->scale().x, y});
}

void SwampCreature::show_telegraph(bool value) {
    show_node("Visual/Telegraph", value);
}

void SwampCreature::spit() {
    const int count = by_phase_i(spit_count_by_phase);
    // Taken once for the whole volley: a player who moves on is not followed by the later globs.
    const Vector2 target = player_target();
    const double spread = spit_spread;
    // Only values are captured: the volley belongs to this creature and ends with it.
    start_volley(count, spit_interval, [this, count, target, spread](int i) {
        if (is_defeated()) return false;
        const WeaponData* weapon = spit_weapon.get();
        if (!weapon) return false;
        // Centers the fan on the target: 3 globs with a spread of 36 aim at -36, 0 and 36, and 5
        // run from -72 to 72.
        const double offset = (i - (count - 1) / 2.0) * spread;
        // Only the target's x is used; a jumping player does not raise the aim.
        const Vector2 aim{target.x + static_cast<float>(offset), ground_y - SPIT_AIM_HEIGHT};
        // Looked up for each glob, so the origin follows the creature if it moves during the
        // volley.
        const auto* muzzle = get_node_as<Transformable>("Visual/Muzzle");
        const Vector2 origin = muzzle ? muzzle->global_position() : global_position();
        fire_projectile(weapon, origin,
                        ballistic_direction(origin, aim, weapon->projectile_speed,
                                            weapon->projectile_gravity, false));
        return true;
    });
}

}  // namespace tarvik
