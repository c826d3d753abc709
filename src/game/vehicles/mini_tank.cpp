// MiniTank: start-up, the fixed step, health and the way into destruction.
#include "game/vehicles/mini_tank.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/physics/overlap_area.h"
#include "engine/render/animated_sprite.h"
#include "engine/render/color_rect.h"
#include "engine/render/transformable.h"
#include "engine/scene/scene_graph.h"
#include "game/components/health_component.h"
#include "game/components/hurtbox_component.h"
#include "game/core/layers.h"
#include "game/core/role.h"
#include "game/core/state_machine.h"
#include "game/data/vehicle_data.h"
#include "game/data/weapon_data.h"
#include "game/fx/hit_flash.h"
#include "game/player/player.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/services.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {
namespace {

constexpr Color HEALTHY_BAR(0.4f, 0.9f, 0.35f);
constexpr Color DAMAGED_BAR(0.95f, 0.3f, 0.2f);
constexpr Color DAMAGED_TINT(1.0f, 0.6f, 0.55f);
constexpr Color NO_TINT(1.0f, 1.0f, 1.0f);

}  // namespace

MiniTank::MiniTank() = default;
MiniTank::~MiniTank() = default;

void MiniTank::bind(ClassBuilder<MiniTank>& b) {
    constexpr uint32_t RESOURCE = PROPERTY_STORED | PROPERTY_RESOURCE_PATH;
    b.property("data", &MiniTank::data, RESOURCE)
        .property("start_facing", &MiniTank::start_facing)
        .property("hit_flash_time", &MiniTank::hit_flash_time)
        .property("show_world_health_bar", &MiniTank::show_world_health_bar)
        .read_only("driver", &MiniTank::driver)
        .read_only("is_destroyed", &MiniTank::destroyed);
}

void MiniTank::_play(const char* key) const {
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_sfx(key);
}

Player* MiniTank::driver() const {
    return _driver.get();
}

const VehicleData& MiniTank::settings() const {
    static const VehicleData defaults;
    // The defaults are one static object, so the reference is valid even without a record; with
    // one, it lasts only as long as the record does.
    return data ? *data : defaults;
}

void MiniTank::_find_children() {
    visual = get_node_as<Transformable>("Visual");
    sprite = get_node_as<AnimatedSprite>("Visual/Sprite");
    cannon = get_node_as<Transformable>("Visual/Cannon");
    muzzle = get_node_as<Transformable>("Visual/Cannon/Muzzle");
    seat = get_node_as<Transformable>("Seat");
    boarding_area = get_node_as<OverlapArea>("BoardingArea");
    crush_area = get_node_as<OverlapArea>("CrushArea");
    hurtbox = get_node_as<HurtboxComponent>("Hurtbox");
    health = get_node_as<HealthComponent>("HealthComponent");
    cannon_handler = get_node_as<WeaponHandler>("CannonHandler");
    lob_handler = get_node_as<WeaponHandler>("LobHandler");
    machine = get_node_as<StateMachine>("StateMachine");
    health_bar = get_node_as<Transformable>("HealthBar");
    bar_fill = get_node_as<ColorRect>("HealthBar/Fill");
}

void MiniTank::_ready() {
    _find_children();
    add_to_group(GROUP);
    set_collision_layer(Layers::VEHICLE);
    set_collision_mask(Layers::SOLID);
    if (boarding_area) {
        // Layer 0 with a mask: the area notices players, but nothing finds the area itself by its
        // layer.
        boarding_area->set_collision_layer(0);
        boarding_area->set_collision_mask(Layers::PLAYER);
        boarding_area->set_monitorable(false);
    }
    if (crush_area) {
        crush_area->set_collision_layer(0);
        crush_area->set_collision_mask(Layers::ENEMY);
        crush_area->set_monitorable(false);
    }
    if (hurtbox) {
        hurtbox->team = Damage::Team::PLAYER;
        hurtbox->set_collision_layer(Layers::PLAYER_HURTBOX);
        hurtbox->set_collision_mask(0);
        if (health) hurtbox->set_health_component(health);
        // Off at start-up, so an empty tank takes no hits through it; kill goes straight to health
        // instead.
        hurtbox->set_enabled(false);
    }
    // The tank steps its machine itself, inside its own step; a machine that also stepped
    // itself would run every state twice.
    if (machine) {
        machine->auto_process = false;
        machine->set_process(false);
        machine->set_physics_process(false);
    }
    // The position that step slides the barrel back to, so it is taken before any shot can move
    // the barrel.
    if (cannon) _cannon_rest = cannon->position();
    // _draw_health_bar overwrites size.x and scales from this width, so it must be read before the
    // first draw.
    if (bar_fill) _bar_full_width = bar_fill->size.x;
    if (health_bar) health_bar->hide();
    // set_facing ignores the current value, so a known 1 comes first: a start_facing of 1 keeps
    // the scene's scale, -1 mirrors it and 0 stays at 1.
    facing = 1;
    set_facing(start_facing);

    if (!data) Log::error("MiniTank: %s has no vehicle data; it boards nobody", path().c_str());
    // Done before the health signals are connected below, so filling up triggers none of this
    // tank's handlers; the explicit draw near the end paints the first bar.
    if (data && health) health->reset(data->max_health);
    if (data) {
        const std::pair<WeaponHandler*, const std::shared_ptr<WeaponData>*> weapons[] = {
            {cannon_handler, &data->cannon_weapon}, {lob_handler, &data->lob_weapon}};
        for (const auto& [handler, weapon] : weapons) {
            if (!handler || !*weapon) continue;
            handler->default_weapon = *weapon;
            handler->equip(*weapon);
        }
    }
    if (health) {
        health->health_changed.connect(this, &MiniTank::_on_health_changed);
        health->damaged.connect(this, &MiniTank::_on_damaged);
        health->died.connect(this, &MiniTank::_on_died);
    }
    // Only a peer without authority listens here; it learns who boards and leaves from the relayed
    // events.
    if (!Role::of(this).is_authority()) {
        if (Events* events = Services::of(this).events()) {
            events->vehicle_entered.connect(this, &MiniTank::_on_relayed_entered);
            events->vehicle_exited.connect(this, &MiniTank::_on_relayed_exited);
        }
    }
    for (WeaponHandler* handler : {cannon_handler, lob_handler}) {
        if (handler) handler->fired.connect(this, &MiniTank::_on_fired);
    }
    if (health) _draw_health_bar(health->current(), health->max_health);
    set_physics_process(true);
}

void MiniTank::_physics_process(double delta) {
    step(delta);
}

// Serves live play and prediction replays in the same order. Timers advance first, so the state
// sees this step's countdowns; the state runs next, and sync_driver and crush then work from what
// it left. The replay flag and the muting are set before any of this, so they cover the whole
// step.
void MiniTank::step(double delta, bool replay) {
    replaying = replay;
    for (WeaponHandler* handler : {cannon_handler, lob_handler}) {
        if (handler) handler->muted = replay;
    }
    coyote_timer.advance(delta);
    jump_buffer_timer.advance(delta);
    board_cooldown_timer.advance(delta);
    // A true result marks the end of the drop, and only then do one-way floors collide again.
    if (drop_timer.advance(delta)) set_collision_mask(collision_mask() | Layers::ONE_WAY);
    if (machine) machine->physics_update(delta);
    sync_driver();
    crush();
    // Cleared before the early return below, so a replay does not leave the guns muted for the
    // next live step.
    replaying = false;
    for (WeaponHandler* handler : {cannon_handler, lob_handler}) {
        if (handler) handler->muted = false;
    }
    if (replay) {
        // A replay runs outside the physics step, so the handlers' own advance does not.
        for (WeaponHandler* handler : {cannon_handler, lob_handler}) {
            if (handler) handler->advance(delta);
        }
        return;
    }
    if (cannon) {
        // At 30 px/s a step of 1/60 s moves the barrel 0.5 px, and move_toward stops at the rest
        // position. Replays return before this, so repeated steps do not speed up the slide.
        cannon->set_position(cannon->position().move_toward(
            _cannon_rest, static_cast<float>(RECOIL_RETURN_SPEED * delta)));
    }
}

void MiniTank::set_facing(int direction) {
    if (direction == 0 || direction == facing) return;
    facing = direction > 0 ? 1 : -1;
    if (!visual) return;
    const Vector2 s = visual->scale();
    // The sign comes from facing and the size from fabs, so turning back restores the scale: 1.5
    // becomes -1.5, then 1.5 again.
    visual->set_scale({static_cast<float>(facing) * std::fabs(s.x), s.y});
}

void MiniTank::play_anim(const std::string& name) {
    // Asking for the current name again does not restart the animation. The name is stored even
    // when the sprite or the animation is missing, so current_anim still reports what was asked
    // for.
    if (name == _current_anim) return;
    _current_anim = name;
    if (!sprite || !sprite->has_animation(name)) return;
    sprite->play(name);
}

void MiniTank::kill(Damage::Type type) {
    if (!health) return;
    // At least 1, so a record with a maximum of 0 still gives a hit with a positive amount.
    const int amount = std::max(settings().max_health, 1);
    health->kill(HitData::create({.amount = amount,
                                  .type = type,
                                  .team = Damage::Team::NEUTRAL,
                                  .source_position = global_position()}));
}

MiniTank* MiniTank::driven_by(const SceneGraph& tree, const Player* player) {
    // An empty tank's driver is null as well, so without this check a null player would match it.
    if (!player || !player->is_inside_tree()) return nullptr;
    for (Node* node : tree.group_members(GROUP)) {
        auto* tank = dynamic_cast<MiniTank*>(node);
        if (tank && tank->driver() == player) return tank;
    }
    return nullptr;
}

void MiniTank::_on_health_changed(int current, int maximum) {
    _draw_health_bar(current, maximum);
    // Each peer redraws its own bar, but only the authority announces the change through the
    // events service.
    if (!Role::of(this).is_authority()) return;
    if (Events* events = Services::of(this).events()) {
        events->vehicle_health_changed.emit(this, current, maximum);
    }
}

void MiniTank::_draw_health_bar(int current, int maximum) {
    // A maximum of 0 (a broken record) must not divide: the bar then reads empty.
    const double ratio = maximum > 0 ? static_cast<double>(current) / maximum : 0.0;
    const bool damaged = ratio <= settings().damaged_ratio;
    if (bar_fill) {
        // Scaled from the full width, not the current one: 40 px at 37 of 100 is 14.8, drawn as
        // 15.
        bar_fill->size.x = static_cast<float>(std::round(_bar_full_width * ratio));
        bar_fill->color = damaged ? DAMAGED_BAR : HEALTHY_BAR;
    }
    // After destruction the tint is left alone, so a late health change cannot recolour the wreck.
    if (visual && !is_destroyed) visual->set_modulate(damaged ? DAMAGED_TINT : NO_TINT);
}

void MiniTank::_on_damaged(const HitRef& /*hit*/) {
    HitFlash::apply(visual, hit_flash_time);
    _play("tank_hit");
}

void MiniTank::_on_died(const HitRef& /*hit*/) {
    // Lets destruction start only once, even if died is emitted again. is_destroyed is set before
    // the transition, so the Destroyed state already finds is_alive false when it is entered.
    if (_died) return;
    _died = true;
    is_destroyed = true;
    if (machine) machine->transition_to(DESTROYED);
}

}  // namespace tarvik
