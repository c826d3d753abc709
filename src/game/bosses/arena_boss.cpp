// ArenaBoss: start, activation, hits, phases and death.
#include "game/bosses/arena_boss.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/scene_graph.h"
#include "game/bosses/arena_boss_part.h"
#include "game/components/health_component.h"
#include "game/components/hitbox_component.h"
#include "game/components/hurtbox_component.h"
#include "game/core/players.h"
#include "game/core/state_machine.h"
#include "game/enemies/enemy.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/net_service.h"
#include "game/services/services.h"

namespace tarvik {

// Seeds the rolls from the instance id, so bosses with different ids start from different seeds
// until something reseeds rng.
ArenaBoss::ArenaBoss() : rng(instance_id()) {}
ArenaBoss::~ArenaBoss() = default;

// The thresholds pass through a pair of Array accessors, so stored values are checked on the way
// in. Phase, activity and defeat are read-only because they change only together with the signals
// and groups handled below.
void ArenaBoss::bind(ClassBuilder<ArenaBoss>& b) {
    b.property("display_name", &ArenaBoss::display_name)
        .property("is_mini", &ArenaBoss::is_mini)
        .property("max_health", &ArenaBoss::max_health)
        .property("coop_health_multiplier", &ArenaBoss::coop_health_multiplier)
        .property("score_value", &ArenaBoss::score_value)
        .property("phase_thresholds", &ArenaBoss::phase_thresholds_array,
                  &ArenaBoss::set_phase_thresholds_array)
        .property("core_hurtboxes", &ArenaBoss::core_hurtboxes)
        .property("contact_hitboxes", &ArenaBoss::contact_hitboxes)
        .property("hit_flash_time", &ArenaBoss::hit_flash_time)
        .property("blast_scene", &ArenaBoss::blast_scene, PROPERTY_STORED | PROPERTY_RESOURCE_PATH)
        .read_only("phase", &ArenaBoss::phase)
        .read_only("is_active", &ArenaBoss::is_active)
        .read_only("is_defeated", &ArenaBoss::is_defeated);
}

Array ArenaBoss::phase_thresholds_array() const {
    Array out;
    for (double t : phase_thresholds) out.emplace_back(t);
    return out;
}

// Replaces the whole list and drops bad entries one by one: {0.6, 1, "x"} leaves 0.6 and logs two
// errors. The order is kept but does not matter, as phase_for_ratio() only counts.
void ArenaBoss::set_phase_thresholds_array(Array values) {
    phase_thresholds.clear();
    for (const Variant& v : values) {
        // A threshold that is no number in [0, 1] could never be crossed as intended.
        const double t = v.is_number() ? v.to_float() : -1.0;
        // Both ends are excluded. A ratio is never below a threshold of 0, and a threshold of 1
        // would end phase 1 at the first scratch. NaN fails both comparisons and is refused too.
        if (t > 0.0 && t < 1.0) {
            phase_thresholds.push_back(t);
        } else {
            Log::error("ArenaBoss: phase threshold %s ignored (not between 0 and 1)",
                       v.to_string().c_str());
        }
    }
}

HealthComponent* ArenaBoss::health() const {
    return _health.get();
}

StateMachine* ArenaBoss::machine() const {
    return _machine.get();
}

// Skips parts whose node is gone as well as those that are destroyed but still in the tree. The
// pointers are plain, so use them at once rather than keep them.
std::vector<ArenaBossPart*> ArenaBoss::living_parts() const {
    std::vector<ArenaBossPart*> out;
    for (const Ref<ArenaBossPart>& ref : _parts) {
        ArenaBossPart* part = ref.get();
        if (part && !part->is_destroyed()) out.push_back(part);
    }
    return out;
}

std::vector<HurtboxComponent*> ArenaBoss::core_hurtbox_nodes() const {
    std::vector<HurtboxComponent*> out;
    for (const Ref<HurtboxComponent>& ref : _core_hurtboxes) {
        if (HurtboxComponent* hurtbox = ref.get()) out.push_back(hurtbox);
    }
    return out;
}

// A missing component or path is logged but does not stop the setup, so later code has to test
// each reference before using it.
void ArenaBoss::_ready() {
    add_to_group(BOSS_GROUP);
    set_process(true);          // the tremble
    set_physics_process(true);  // the volleys
    _visual = get_node_as<Transformable>("Visual");
    // The tremble in _process() offsets the visual from this position and puts it back there at
    // the end.
    if (Transformable* visual = _visual.get()) _visual_rest = visual->position();
    _health = get_node_as<HealthComponent>("HealthComponent");
    _machine = get_node_as<StateMachine>("StateMachine");
    if (!_health) Log::error("ArenaBoss: %s has no HealthComponent", path().c_str());
    if (!_machine) Log::error("ArenaBoss: %s has no StateMachine", path().c_str());
    if (HealthComponent* h = _health.get()) {
        // activate() resets the health again, as the number of player slots may have changed by
        // then.
        h->reset(scaled_max_health());
        h->damaged.connect([this](const HitRef& hit) { _on_damaged(hit); }, this);
        h->died.connect([this](const HitRef& hit) { _on_died(hit); }, this);
    }
    // Each change of state drops the cached target, so the next get_player() chooses the nearest
    // living player afresh.
    if (StateMachine* m = _machine.get()) {
        m->state_changed.connect(
            [this](const std::string&, const std::string&) { _target.reset(); }, this);
    }
    for (const std::string& p : core_hurtboxes) {
        if (auto* hurtbox = get_node_as<HurtboxComponent>(p)) {
            _core_hurtboxes.emplace_back(hurtbox);
        } else {
            Log::error("ArenaBoss: %s has no hurtbox '%s'", path().c_str(), p.c_str());
        }
    }
    for (const std::string& p : contact_hitboxes) {
        if (auto* hitbox = get_node_as<HitboxComponent>(p)) {
            _contact_hitboxes.emplace_back(hitbox);
        } else {
            Log::error("ArenaBoss: %s has no hitbox '%s'", path().c_str(), p.c_str());
        }
    }
    for (const std::unique_ptr<Node>& child : children()) _collect_parts(child.get());
    // These two walk the lists filled above, so they must come last. The sleeping boss then
    // neither takes hits nor hurts on contact.
    set_vulnerable(false);
    set_contact_active(false);
}

// The search goes on below a part that was found, so parts nested in other parts are collected too
// and get their boss pointer.
void ArenaBoss::_collect_parts(Node* node) {
    if (auto* part = dynamic_cast<ArenaBossPart*>(node)) {
        part->set_boss(this);
        _parts.emplace_back(part);
    }
    for (const std::unique_ptr<Node>& child : node->children()) _collect_parts(child.get());
}

// Takes effect once: a second call, or one after the defeat, changes nothing. The boss joins the
// enemy group only here and leaves it in _on_died(). Listeners hear boss_started before the first
// health value, and the intro state is entered last, when health and groups are in place.
void ArenaBoss::activate() {
    if (_active || _defeated) return;
    _active = true;
    set_visible(true);
    add_to_group(ENEMY_GROUP);
    HealthComponent* h = _health.get();
    if (h) h->reset(scaled_max_health());
    if (Events* events = Services::of(this).events()) {
        const int maximum = h ? h->max_health : scaled_max_health();
        events->boss_started.emit(this, display_name, maximum, is_mini);
        events->boss_health_changed.emit(this, h ? h->current() : maximum, maximum);
    }
    if (StateMachine* m = _machine.get()) m->transition_to(INTRO_STATE);
}

// The defeat overrides the request, so a state that asks for true after death cannot make the boss
// hittable again. References to freed nodes are passed over.
void ArenaBoss::set_vulnerable(bool value) {
    const bool on = value && !_defeated;
    for (const Ref<HurtboxComponent>& ref : _core_hurtboxes) {
        if (HurtboxComponent* hurtbox = ref.get()) hurtbox->set_enabled(on);
    }
    for (const Ref<ArenaBossPart>& ref : _parts) {
        if (ArenaBossPart* part = ref.get()) part->set_vulnerable(on);
    }
}

// The same rule as for hurtboxes: once defeated, the boss can no longer be made to hurt by touch.
void ArenaBoss::set_contact_active(bool value) {
    const bool on = value && !_defeated;
    for (const Ref<HitboxComponent>& ref : _contact_hitboxes) {
        if (HitboxComponent* hitbox = ref.get()) hitbox->active = on;
    }
}

// With max_health 101 and a multiplier of 1.5, two slots give 151.5, rounded to 152; one slot
// gives 101. A product that is infinite or NaN falls back to the plain max_health.
int ArenaBoss::scaled_max_health() const {
    const NetService* net = Services::of(this).net();
    double health = max_health;
    if (net && net->slot_count() > 1) health *= coop_health_multiplier;
    // A record may carry nonsense; a boss always has at least one hit point to lose.
    if (!std::isfinite(health)) return std::max(max_health, 1);
    // The clamp has to precede the cast, since converting a double outside the range of int is
    // undefined.
    return static_cast<int>(std::clamp(math::round_half_away(health), 1.0, 1e9));
}

// A valid target is kept even when another player comes nearer, so the aim does not jump between
// players within one state. Without a graph or a living player the cache is emptied and the result
// is null.
Transformable* ArenaBoss::get_player() {
    if (Enemy::is_valid_target(_target.get())) return _target.get();
    const SceneGraph* tree = graph();
    _target = tree ? Players::nearest_alive(*tree, global_position()) : nullptr;
    return _target.get();
}

Vector2 ArenaBoss::player_target() {
    Transformable* player = get_player();
    return player ? player->global_position() + PLAYER_AIM_OFFSET : global_position();
}

// Counting makes the order of the thresholds irrelevant. With {0.4, 0.7} a ratio of 0.7 is still
// phase 1, 0.5 is phase 2 and 0.3 is phase 3.
int ArenaBoss::phase_for_ratio(double ratio) const {
    int phase = 1;
    for (double t : phase_thresholds) phase += ratio < t ? 1 : 0;
    return phase;
}

// The phase is stored before anything is emitted, so listeners that read phase() get the new
// value. Setting the current phase again is silent.
void ArenaBoss::set_phase(int new_phase) {
    if (new_phase == _phase) return;
    _phase = new_phase;
    tremble(0.5, 2.0);
    if (Events* events = Services::of(this).events()) {
        events->boss_phase_changed.emit(this, _phase);
        events->screen_shake.emit(3.0f, 0.3f);
    }
    phase_changed.emit(_phase);
}

void ArenaBoss::_emit_health() {
    HealthComponent* h = _health.get();
    Events* events = Services::of(this).events();
    if (h && events) events->boss_health_changed.emit(this, h->current(), h->max_health);
}

// Flash, sound and health bar react to the killing hit as well; the phase check is skipped then,
// because _on_died() takes over.
void ArenaBoss::_on_damaged(const HitRef& hit) {
    if (!hit) return;
    flash();
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_sfx("boss_hit");
    _emit_health();
    HealthComponent* h = _health.get();
    if (!h || h->is_dead()) return;
    const int next = phase_for_ratio(h->ratio());
    // Phases only rise here, so health regained does not bring an old phase back. A hit that
    // crosses two thresholds at once, from 0.8 to 0.3 with {0.7, 0.4}, goes from 1 straight to 3
    // with a single announcement.
    if (next > _phase) set_phase(next);
}

// Runs its course once. Hurtboxes and hitboxes are switched off before the machine enters the dead
// state, so the boss can neither be hit nor hurt during the sequence. The score and the defeat
// notice wait for finish_defeat().
void ArenaBoss::_on_died(const HitRef& hit) {
    if (_defeated) return;
    if (Events* events = Services::of(this).events()) {
        const int maximum = _health ? _health->max_health : 0;
        events->boss_health_changed.emit(this, 0, maximum);
    }
    // Kept until finish_defeat() credits the score; -1 stands for a death without a hit.
    _killer_slot = hit ? hit->owner_slot : -1;
    set_vulnerable(false);
    set_contact_active(false);
    // From here on set_vulnerable(true) and set_contact_active(true) have no effect. _active stays
    // true.
    _defeated = true;
    remove_from_group(ENEMY_GROUP);
    StateMachine* m = _machine.get();
    if (!m) return;
    // The state gets the hit as plain values under HIT_KEY; a death without a hit passes an empty
    // dictionary.
    Dictionary hit_fields;
    if (hit) {
        hit_fields.set("type", static_cast<int64_t>(hit->type));
        hit_fields.set("direction", hit->direction);
        hit_fields.set("source_position", hit->source_position);
        hit_fields.set("owner_slot", static_cast<int64_t>(hit->owner_slot));
    }
    Dictionary msg;
    msg.set(HIT_KEY, hit_fields);
    m->transition_to(DEAD_STATE, msg);
}

// Each call adds the score again, so it must run once per defeat; the dead state's _finished flag
// sees to that. It relies on _killer_slot, which _on_died() has set by then.
void ArenaBoss::finish_defeat() {
    const Services& services = Services::of(this);
    if (GameState* state = services.game_state()) {
        state->add_score(score_value, global_position() + Vector2(0.0f, -32.0f), _killer_slot);
    }
    if (Events* events = services.events()) events->boss_defeated.emit(this);
}

// A list may be shorter than the number of phases: in phase 3, {1.0, 0.8} gives index 2, clamped
// to 1, so 0.8. The empty case must leave first, as the upper bound would be -1, below the lower
// one.
double ArenaBoss::by_phase_f(const std::vector<double>& list) const {
    if (list.empty()) return 1.0;
    const auto i =
        static_cast<size_t>(std::clamp(_phase - 1, 0, static_cast<int>(list.size()) - 1));
    return list[i];
}

// The same lookup for whole numbers, with the same clamp and the same need for the early return.
int ArenaBoss::by_phase_i(const std::vector<int>& list) const {
    if (list.empty()) return 1;
    const auto i =
        static_cast<size_t>(std::clamp(_phase - 1, 0, static_cast<int>(list.size()) - 1));
    return list[i];
}

}  // namespace tarvik
