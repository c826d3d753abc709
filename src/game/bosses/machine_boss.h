// MachineBoss: the framework of the large machine bosses. An armoured hull whose core takes hits
// scaled by a phase-dependent armour factor, with breakable parts below "Visual" that pass a
// share of each hit on; all core damage flows through a fractional damage pool. Health
// thresholds raise the phase (1, 2, 3), each with an invulnerable transition. Its behaviour is
// the state machine "StateMachine" (dormant, "Intro", "Idle", attacks, "Dead").
//
// Everything a fight schedules (stages, volleys, blasts still to come) lives in the boss's own
// state nodes and is counted in its physics steps, so freeing the boss ends all of it; what it
// hands to the pools (shots, blasts, markers) keeps no handle on it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/rng.h"
#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "engine/render/transformable.h"
#include "engine/resource/resource_fwd.h"
#include "engine/signal/signal.h"
#include "game/bosses/bosses_fwd.h"
#include "game/components/components_fwd.h"
#include "game/core/activatable.h"
#include "game/core/core_fwd.h"
#include "game/core/hit_data.h"
#include "game/core/ticks.h"
#include "game/data/data_fwd.h"

namespace tarvik {

class MachineBoss : public Transformable, public Activatable {
    TARVIK_CLASS(MachineBoss, Transformable)

public:
    static constexpr const char* BOSS_GROUP = "boss";
    static constexpr const char* ENEMY_GROUP = "enemy";
    static constexpr const char* INTRO_STATE = "Intro";
    static constexpr const char* IDLE_STATE = "Idle";
    static constexpr const char* DEAD_STATE = "Dead";
    /// The death message's key of the killing hit (a HitRef wrapped for the state).
    static constexpr const char* HIT_KEY = "hit";
    /// s of jitter for a hit on the core and on a part.
    static constexpr double CORE_HIT_SHAKE = 0.08;
    static constexpr double PART_HIT_SHAKE = 0.05;
    static constexpr double CORE_HIT_DB = -6.0;
    static constexpr double PART_HIT_DB = -8.0;
    static constexpr int PHASE_BLASTS = 3;
    static constexpr double PHASE_BLAST_RADIUS = 14.0;
    /// Where the score of the boss pops up, relative to its position.
    static constexpr Vector2 SCORE_OFFSET{0.0f, -40.0f};
    /// px: used for the arena's width when no Net service runs.
    static constexpr float FALLBACK_ARENA_WIDTH = 480.0f;

    MachineBoss();
    ~MachineBoss() override;
    static void bind(ClassBuilder<MachineBoss>& b);

    // --- Settings -------------------------------------------------------------------------
    /// Reported with enemy_killed.
    std::string boss_id = "boss";
    /// Translation key of the name on the boss bar.
    std::string display_name = "BOSS";
    bool is_mini = false;
    /// Hit points with one slot.
    int max_health = 240;
    /// Health factor when more than one slot plays.
    double coop_health_multiplier = 1.5;
    int score_value = 20000;
    /// Health ratios that start phases 2, 3, ...
    std::vector<float> phase_thresholds{0.66f, 0.33f};
    /// Core armour factor of phases 1, 2, 3.
    std::vector<float> core_damage_multiplier{0.35f, 0.5f, 1.5f};
    /// Speed factor of phases 1, 2, 3: the idle wait, telegraphs and recoveries are divided by it.
    std::vector<float> phase_speed{1.0f, 1.15f, 1.35f};
    /// px: the arena's right edge relative to the start x.
    double arena_lock_offset = 40.0;
    /// px: y of the arena floor line.
    double ground_y = 224.0;
    /// s invulnerable after a phase change.
    double phase_transition_time = 0.8;
    /// px of the drawing's jitter.
    double hit_shake_px = 1.0;
    double hit_flash_time = 0.05;
    std::shared_ptr<SceneAsset> blast_scene;
    std::shared_ptr<SceneAsset> marker_scene;

    // --- Fight state ----------------------------------------------------------------------
    /// 1, 2, 3: only rises.
    int phase = 1;
    bool is_active = false;
    bool is_dead = false;
    /// Below "Visual", depth first in child order.
    std::vector<Ref<MachineBossPart>> parts;
    /// Where the boss rests between attacks; states and subclasses may move it.
    Vector2 home_position{0.0f, 0.0f};
    /// The arena's right edge.
    double lock_x = 0.0;
    /// Moves "Visual" (and the parts) without moving the boss.
    Vector2 visual_offset{0.0f, 0.0f};
    /// Every random choice of the fight; tests seed it.
    Rng rng;

    // --- Children, found at start (null when the scene lacks them) -----------------------
    Transformable* visual() const { return _visual.get(); }
    HealthComponent* health() const;
    HurtboxComponent* hurtbox() const;
    StateMachine* machine() const;
    HitboxComponent* contact_hitbox() const;

    // --- Operations -----------------------------------------------------------------------
    /// Starts the fight: "Intro"; nothing when already active or dead.
    void activate() override;
    /// Vulnerable, contact hitbox on, "Idle": the intro's end.
    void start_fight();
    /// The core and every part not destroyed.
    void set_vulnerable(bool value);
    bool is_vulnerable() const { return _vulnerable; }
    float speed_factor() const;
    /// The current core armour factor (1 before the first phase is taken).
    double core_multiplier() const { return _core_multiplier; }
    /// Core damage not yet applied.
    double damage_pool() const { return _damage_pool; }
    bool in_transition() const { return _transition.running(); }

    MachineBossPart* get_part(const std::string& part_name) const;
    /// True for the empty name.
    bool is_part_alive(const std::string& part_name) const;
    int alive_part_count() const;

    /// The cached target while still valid, else the nearest living player; null for none.
    Transformable* get_player();
    /// The target's position; the arena centre on the floor without one.
    Vector2 target_position();
    double arena_right() const { return lock_x; }
    double arena_width() const;
    double arena_left() const { return arena_right() - arena_width(); }

    /// One enemy shot; null without the weapon or its projectile scene.
    Node* fire(const WeaponData* weapon, Vector2 origin, Vector2 direction);
    /// A shot that comes down on `target` after about `flight_time` s.
    Node* lob(const WeaponData* weapon, Vector2 origin, Vector2 target, double flight_time);
    void show_marker(Vector2 world_position, double duration, double width = 24.0);
    void blast(Vector2 world_position, double radius, bool harmful = true);
    /// A harmless puff that is no explosion.
    void smoke(Vector2 world_position, double radius);
    /// Jitters the drawing for at least `duration` s.
    void shake_visual(double duration);
    void flash();

    /// A part's share of a hit: the same as apply_core_damage.
    void transfer_damage(double amount, const HitRef& hit);
    /// Feeds the damage pool; whole points go to the health. Ignored unless active and alive.
    void apply_core_damage(double amount, const HitRef& hit);
    /// The phase the health calls for.
    virtual int compute_phase() const;
    /// Runs the phase change when compute_phase is above the present one.
    void check_phase();
    /// boss_defeated, then defeated(); the dead state's end.
    void finish_defeat();

    /// Plays an effect of the boss's world; nothing without sound.
    void play_sfx(const std::string& key, double volume_db = 0.0) const;

    Signal<int> phase_changed;
    Signal<> defeated;

protected:
    void _ready() override;
    void _physics_process(double delta) override;
    /// Runs at the end of every phase change.
    virtual void _on_phase_started(int /*new_phase*/) {}

private:
    // The lists as scenes give them (number arrays).
    Variant _thresholds_value() const;
    void _set_thresholds_value(const Variant& value);
    Variant _core_multiplier_value() const;
    void _set_core_multiplier_value(const Variant& value);
    Variant _phase_speed_value() const;
    void _set_phase_speed_value(const Variant& value);

    void _find_children();
    void _collect_parts(Node* node);
    void _reset_health();
    void _on_core_hurt(const HitRef& hit);
    void _on_health_changed(int current, int maximum);
    void _on_died(const HitRef& hit);
    void _on_part_damaged(MachineBossPart* part, const HitRef& hit);
    void _on_part_destroyed(MachineBossPart* part);
    void _start_phase(int new_phase);
    void _step_visual(double delta);

    Ref<Transformable> _visual;
    Ref<HealthComponent> _health;
    Ref<HurtboxComponent> _hurtbox;
    Ref<StateMachine> _machine;
    Ref<HitboxComponent> _contact;
    Ref<Transformable> _target;
    double _damage_pool = 0.0;
    double _core_multiplier = 1.0;
    bool _vulnerable = true;
    Countdown _transition;
    Countdown _jitter;
    Vector2 _visual_rest{0.0f, 0.0f};
};

}  // namespace tarvik
