// MachineBoss: start-up, activation, damage, phases and death. The actions its states call
// (shots, markers, blasts, targets) are in machine_boss_actions.cpp.
#include "game/bosses/machine_boss.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/resource/scene_asset.h"
#include "game/bosses/machine_boss_part.h"
#include "game/bosses/machine_boss_state.h"
#include "game/bosses/machine_boss_values.h"
#include "game/components/health_component.h"
#include "game/components/hitbox_component.h"
#include "game/components/hurtbox_component.h"
#include "game/core/state_machine.h"
#include "game/fx/hit_flash.h"
#include "game/services/events.h"
#include "game/services/game_feel.h"
#include "game/services/game_state.h"
#include "game/services/net_service.h"
#include "game/services/services.h"

namespace tarvik {

MachineBoss::MachineBoss() : rng(0x6d616368696e65ull) {
    set_physics_process(true);
}

MachineBoss::~MachineBoss() = default;

void MachineBoss::bind(ClassBuilder<MachineBoss>& b) {
    constexpr uint32_t RESOURCE = PROPERTY_STORED | PROPERTY_RESOURCE_PATH;
    b.property("boss_id", &MachineBoss::boss_id)
        .property("display_name", &MachineBoss::display_name)
        .property("is_mini", &MachineBoss::is_mini)
        .property("max_health", &MachineBoss::max_health)
        .property("coop_health_multiplier", &MachineBoss::coop_health_multiplier)
        .property("score_value", &MachineBoss::score_value)
        .property("phase_thresholds", &MachineBoss::_thresholds_value,
                  &MachineBoss::_set_thresholds_value)
        .property("core_damage_multiplier", &MachineBoss::_core_multiplier_value,
                  &MachineBoss::_set_core_multiplier_value)
        .property("phase_speed", &MachineBoss::_phase_speed_value,
                  &MachineBoss::_set_phase_speed_value)
        .property("arena_lock_offset", &MachineBoss::arena_lock_offset)
        .property("ground_y", &MachineBoss::ground_y)
        .property("phase_transition_time", &MachineBoss::phase_transition_time)
        .property("hit_shake_px", &MachineBoss::hit_shake_px)
        .property("hit_flash_time", &MachineBoss::hit_flash_time)
        .property("blast_scene", &MachineBoss::blast_scene, RESOURCE)
        .property("marker_scene", &MachineBoss::marker_scene, RESOURCE);
}

Variant MachineBoss::_thresholds_value() const {
    return MachineBossValues::variant_of(phase_thresholds);
}
void MachineBoss::_set_thresholds_value(const Variant& value) {
    phase_thresholds = MachineBossValues::floats_of(value);
}
Variant MachineBoss::_core_multiplier_value() const {
    return MachineBossValues::variant_of(core_damage_multiplier);
}
// The factor in use is _core_multiplier, picked from this list in _ready and _start_phase, so a
// list set during a fight counts only from the next phase.
void MachineBoss::_set_core_multiplier_value(const Variant& value) {
    core_damage_multiplier = MachineBossValues::floats_of(value);
}
Variant MachineBoss::_phase_speed_value() const {
    return MachineBossValues::variant_of(phase_speed);
}
// speed_factor reads the list at each call, so a new list counts at once.
void MachineBoss::_set_phase_speed_value(const Variant& value) {
    phase_speed = MachineBossValues::floats_of(value);
}

HealthComponent* MachineBoss::health() const {
    return _health.get();
}
HurtboxComponent* MachineBoss::hurtbox() const {
    return _hurtbox.get();
}
StateMachine* MachineBoss::machine() const {
    return _machine.get();
}
HitboxComponent* MachineBoss::contact_hitbox() const {
    return _contact.get();
}

// Only a missing health or state machine is logged as an error. The other nodes may be absent, and
// all five handles are checked for null where they are used.
void MachineBoss::_find_children() {
    _visual = get_node_as<Transformable>("Visual");
    _health = get_node_as<HealthComponent>("HealthComponent");
    _hurtbox = get_node_as<HurtboxComponent>("Hurtbox");
    _machine = get_node_as<StateMachine>("StateMachine");
    _contact = get_node_as<HitboxComponent>("ContactHitbox");
    if (!_health) Log::error("MachineBoss: %s has no \"HealthComponent\"", path().c_str());
    if (!_machine) Log::error("MachineBoss: %s has no \"StateMachine\"", path().c_str());
}

// The order matters: the child handles are found first, the parts are collected before
// set_vulnerable so that it reaches them, and the states are told last, when health, parts and
// signals are in place.
void MachineBoss::_ready() {
    add_to_group(BOSS_GROUP);
    home_position = position();
    lock_x = global_position().x + arena_lock_offset;
    _find_children();
    // The rest position is the base _step_visual adds its offsets to, so it is read before
    // anything moves the drawing.
    if (Transformable* drawing = _visual.get()) _visual_rest = drawing->position();
    _reset_health();
    if (StateMachine* machine = _machine.get()) {
        // A target picked in one state isn't carried into the next: a change of state drops it.
        machine->state_changed.connect(
            [this](const std::string&, const std::string&) { _target.reset(); }, this);
    }
    if (HurtboxComponent* core = _hurtbox.get()) {
        // Core hits reach the health only through the damage pool.
        core->set_health_component(nullptr);
        core->hurt.connect([this](const HitRef& hit) { _on_core_hurt(hit); }, this);
    }
    if (HealthComponent* health = _health.get()) {
        health->health_changed.connect(
            [this](int current, int maximum) { _on_health_changed(current, maximum); }, this);
        health->died.connect([this](const HitRef& hit) { _on_died(hit); }, this);
    }
    parts.clear();
    if (Transformable* drawing = _visual.get()) _collect_parts(drawing);
    _core_multiplier = MachineBossValues::for_phase(core_damage_multiplier, 1, 1.0f);
    set_vulnerable(false);
    if (HitboxComponent* contact = _contact.get()) contact->active = false;
    // The states were ready before their boss; those that need its nodes take them now.
    if (StateMachine* machine = _machine.get()) {
        for (const auto& child : machine->children()) {
            if (auto* state = dynamic_cast<MachineBossState*>(child.get())) state->on_boss_ready();
        }
    }
}

// Walks the whole tree below the node, depth first, and goes on below a part as well, so a part
// mounted on another part is found too. Each part gets its boss and its two signal connections
// here; one added to the tree later would have neither.
void MachineBoss::_collect_parts(Node* node) {
    for (const auto& child : node->children()) {
        if (auto* part = dynamic_cast<MachineBossPart*>(child.get())) {
            part->set_boss(this);
            part->damaged.connect(
                [this](MachineBossPart* p, const HitRef& hit) { _on_part_damaged(p, hit); }, this);
            part->destroyed.connect([this](MachineBossPart* p) { _on_part_destroyed(p); }, this);
            parts.emplace_back(part);
        }
        _collect_parts(child.get());
    }
}

void MachineBoss::_reset_health() {
    HealthComponent* health = _health.get();
    if (health == nullptr) return;
    const NetService* net = Services::of(this).net();
    double points = std::max(max_health, 1);
    if (net != nullptr && net->slot_count() > 1 && std::isfinite(coop_health_multiplier)) {
        points = std::round(points * std::max(coop_health_multiplier, 0.0));
    }
    health->reset(static_cast<int>(std::clamp(points, 1.0, 1.0e9)));
}

// Works once: a second call, or one after death, changes nothing. The boss stays invulnerable
// through the intro until start_fight opens it.
void MachineBoss::activate() {
    if (is_active || is_dead) return;
    // Full again with the slot count of the moment the fight starts; nothing could hurt it yet.
    _reset_health();
    // Set after the reset, so a health_changed signal from the reset is ignored by
    // _on_health_changed; the starting values are sent explicitly below.
    is_active = true;
    add_to_group(ENEMY_GROUP);
    const HealthComponent* health = _health.get();
    const int current = health ? health->current() : 0;
    const int maximum = health ? health->max_health : 0;
    if (Events* events = Services::of(this).events()) {
        events->boss_started.emit(this, display_name, maximum, is_mini);
        events->boss_health_changed.emit(this, current, maximum);
    }
    if (StateMachine* machine = _machine.get()) machine->transition_to(INTRO_STATE);
}

// Ends the intro: core and parts can be hurt, touching the boss hurts, and the states begin from
// idle. A boss that is already dead stays closed.
void MachineBoss::start_fight() {
    if (is_dead) return;
    set_vulnerable(true);
    if (HitboxComponent* contact = _contact.get()) contact->active = true;
    if (StateMachine* machine = _machine.get()) machine->transition_to(IDLE_STATE);
}

// The one switch for the core and the parts together. A destroyed part stays closed even when the
// rest opens, so the end of a phase transition doesn't bring it back.
void MachineBoss::set_vulnerable(bool value) {
    _vulnerable = value;
    if (HurtboxComponent* core = _hurtbox.get()) core->set_enabled(value);
    for (const Ref<MachineBossPart>& ref : parts) {
        MachineBossPart* part = ref.get();
        if (part == nullptr) continue;
        part->set_vulnerable(value && !part->is_destroyed());
    }
}

float MachineBoss::speed_factor() const {
    const float factor = MachineBossValues::for_phase(phase_speed, phase, 1.0f);
    // A zero or negative speed would divide the stages into nothing or forever.
    return std::isfinite(factor) && factor > 0.01f ? factor : 1.0f;
}

MachineBossPart* MachineBoss::get_part(const std::string& part_name) const {
    for (const Ref<MachineBossPart>& ref : parts) {
        MachineBossPart* part = ref.get();
        if (part != nullptr && part->part_name == part_name) return part;
    }
    return nullptr;
}

// An empty name means that no part is required, so it counts as alive; a name that matches no part
// counts as destroyed.
bool MachineBoss::is_part_alive(const std::string& part_name) const {
    if (part_name.empty()) return true;
    const MachineBossPart* part = get_part(part_name);
    return part != nullptr && !part->is_destroyed();
}

int MachineBoss::alive_part_count() const {
    int alive = 0;
    for (const Ref<MachineBossPart>& ref : parts) {
        const MachineBossPart* part = ref.get();
        if (part != nullptr && !part->is_destroyed()) ++alive;
    }
    return alive;
}

// The product isn't rounded here: a hit of 1 with a multiplier of 0.4 passes on 0.4, and the pool
// in apply_core_damage keeps the fraction.
void MachineBoss::_on_core_hurt(const HitRef& hit) {
    if (!hit) return;
    flash();
    shake_visual(CORE_HIT_SHAKE);
    play_sfx("boss_hit", CORE_HIT_DB);
    apply_core_damage(static_cast<double>(hit->amount) * _core_multiplier, hit);
}

// Gives only the feedback of the hit. The core loses health from a part's hit only when
// transfer_damage is called for it.
void MachineBoss::_on_part_damaged(MachineBossPart* /*part*/, const HitRef& /*hit*/) {
    shake_visual(PART_HIT_SHAKE);
    play_sfx("boss_hit", PART_HIT_DB);
}

void MachineBoss::transfer_damage(double amount, const HitRef& hit) {
    apply_core_damage(amount, hit);
}

// Health is a whole number but damage can be a fraction, so fractions gather in _damage_pool and
// only whole points are dealt. Three hits of 0.4 bring the pool to 0.4, 0.8 and 1.2: the third
// deals 1 point and leaves 0.2. The new hit keeps the type, side, source and slot of the one that
// filled the pool, so the kill is credited to that slot, but has no knockback.
void MachineBoss::apply_core_damage(double amount, const HitRef& hit) {
    HealthComponent* health = _health.get();
    if (!is_active || is_dead || health == nullptr || !hit) return;
    // A negative share would heal through the pool; NaN would poison it for the fight.
    if (!std::isfinite(amount) || amount <= 0.0) return;
    _damage_pool += amount;
    const double whole = std::floor(_damage_pool);
    if (whole <= 0.0) return;
    // Taken out before take_damage, so damage that a health listener sends back into this method
    // doesn't count these points again.
    _damage_pool -= whole;
    // The cap keeps the conversion to int in range for very large damage.
    health->take_damage(HitData::create({.amount = static_cast<int>(std::min(whole, 1.0e9)),
                                         .type = hit->type,
                                         .team = hit->team,
                                         .source_position = hit->source_position,
                                         .direction = hit->direction,
                                         .knockback = 0.0f,
                                         .source = hit->source.get(),
                                         .owner_slot = hit->owner_slot}));
}

// Health changes before activation are set-up, so they reach neither the health events nor the
// phase check.
void MachineBoss::_on_health_changed(int current, int maximum) {
    if (!is_active) return;
    if (Events* events = Services::of(this).events()) {
        events->boss_health_changed.emit(this, current, maximum);
    }
    check_phase();
}

// Counts the thresholds at or above the current share of health, so their order in the list
// doesn't matter. With 0.66 and 0.33 and a maximum of 100, 50 points give phase 2 and 30 give
// phase 3. Without a health node the current phase stands.
int MachineBoss::compute_phase() const {
    const HealthComponent* health = _health.get();
    if (health == nullptr) return phase;
    const double ratio = static_cast<double>(health->current()) / std::max(health->max_health, 1);
    int reached = 1;
    for (float threshold : phase_thresholds) {
        if (std::isfinite(threshold) && ratio <= threshold) ++reached;
    }
    return reached;
}

// Phases only go up: healing back above a threshold doesn't return to an earlier one. One large
// hit can pass two thresholds, and then only the last phase is started and announced.
void MachineBoss::check_phase() {
    if (is_dead) return;
    const int wanted = compute_phase();
    if (wanted <= phase) return;
    _start_phase(wanted);
}

// Closes the boss for phase_transition_time; _physics_process opens it again when that time is
// over. phase is set first, so a check_phase called by a listener during this method finds nothing
// new and doesn't start the same phase twice.
void MachineBoss::_start_phase(int new_phase) {
    phase = new_phase;
    _core_multiplier = MachineBossValues::for_phase(core_damage_multiplier, phase, 1.0f);
    // A multiplier of 0 makes core hits deal nothing, as apply_core_damage drops amounts of 0 or
    // less.
    if (!std::isfinite(_core_multiplier) || _core_multiplier < 0.0) _core_multiplier = 0.0;
    set_vulnerable(false);
    _transition.start(phase_transition_time);
    shake_visual(phase_transition_time);
    Events* events = Services::of(this).events();
    if (events != nullptr) {
        events->screen_shake.emit(4.0f, 0.5f);
        events->hit_stop.emit(0.08f);
    }
    play_sfx("boss_phase");
    for (int i = 0; i < PHASE_BLASTS; ++i) {
        // Scattered up to 40 px to either side and 10 to 60 px above the boss's origin, since y
        // grows downwards.
        const Vector2 offset{rng.randf_range(-40.0f, 40.0f), rng.randf_range(-60.0f, -10.0f)};
        blast(global_position() + offset, PHASE_BLAST_RADIUS, false);
    }
    if (events != nullptr) events->boss_phase_changed.emit(this, phase);
    phase_changed.emit(phase);
    // Comes after both announcements, so the hook runs when listeners already know the new phase.
    _on_phase_started(phase);
    // A transition of no length is over at once.
    if (!_transition.running() && !is_dead) set_vulnerable(true);
}

void MachineBoss::_on_part_destroyed(MachineBossPart* part) {
    if (Events* events = Services::of(this).events()) {
        events->boss_part_destroyed.emit(this, part ? part->part_name : std::string());
        events->screen_shake.emit(3.0f, 0.35f);
        events->hit_stop.emit(0.05f);
    }
    check_phase();
}

// Closes every way to hurt or be hurt before it tells anyone, then gives the score, reports the
// kill and hands over to the dead state. The is_dead guard makes all of this happen once, even if
// the signal comes again. boss_defeated isn't sent here but by finish_defeat.
void MachineBoss::_on_died(const HitRef& hit) {
    if (is_dead) return;
    is_dead = true;
    set_vulnerable(false);
    // Without this a running transition would go on after death; the is_dead check in
    // _physics_process guards the same case.
    _transition.stop();
    if (HitboxComponent* contact = _contact.get()) contact->active = false;
    remove_from_group(BOSS_GROUP);
    remove_from_group(ENEMY_GROUP);
    // A death without a hit is credited to no slot, -1, and reported below as a bullet kill.
    const int slot = hit ? hit->owner_slot : -1;
    const Services& services = Services::of(this);
    if (GameState* state = services.game_state(); state && score_value > 0) {
        state->add_score(score_value, global_position() + SCORE_OFFSET, slot);
    }
    const auto type = hit ? hit->type : Damage::Type::BULLET;
    if (Events* events = services.events()) {
        events->enemy_killed.emit(this, boss_id, static_cast<int>(type), score_value);
    }
    StateMachine* machine = _machine.get();
    if (machine == nullptr) return;
    // The hit travels as plain fields under HIT_KEY. Type and slot are present even without a hit,
    // direction and source_position only with one, so a reader of the message must allow for their
    // absence.
    Dictionary fields;
    fields.set("type", static_cast<int64_t>(type));
    fields.set("owner_slot", static_cast<int64_t>(slot));
    if (hit) {
        fields.set("direction", hit->direction);
        fields.set("source_position", hit->source_position);
    }
    Dictionary msg;
    msg.set(HIT_KEY, fields);
    machine->transition_to(DEAD_STATE, msg);
}

// Kept apart from _on_died so that the defeat can be announced later than the kill, for instance
// once a death sequence has played.
void MachineBoss::finish_defeat() {
    if (Events* events = Services::of(this).events()) events->boss_defeated.emit(this);
    defeated.emit();
}

// The longer shake wins: with 0.3 s left, a request for 0.1 s is ignored and one for 0.5 s
// replaces the rest. A duration of 0 or less starts nothing.
void MachineBoss::shake_visual(double duration) {
    if (!std::isfinite(duration) || duration <= _jitter.seconds_left()) return;
    _jitter.start(duration);
}

void MachineBoss::flash() {
    HitFlash::apply(_visual.get(), hit_flash_time);
}

void MachineBoss::_physics_process(double delta) {
    // The timer is advanced only while it runs, so the boss opens once, on the step the transition
    // ends, and not again on later steps.
    if (_transition.running() && _transition.advance(delta) && !is_dead) set_vulnerable(true);
    _step_visual(delta);
}

// Sets the position anew from the rest position at each step instead of adding to the last one, so
// jitter can't build up into drift. Once the shake is over, the drawing is back at its rest
// position plus visual_offset.
void MachineBoss::_step_visual(double delta) {
    Transformable* drawing = _visual.get();
    Vector2 jitter{0.0f, 0.0f};
    if (_jitter.running()) {
        _jitter.advance(delta);
        const auto s = static_cast<float>(hit_shake_px * GameFeel::current_effects_scale(this));
        jitter = {std::round(rng.randf_range(-s, s)), std::round(rng.randf_range(-s, s))};
    }
    if (drawing == nullptr) return;
    // Rounded, like the jitter, so that the shifts are whole pixels.
    const Vector2 offset{std::round(visual_offset.x), std::round(visual_offset.y)};
    drawing->set_position(_visual_rest + offset + jitter);
}

}  // namespace tarvik
