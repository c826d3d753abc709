// MiniTank: who may board and how, seating and releasing the driver, crushing, and the
// relayed vehicle signals by which an online client seats and releases drivers.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/object/cached_cast.h"
#include "engine/physics/overlap_area.h"
#include "engine/render/transformable.h"
#include "engine/scene/scene_graph.h"
#include "game/components/health_component.h"
#include "game/components/hurtbox_component.h"
#include "game/components/prediction_component.h"
#include "game/core/player_input.h"
#include "game/core/players.h"
#include "game/core/role.h"
#include "game/core/state_machine.h"
#include "game/data/vehicle_data.h"
#include "game/enemies/enemy.h"
#include "game/player/player.h"
#include "game/services/events.h"
#include "game/services/net_service.h"
#include "game/services/services.h"
#include "game/vehicles/mini_tank.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {
namespace {

constexpr const char* PLAYER_FALL_STATE = "Fall";

Player* player_of_slot(const SceneGraph& tree, int slot) {
    return cached_cast<Player>(Players::by_slot(tree, slot));
}

}  // namespace

// With no driver, or a driver without an input, callers get one silent input that every tank
// shares, so the returned reference can be read without a null check.
PlayerInput& MiniTank::driver_input() const {
    static PlayerInput silent(nullptr);
    const Player* p = driver();
    return p && p->input ? *p->input : silent;
}

// check_boarding asks this before choosing a player and board asks it again, so a direct call to
// board is held to the same rules. Seating hides the player and turns their input off, so someone
// already sitting in one tank is refused by another.
bool MiniTank::can_board(const Player* player) const {
    return player && !_driver && !is_destroyed && !board_cooldown_timer.running() &&
           player->is_alive() && player->input_enabled && player->is_visible();
}

// Slots are tried in ascending order and the first player who qualifies is seated, so when two
// qualify in the same step the lower slot gets the tank.
void MiniTank::check_boarding() {
    if (!Role::of(this).is_authority() || !data || board_cooldown_timer.running() || !boarding_area)
        return;
    SceneGraph* tree = graph();
    if (!tree) return;
    const std::vector<Node*> touching = boarding_area->overlapping_bodies();
    // Only a player inside the area can board: a parked tank nobody stands by looks no one up.
    if (touching.empty()) return;
    // Without a net service only slot 0 is looked at.
    const NetService* net = Services::of(this).net();
    const int slots = net ? net->slot_count() : 1;
    // Y grows downwards, so subtracting puts the line above the tank's origin. With the tank at y
    // 200 and a minimum height of 12 the line is 188: a falling player at 185 boards, one at 190
    // does not.
    const float landing_line =
        global_position().y - static_cast<float>(data->board_landing_min_height);
    for (int slot = 0; slot < slots; ++slot) {
        Player* p = player_of_slot(*tree, slot);
        if (!p || std::find(touching.begin(), touching.end(), p) == touching.end()) continue;
        if (!can_board(p)) continue;
        const bool pressed = data->board_on_action && p->input && p->input->vehicle_exit_just();
        // Landing needs downward speed, so a player jumping up through the area or standing still
        // in it is not taken in by this rule.
        const bool landed = data->board_on_landing && p->velocity().y > 0.0f &&
                            p->global_position().y <= landing_line;
        if (!pressed && !landed) continue;
        board(p);
        return;
    }
}

void MiniTank::board(Player* player) {
    if (!can_board(player)) return;
    // Seating comes before the transition, so the driving state starts with its driver already
    // set. The events follow last, when listeners can read a finished boarding.
    _seat(player);
    if (machine) machine->transition_to(DRIVING);
    _play("tank_enter");
    if (!Role::of(this).is_authority()) return;
    Events* events = Services::of(this).events();
    if (!events) return;
    events->vehicle_entered.emit(player->slot, this);
    if (health) events->vehicle_health_changed.emit(this, health->current(), health->max_health);
    if (data) events->announce.emit(data->display_name);
}

// Shared by board and the relayed entry. It does not ask can_board and leaves the state machine
// alone; both are up to the caller, and _detach is the counterpart.
void MiniTank::_seat(Player* player) {
    _driver = player;
    // This outlives the driver: _detach does not clear it, so a crush by the empty tank and the
    // final blast are still credited to whoever drove last.
    last_driver_slot = player->slot;
    for (WeaponHandler* handler : {cannon_handler, lob_handler}) {
        if (handler) handler->owner_slot = player->slot;
    }
    player->input_enabled = false;
    player->set_velocity({0.0f, 0.0f});
    player->set_stance(Player::Stance::STANDING);  // a refusal for lack of headroom is fine
    player->hide();
    // With their own physics off, the player no longer moves by themselves; sync_driver puts them
    // at the seat instead.
    player->set_physics_process(false);
    if (auto* box = player->get_node_as<HurtboxComponent>("Hurtbox")) box->set_enabled(false);
    auto* player_health = player->get_node_as<HealthComponent>("HealthComponent");
    // If this health component is already the connected one, the connection is kept, so a death is
    // not reported twice. Otherwise the old one is disconnected before its id is overwritten.
    if (player_health && player_health != _driver_health.get()) {
        if (HealthComponent* old = _driver_health.get())
            old->died.disconnect(_driver_died_connection);
        _driver_health = player_health;
        _driver_died_connection = player_health->died.connect(this, &MiniTank::_on_driver_died);
    }
    set_facing(player->facing);
    // The tank's hurtbox is on only while somebody is seated; _detach turns it off again.
    if (hurtbox) hurtbox->set_enabled(true);
    if (health_bar && show_world_health_bar) health_bar->show();
    // A jump press still buffered from before must not make the tank hop under its new driver.
    jump_buffer_timer.stop();
    sync_driver();
}

void MiniTank::sync_driver() {
    Player* p = driver();
    if (!p) return;
    p->set_global_position(seat ? seat->global_position() : global_position());
    p->set_velocity({0.0f, 0.0f});
}

// The transition is skipped for a destroyed tank, so leaving it cannot replace the destroyed state
// with EMPTY.
void MiniTank::exit_vehicle() {
    if (!_driver) return;
    const VehicleData& d = settings();
    release_driver(d.exit_velocity, d.exit_invincibility);
    if (!is_destroyed && machine) machine->transition_to(EMPTY);
}

// Used both for a normal exit and for the ejection from a wreck. The player is fetched first
// because _detach empties the seat, and does nothing when the seat is empty already.
void MiniTank::release_driver(Vector2 launch_velocity, double invincibility) {
    Player* p = driver();
    if (!p) return;
    _detach();
    p->set_global_position(seat ? seat->global_position() : global_position());
    p->set_facing(facing);
    // Only the sideways part is mirrored: a launch of (60, -200) becomes (-60, -200) when the tank
    // faces left.
    p->set_velocity({launch_velocity.x * static_cast<float>(facing), launch_velocity.y});
    p->input_enabled = true;
    p->start_invincibility(invincibility);
    auto* player_machine = p->get_node_as<StateMachine>("StateMachine");
    // A player machine without that state stays in the state it is in.
    if (player_machine && player_machine->state(PLAYER_FALL_STATE)) {
        player_machine->transition_to(PLAYER_FALL_STATE);
    }
    _play("tank_exit");
}

// Common to every way out: exit, ejection, death and relayed exit. Position, launch, input and
// invincibility are left to release_driver. The seat is emptied first, so code reached from the
// later steps already sees a tank without a driver.
void MiniTank::_detach() {
    Player* p = driver();
    if (!p) return;
    _driver = nullptr;
    if (HealthComponent* old = _driver_health.get()) old->died.disconnect(_driver_died_connection);
    _driver_health = nullptr;
    _driver_died_connection = 0;
    // The player's hurtbox stays off: the invincibility given on release turns it back on.
    p->show();
    p->set_physics_process(true);
    if (hurtbox) hurtbox->set_enabled(false);
    if (health_bar) health_bar->hide();
    // Started here so that every way out blocks boarding for a while; otherwise a player still
    // touching the area could be seated again at once.
    board_cooldown_timer.start(settings().board_cooldown);
    // This must come before the authority check, because prediction is started only off the
    // authority.
    _stop_prediction();
    if (!Role::of(this).is_authority()) return;
    if (Events* events = Services::of(this).events()) events->vehicle_exited.emit(p->slot, this);
}

void MiniTank::_on_driver_died(const HitRef& /*hit*/) {
    if (!_driver) return;
    // A dead driver is only detached: the launch, invincibility and fall state of release_driver
    // are for the living.
    _detach();
    if (!is_destroyed && machine) machine->transition_to(EMPTY);
}

void MiniTank::crush() {
    if (!data || !data->crushes_infantry || is_destroyed || !Role::of(this).is_authority() ||
        !crush_area) {
        return;
    }
    // An empty tank crushes only what it falls onto; a driven one at any speed.
    if (!_driver && velocity().y < static_cast<float>(data->crush_fall_speed)) return;
    for (Node* body : crush_area->overlapping_bodies()) {
        auto* enemy = dynamic_cast<Enemy*>(body);
        if (!enemy || !enemy->crushable || !enemy->is_alive()) continue;
        enemy->kill(Damage::Type::CRUSH, last_driver_slot);
        _play("tank_crush");
    }
}

// The decision has already been made elsewhere, so neither can_board nor the cooldown is
// consulted. A repeated signal for the current driver changes nothing, and the authority ignores
// it, having seated the player in board.
void MiniTank::_on_relayed_entered(int slot, Node* vehicle) {
    if (vehicle != this || Role::of(this).is_authority()) return;
    SceneGraph* tree = graph();
    Player* p = tree ? player_of_slot(*tree, slot) : nullptr;
    if (!p || p == driver()) return;
    // A missed exit must not leave the earlier driver hidden and frozen in the seat.
    if (_driver) _detach();
    _seat(p);
    if (machine) machine->transition_to(DRIVING);
    // Only the tank driven by this machine's own player is predicted; one driven by somebody else
    // stays a puppet.
    if (slot == Role::of(this).local_slot && !prediction) _start_prediction();
}

void MiniTank::_on_relayed_exited(int /*slot*/, Node* vehicle) {
    if (vehicle != this || !_driver || Role::of(this).is_authority()) return;
    _detach();
    if (!is_destroyed && machine) machine->transition_to(EMPTY);
}

void MiniTank::_start_prediction() {
    // A puppet until now, disabled with everything below it (its prediction too) by the
    // client's copy of the level: while its own player drives it, the tank runs with the level
    // again, frozen whenever the level is, and steps itself.
    prediction = PredictionComponent::attach(*this, visual);
    if (!prediction) return;
    // Read before the mode is changed, since _stop_prediction puts this value back.
    _puppet_mode = process_mode();
    set_process_mode(ProcessMode::INHERIT);
    set_physics_process(true);
}

void MiniTank::_stop_prediction() {
    PredictionComponent* component = prediction.get();
    // Without prediction, the process mode was never changed here and must not be overwritten with
    // _puppet_mode.
    if (component == nullptr) return;
    component->queue_free();
    // Cleared at once because queue_free removes the component later; a new entry in the meantime
    // must be able to start its own.
    prediction = nullptr;
    set_physics_process(false);
    set_process_mode(_puppet_mode);
}

}  // namespace tarvik
