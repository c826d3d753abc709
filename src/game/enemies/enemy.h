// Enemy: the body of every ordinary enemy kind. It carries the kind's record, a state machine
// with the kind's behaviour states and one death state "Dead", a health component and a hurtbox,
// and gives every kind the same services: the choice of a target among the living players, a
// box-shaped sight test, facing, a blinking warning before attacks, shots through a weapon
// handler or launched directly from the pools, pooled explosions, the reaction to hits, and the
// hand-off at death (score to the killer's slot, the kill report, the switch to "Dead").
// The art faces right; "Visual" is mirrored for facing.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/math_types.h"
#include "engine/core/rng.h"
#include "engine/object/object.h"
#include "engine/physics/kinematic_body.h"
#include "engine/render/render_fwd.h"
#include "engine/resource/resource_fwd.h"
#include "engine/scene/scene_fwd.h"
#include "game/components/components_fwd.h"
#include "game/core/core_fwd.h"
#include "game/core/damage.h"
#include "game/core/hit_data.h"
#include "game/core/killable.h"
#include "game/data/data_fwd.h"
#include "game/enemies/enemies_fwd.h"
#include "game/weapons/weapons_fwd.h"

namespace tarvik {

class Enemy : public KinematicBody, public Killable {
    TARVIK_CLASS(Enemy, KinematicBody)

public:
    static constexpr const char* GROUP = "enemy";
    static constexpr const char* DEAD_STATE = "Dead";
    /// The death message: {"hit": {"type", "direction", "source_position"}, "self_destruct"}.
    static constexpr const char* HIT_KEY = "hit";
    static constexpr const char* SELF_DESTRUCT_KEY = "self_destruct";
    /// The killing hit as the death message carries it; `known` is false without one.
    struct DeathHit {
        bool known = false;
        Damage::Type type = Damage::Type::BULLET;
        Vector2 direction{1.0f, 0.0f};
        Vector2 source_position{0.0f, 0.0f};
    };
    static DeathHit death_hit_of(const Dictionary& msg);
    /// Amount of the made-up hit of kill(): more than any health.
    static constexpr int KILL_AMOUNT = 9999;
    /// px/s: the fastest an enemy falls.
    static constexpr double MAX_FALL_SPEED = 500.0;
    /// px/s², without a record.
    static constexpr double DEFAULT_GRAVITY = 900.0;
    /// Where shots leave from without a muzzle marker, relative to the feet.
    static constexpr Vector2 DEFAULT_MUZZLE_OFFSET{0.0f, -22.0f};
    /// Opacity at the low point of the warning's blink.
    static constexpr float TELEGRAPH_BLINK_LOW = 0.35f;
    /// Both coordinates infinite: what the aim helpers give without a target.
    static constexpr Vector2 NO_TARGET{std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::infinity()};

    Enemy();
    ~Enemy() override;
    static void bind(ClassBuilder<Enemy>& b);

    // --- Settings ---
    /// The kind's record. Scenes name it by path ("resources/enemies/dog"), which is checked
    /// as it loads (EnemyRecords); code may set the record itself.
    std::shared_ptr<EnemyData> data;
    /// -1 or 1; spawners set it by name before the enemy enters the level.
    int start_facing = -1;
    double hit_flash_time = 0.08;
    std::string muzzle_path = "Visual/Muzzle";
    std::string telegraph_path = "Visual/Telegraph";
    /// Half period of the warning's blink; 0 or less: no blink.
    double telegraph_blink_interval = 0.08;
    /// Widens the sight box to at least this half-width; spawners set it by name.
    double awareness_range = 0.0;
    /// Aim point relative to a player's feet: a standing player's torso.
    Vector2 player_aim_offset{0.0f, -24.0f};
    /// The mini tank may crush this enemy.
    bool crushable = false;
    /// Scales the knockback of hits; 0 or less: never shoved.
    double knockback_scale = 0.0;
    /// Seconds between target choices.
    double retarget_interval = 0.5;

    // --- Children, found at start (any may be null when the scene lacks it) ---
    Transformable* visual = nullptr;
    HealthComponent* health = nullptr;
    HurtboxComponent* hurtbox = nullptr;
    StateMachine* machine = nullptr;
    WeaponHandler* weapon_handler = nullptr;
    Transformable* muzzle = nullptr;
    Transformable* telegraph = nullptr;

    int facing = -1;
    /// The patrol centre; the dog moves it to where it stopped.
    Vector2 spawn_position{0.0f, 0.0f};
    bool is_dead = false;
    /// False after a self-destruction: such a death pays nothing.
    bool award_score = true;
    /// The behaviours' rolls (panic, throw); seeded per enemy.
    Rng rng;

    std::string data_path() const;
    void set_data_path(const std::string& path);

    bool is_alive() const { return !is_dead; }
    /// 0 and the present facing are ignored; Visual's horizontal scale follows.
    void set_facing(int direction);
    /// Adds the record's gravity (900 without one) to the vertical speed, up to MAX_FALL_SPEED.
    void apply_gravity(double delta);

    /// The target, chosen again every retarget_interval or once it stops being valid.
    Transformable* get_player();
    /// The player still exists, is in the group "player" and lives.
    static bool is_valid_target(const Transformable* player);
    /// The target's position plus player_aim_offset; NO_TARGET without one.
    Vector2 player_target();
    /// The target's position minus the enemy's; NO_TARGET without one.
    Vector2 to_player();
    /// The target lies inside the sight box (no line of sight: walls do not hide it).
    bool can_see_player();
    bool player_in_attack_range();
    /// Faces the target (left when it stands exactly above); nothing without one.
    void face_player();

    void show_telegraph(bool value);
    Vector2 muzzle_position() const;
    /// Fires the handler's weapon along `direction`, or straight ahead for (0, 0); false
    /// without a handler or while the weapon cools down.
    bool shoot(Vector2 direction = {0.0f, 0.0f});
    /// A pooled shot of `weapon` launched for the enemy side without the handler's rate,
    /// flash or signals, with the weapon's fire sound. Null without a weapon or its scene.
    Node* launch_projectile(const WeaponData* weapon, Vector2 origin, Vector2 direction);
    /// The same for callers that are no enemy (the world of `context`).
    static Node* launch_projectile(const Node* context, const WeaponData* weapon, Vector2 origin,
                                   Vector2 direction);

    /// Kills at once whatever the health, with a made-up hit of `type` credited to
    /// `owner_slot`; nothing when already dead.
    void kill(Damage::Type type, int owner_slot);
    /// kill credited to nobody (a pit, deep water).
    void kill(Damage::Type type = Damage::Type::FALL) override { kill(type, -1); }
    /// Kills without score and marks the death as a self-destruction.
    void self_destruct(Damage::Type type = Damage::Type::EXPLOSION);
    /// The white hit flash on Visual.
    void flash();

protected:
    void _ready() override;

private:
    void _find_children();
    void _on_damaged(const HitRef& hit);
    void _on_died(const HitRef& hit);
    void _shove(const HitData& hit);
    int64_t _tick() const;
    void _stop_blink();
    void _play_sfx(const std::string& key) const;

    Ref<Transformable> _target;
    int64_t _retarget_tick = 0;
    bool _self_destructed = false;
    Ref<Tween> _blink;
};

}  // namespace tarvik
