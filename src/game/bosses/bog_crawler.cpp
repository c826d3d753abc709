/*
 * Holds what the crawler's states share: the choice of the next attack, the weapons' volleys, the
 * movement and the core's exposure. The states decide when something happens and call in here for
 * how. _ready() must run first, since it records home, the ground line and the gun's rest height,
 * from which aims, walks and fallback edges are measured. The volleys are handed to start_volley()
 * with a callback that checks the weapon again for each shot, so a gun shot off in mid-burst stops
 * firing. Breaking parts feed back through their destroyed signal.
 */
#include "game/bosses/bog_crawler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/resource/resource_loader.h"
#include "engine/scene/scene_graph.h"
#include "game/bosses/arena_boss_part.h"
#include "game/components/hurtbox_component.h"
#include "game/core/camera_frame.h"
#include "game/data/weapon_data.h"
#include "game/level_objects/enemy_scene_catalog.h"
#include "game/level_objects/level_spawn_zone.h"
#include "game/services/events.h"
#include "game/services/services.h"

namespace tarvik {

namespace {

constexpr const char* DEFAULT_GATLING = "resources/bosses/bog_gatling";
constexpr const char* DEFAULT_MORTAR = "resources/bosses/bog_mortar";
constexpr const char* DEFAULT_SHOCKWAVE = "resources/bosses/bog_shockwave";

// Fills an empty slot only, so a weapon set through the properties wins over the default.
void load_default(std::shared_ptr<WeaponData>& weapon, const char* path) {
    if (!weapon) weapon = ResourceLoader::load_record<WeaponData>(path);
}

}  // namespace

void BogCrawler::bind(ClassBuilder<BogCrawler>& b) {
    constexpr uint32_t RESOURCE = PROPERTY_STORED | PROPERTY_RESOURCE_PATH;
    b.property("walk_speed", &BogCrawler::walk_speed)
        .property("charge_speed", &BogCrawler::charge_speed)
        .property("intro_offset", &BogCrawler::intro_offset)
        .property("charge_safe_gap", &BogCrawler::charge_safe_gap)
        .property("hull_half_width", &BogCrawler::hull_half_width)
        .property("idle_time_by_phase", &BogCrawler::idle_time_by_phase)
        .property("telegraph_time_by_phase", &BogCrawler::telegraph_time_by_phase)
        .property("gatling_burst_by_phase", &BogCrawler::gatling_burst_by_phase)
        .property("gatling_interval", &BogCrawler::gatling_interval)
        .property("gatling_high_line", &BogCrawler::gatling_high_line)
        .property("gatling_low_line", &BogCrawler::gatling_low_line)
        .property("mortar_shells_by_phase", &BogCrawler::mortar_shells_by_phase)
        .property("mortar_spacing", &BogCrawler::mortar_spacing)
        .property("mortar_interval", &BogCrawler::mortar_interval)
        .property("stomp_waves_by_phase", &BogCrawler::stomp_waves_by_phase)
        .property("stomp_wave_interval", &BogCrawler::stomp_wave_interval)
        .property("summon_ids", &BogCrawler::summon_ids)
        .property("exposed_core_multiplier", &BogCrawler::exposed_core_multiplier)
        .property("gatling_weapon", &BogCrawler::gatling_weapon, RESOURCE)
        .property("mortar_weapon", &BogCrawler::mortar_weapon, RESOURCE)
        .property("shockwave_weapon", &BogCrawler::shockwave_weapon, RESOURCE);
}

void BogCrawler::_ready() {
    ArenaBoss::_ready();
    load_default(gatling_weapon, DEFAULT_GATLING);
    load_default(mortar_weapon, DEFAULT_MORTAR);
    load_default(shockwave_weapon, DEFAULT_SHOCKWAVE);
    // Taken where the crawler was placed, before the intro shifts it to the right; later walks
    // return to this x.
    home = global_position();
    ground_y = home.y;
    _gatling = get_node_as<ArenaBossPart>(GATLING);
    _mortar = get_node_as<ArenaBossPart>(MORTAR);
    // Aiming moves the gun up or down, so its placed height is kept for reset_gatling_line().
    if (ArenaBossPart* gun = _gatling.get()) _gatling_rest_y = gun->position().y;
    show_node(STEAM_PATH, false);
    show_node(CORE_LIGHT_PATH, false);
    for (const Ref<ArenaBossPart>& ref : parts()) {
        if (ArenaBossPart* part = ref.get()) {
            part->destroyed.connect([this](ArenaBossPart*) { _on_part_destroyed(); }, this);
        }
    }
}

ArenaBossPart* BogCrawler::gatling_part() const {
    return _gatling.get();
}

ArenaBossPart* BogCrawler::mortar_part() const {
    return _mortar.get();
}

void BogCrawler::_on_part_destroyed() {
    // Acts once, and only when no part lives. The part marks itself destroyed before it emits, so
    // it is already broken when this runs.
    if (_core_exposed || !living_parts().empty()) return;
    _core_exposed = true;
    for (HurtboxComponent* hurtbox : core_hurtbox_nodes()) {
        hurtbox->damage_multiplier = exposed_core_multiplier;
    }
    show_node(CORE_LIGHT_PATH, true);
    if (Events* events = Services::of(this).events()) events->announce.emit("BOSS_CORE_EXPOSED");
}

// Lists the guns that still work, plus the two body attacks from phase 2 on. In phase 1 with both
// guns gone the list is empty, which choose_attack() has to handle.
std::vector<std::string> BogCrawler::available_attacks() const {
    std::vector<std::string> out;
    const ArenaBossPart* gun = _gatling.get();
    const ArenaBossPart* mortar = _mortar.get();
    if (gun && !gun->is_destroyed()) out.emplace_back(GATLING);
    if (mortar && !mortar->is_destroyed()) out.emplace_back(MORTAR);
    if (phase() >= 2) {
        out.emplace_back(STOMP);
        out.emplace_back(CHARGE);
    }
    return out;
}

std::string BogCrawler::choose_attack() {
    // The summon is not in the list of attacks: it goes ahead of them as soon as phase 3 allows,
    // and summon() sets the flag that keeps it from coming again.
    if (phase() >= 3 && !has_summoned && !summon_ids.empty()) return SUMMON;
    std::vector<std::string> attacks = available_attacks();
    if (attacks.empty()) {
        // Losing both guns in phase 1 leaves nothing to attack with, so the boss is moved on to
        // phase 2, where stomp and charge open up.
        set_phase(2);
        attacks = available_attacks();
    }
    if (attacks.empty()) return {};
    // Avoids the same attack twice in a row. Names in the list are unique, so with two or more at
    // least one remains; a single attack is kept and may repeat.
    if (attacks.size() > 1) std::erase(attacks, last_attack);
    const auto pick = rng.randi_range(0, static_cast<int64_t>(attacks.size()) - 1);
    return attacks[static_cast<size_t>(pick)];
}

void BogCrawler::set_gatling_line(bool high) {
    if (ArenaBossPart* gun = _gatling.get()) {
        // The lines are heights above the ground and y grows downwards, hence the minus: a high
        // line of 20 puts the gun at y -20 in its parent's space.
        gun->set_position({gun->position().x,
                           static_cast<float>(-(high ? gatling_high_line : gatling_low_line))});
    }
}

void BogCrawler::reset_gatling_line() {
    if (ArenaBossPart* gun = _gatling.get())
        gun->set_position({gun->position().x, _gatling_rest_y});
}

void BogCrawler::fire_gatling(bool high) {
    // The line is fixed in world space for the whole burst. With the ground at y 200 the default
    // high line is 180 and the low one 194, whatever height the muzzle has when a shot leaves.
    const float line = ground_y - static_cast<float>(high ? gatling_high_line : gatling_low_line);
    start_volley(by_phase_i(gatling_burst_by_phase), gatling_interval, [this, line](int) {
        ArenaBossPart* gun = _gatling.get();
        if (!gun || gun->is_destroyed() || is_defeated()) return false;
        fire_projectile(gatling_weapon.get(), {gun->muzzle_position().x, line}, {-1.0f, 0.0f});
        if (Events* events = Services::of(this).events()) events->screen_shake.emit(1.0f, 0.05f);
        return true;
    });
}

void BogCrawler::fire_mortar() {
    // Read once for the salvo, so the shells fall around where the player was at its start and
    // moving away helps.
    const Vector2 target = player_target();
    start_volley(by_phase_i(mortar_shells_by_phase), mortar_interval, [this, target](int i) {
        ArenaBossPart* mortar = _mortar.get();
        const WeaponData* weapon = mortar_weapon.get();
        if (!mortar || mortar->is_destroyed() || is_defeated() || !weapon) return false;
        // Spreads the shells outwards, alternating left and right. For a target at x 300 and a
        // spacing of 52, shells 0 to 3 aim at 300, 248, 352 and 196.
        const int k = (i + 1) / 2;
        const float side = i % 2 == 1 ? -1.0f : 1.0f;
        const Vector2 aim{target.x + side * static_cast<float>(k * mortar_spacing), ground_y};
        const Vector2 origin = mortar->muzzle_position();
        fire_projectile(weapon, origin,
                        ballistic_direction(origin, aim, weapon->projectile_speed,
                                            weapon->projectile_gravity, true));
        mortar->tremble_kick();
        return true;
    });
}

void BogCrawler::emit_shockwaves() {
    const float x = global_position().x;
    const auto half = static_cast<float>(hull_half_width);
    const float y = ground_y - SHOCKWAVE_HEIGHT;
    fire_projectile(shockwave_weapon.get(), {x - half, y}, {-1.0f, 0.0f});
    const Transformable* player = get_player();
    // The wave to the left always goes out; the one to the right is added only for a player
    // standing right of the crawler's centre.
    if (player && player->global_position().x > x) {
        fire_projectile(shockwave_weapon.get(), {x + half, y}, {1.0f, 0.0f});
    }
}

double BogCrawler::charge_stop_x() const {
    const SceneGraph* tree = graph();
    const CameraFrame* frame = tree ? CameraFrame::find(*tree) : nullptr;
    const double left = frame ? frame->left_edge() : home.x - NO_FRAME_LEFT;
    // This is the x for the crawler's centre, so half the hull is added to keep its front edge
    // clear of the screen edge. Without a frame and with home at 1000: 520 + 30 + 56 = 606.
    return left + charge_safe_gap + hull_half_width;
}

void BogCrawler::summon() {
    // Set before anything can fail, so a summon that finds no parent still counts as used and is
    // not chosen again.
    has_summoned = true;
    Node* spawn_parent = parent();
    if (!spawn_parent) {
        Log::error("BogCrawler: %s summons nothing: no parent", path().c_str());
        return;
    }
    const SceneGraph* tree = graph();
    const CameraFrame* frame = tree ? CameraFrame::find(*tree) : nullptr;
    const float left = frame ? frame->left_edge() : home.x - NO_FRAME_SUMMON_LEFT;
    const float top = ground_y - 150.0f;
    for (size_t i = 0; i < summon_ids.size(); ++i) {
        if (!EnemySceneCatalog::resolve(summon_ids[i])) {
            Log::error("BogCrawler: no enemy scene for summon '%s'", summon_ids[i].c_str());
            continue;
        }
        // Starts 90 in from the left edge, 140 apart, with every second one 20 higher. For an edge
        // at 0 and the ground at 200, the first two appear at (90, 50) and (230, 30).
        const Vector2 at{left + 90.0f + 140.0f * static_cast<float>(i),
                         top - 20.0f * static_cast<float>(i % 2)};
        LevelSpawnZone::spawn_enemy(summon_ids[i], at, spawn_parent, 1);
    }
}

bool BogCrawler::walk_towards(double goal, double speed, double delta) {
    const Vector2 at = global_position();
    const auto target = static_cast<float>(goal);
    // A negative speed counts as 0, so the crawler stands still instead of walking away from the
    // goal.
    set_global_position(
        {math::move_toward(at.x, target, static_cast<float>(std::max(speed, 0.0) * delta)), at.y});
    // Compares with the goal already narrowed to float, since a double goal could differ from the
    // stored x by rounding and never match.
    return global_position().x == target;
}

}  // namespace tarvik
