// ArenaBoss: the base of the first level's bosses, a positioned node whose behaviour is a state
// machine of named states. It sleeps hidden and unhurtable ("Dormant") until its arena wakes
// it, fights in phases chosen by its remaining health, may carry breakable parts that pass a
// share of their hits on, and at death hands over to "Dead", whose sequence ends by crediting
// the score and announcing the defeat.
//
// Volleys the boss fires belong to the boss: they are stepped by it and die with it, so a boss
// freed mid-volley (defeat, scene change, restart) leaves nothing behind that could touch it.
#pragma once

#include <functional>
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

class ArenaBoss : public Transformable, public Activatable {
    TARVIK_CLASS(ArenaBoss, Transformable)

public:
    static constexpr const char* BOSS_GROUP = "boss";
    static constexpr const char* ENEMY_GROUP = "enemy";
    static constexpr const char* DORMANT_STATE = "Dormant";
    static constexpr const char* INTRO_STATE = "Intro";
    static constexpr const char* DEAD_STATE = "Dead";
    static constexpr const char* HIT_KEY = "hit";
    /// Aim point above a player's feet.
    static constexpr Vector2 PLAYER_AIM_OFFSET{0.0f, -24.0f};

    ArenaBoss();
    ~ArenaBoss() override;
    static void bind(ClassBuilder<ArenaBoss>& b);

    // --- Settings -----------------------------------------------------------------------------
    /// Translation key of the name the boss bar shows.
    std::string display_name = "BOSS";
    bool is_mini = false;
    /// Hit points for one player slot.
    int max_health = 100;
    /// Factor on max_health when more than one slot plays.
    double coop_health_multiplier = 1.5;
    int score_value = 10000;
    /// Health ratios that divide the fight into phases.
    std::vector<double> phase_thresholds{0.5};
    /// Paths (from the boss) of its own hurtboxes, linked to its "HealthComponent".
    std::vector<std::string> core_hurtboxes;
    /// Paths of the hitboxes that hurt a player who touches the boss.
    std::vector<std::string> contact_hitboxes;
    double hit_flash_time = 0.06;
    /// Pooled harmless blast of part breaks and the death sequence; none when null.
    std::shared_ptr<SceneAsset> blast_scene;

    Array phase_thresholds_array() const;
    void set_phase_thresholds_array(Array values);

    // --- State --------------------------------------------------------------------------------
    int phase() const { return _phase; }
    bool is_active() const { return _active; }
    bool is_defeated() const { return _defeated; }
    HealthComponent* health() const;
    StateMachine* machine() const;
    const std::vector<Ref<ArenaBossPart>>& parts() const { return _parts; }
    std::vector<ArenaBossPart*> living_parts() const;
    std::vector<HurtboxComponent*> core_hurtbox_nodes() const;
    int killer_slot() const { return _killer_slot; }
    /// The boss's rolls (attack choice, blast spots); tests may seed it.
    Rng rng;

    // --- Operations ---------------------------------------------------------------------------
    void activate() override;
    /// Core hurtboxes and parts take hits only while `value` and not defeated.
    void set_vulnerable(bool value);
    void set_contact_active(bool value);
    /// max_health, times the co-op multiplier (rounded) when more than one slot plays; never
    /// below 1.
    int scaled_max_health() const;
    /// The cached target while it lives, else the nearest living player; null without one.
    Transformable* get_player();
    /// The target's aim point, or the boss's own position without a living player.
    Vector2 player_target();
    /// A pooled shot of `weapon` for the enemy side; nothing without the weapon or its scene.
    void fire_projectile(const WeaponData* weapon, Vector2 origin, Vector2 direction);
    void spawn_blast(Vector2 world_position);
    /// Keeps the longer of the time left and `duration`; the latest strength wins.
    void tremble(double duration, double strength = 2.0);
    double tremble_time_left() const { return _tremble_left; }
    double tremble_strength() const { return _tremble_strength; }
    void flash();
    void play_anim(const std::string& anim);
    /// 1 plus the thresholds strictly above `ratio`.
    int phase_for_ratio(double ratio) const;
    void set_phase(int new_phase);
    /// Score to the killer's slot, then boss_defeated; the Dead state calls it.
    void finish_defeat();
    /// Unit launch direction from `from` that lands on `target` for a shot of `speed` falling
    /// at `gravity` (screen y down): straight without gravity, straight up for a target
    /// right above, 45 degrees up towards a target out of reach.
    static Vector2 ballistic_direction(Vector2 from, Vector2 target, double speed, double gravity,
                                       bool high = false);

    /// A sequence of `count` shots `interval` s apart, owned and stepped by the boss: the first
    /// shot goes at once (all of them with an interval of 0 or less); `shot(i)` false ends it.
    void start_volley(int count, double interval, std::function<bool(int)> shot);
    int running_volleys() const { return static_cast<int>(_volleys.size()); }

    /// The entry at phase - 1, clamped to the list; 1.0 or 1 for an empty list.
    double by_phase_f(const std::vector<double>& list) const;
    int by_phase_i(const std::vector<int>& list) const;
    /// Shows or hides the drawable at `path` (from the boss) when there is one.
    void show_node(const std::string& path, bool value);

    Signal<int> phase_changed;

protected:
    void _ready() override;
    void _process(double delta) override;
    void _physics_process(double delta) override;

private:
    struct Volley {
        int count = 0;
        int next = 0;
        double interval = 0.0;
        Countdown wait;
        std::function<bool(int)> shot;
    };

    void _on_damaged(const HitRef& hit);
    void _on_died(const HitRef& hit);
    void _collect_parts(Node* node);
    /// Fires the volley's shots that are due now; false once it is over.
    bool _fire_due(Volley& volley);
    void _emit_health();

    Ref<HealthComponent> _health;
    Ref<StateMachine> _machine;
    Ref<Transformable> _visual;
    std::vector<Ref<HurtboxComponent>> _core_hurtboxes;
    std::vector<Ref<HitboxComponent>> _contact_hitboxes;
    std::vector<Ref<ArenaBossPart>> _parts;
    std::vector<Volley> _volleys;
    Ref<Transformable> _target;
    Vector2 _visual_rest{0.0f, 0.0f};
    double _tremble_left = 0.0;
    double _tremble_strength = 0.0;
    int _phase = 1;
    int _killer_slot = -1;
    bool _active = false;
    bool _defeated = false;
};

}  // namespace tarvik
