// Player: the soldier of one player slot. A kinematic body that runs, jumps (coyote time,
// buffering, an air jump, a jump cut), drops through one-way floors and takes three stances,
// moved by its PlayerState family; it aims in steps, steps its knife, its gun (the weapon
// handler, over low cover) and its grenade thrower in that order as their WeaponOwner,
// shows itself through a legs and a torso sprite, spends armour before health,
// blinks while invincible, dies and respawns. Its parts live in player.cpp (body and
// movement), player_aim.cpp (aim, fire, sprites) and player_life.cpp (armour, death,
// respawn).
#pragma once

#include <array>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "engine/physics/kinematic_body.h"
#include "game/core/damage.h"
#include "game/core/hit_data.h"
#include "game/core/killable.h"
#include "game/core/player_body.h"
#include "game/core/player_net_state.h"
#include "game/core/predicted_body.h"
#include "game/core/ticks.h"
#include "game/weapons/weapon_owner.h"

namespace tarvik {

class AnimatedSprite;
class ArmorShield;
class Collider;
class GrenadeThrower;
class HealthComponent;
class HurtboxComponent;
class MeleeKnife;
class PlayerInput;
class Pools;
class PredictionComponent;
class SceneAsset;
class StateMachine;
class Transformable;
class WeaponData;
class WeaponHandler;

class Player : public KinematicBody,
               public PlayerBody,
               public PredictedBody,
               public WeaponOwner,
               public Killable {
    TARVIK_CLASS(Player, KinematicBody)

public:
    enum class Stance { STANDING = 0, CROUCHING = 1, PRONE = 2 };
    enum class Aim { FORWARD, UP, DOWN, UP_FORWARD, DOWN_FORWARD };

    static constexpr const char* GROUP = "player";
    static constexpr double TORSO_POSE_STEP_DEGREES = 7.5;
    static constexpr const char* TORSO_FORWARD = "aim_0";

    Player();
    ~Player() override;
    static void bind(ClassBuilder<Player>& b);

    // --- Settings: Movement ---
    double run_speed = 125.0;
    double crouch_speed = 52.0;
    double ground_acceleration = 1265.0;
    double ground_friction = 1610.0;
    double air_acceleration = 920.0;
    // --- Settings: Jump ---
    double jump_velocity = -362.0;
    double gravity = 1125.0;
    double fall_gravity_multiplier = 1.3;
    double jump_cut_multiplier = 0.45;
    double max_fall_speed = 525.0;
    double coyote_time = 0.1;
    double jump_buffer_time = 0.12;
    double drop_through_time = 0.25;
    int max_air_jumps = 1;
    double air_jump_velocity = -300.0;
    // --- Settings: Life ---
    double respawn_delay = 1.2;
    double respawn_invincibility = 2.0;
    double blink_interval = 0.07;
    double safe_ground_margin = 14.0;
    std::shared_ptr<SceneAsset> screen_bomb_scene;
    int screen_bomb_damage = 20;
    // --- Settings: Armor ---
    int max_armor = 3;
    double armor_hit_invincibility = 1.0;
    // --- Settings: Visual ---
    Vector2 torso_offset_standing{0.0f, -24.0f};
    Vector2 torso_offset_crouching{0.0f, -15.0f};
    Vector2 torso_offset_prone{7.0f, 3.0f};
    double gun_recoil_return_speed = 40.0;
    double fire_pose_time = 0.3;
    double run_torso_lift = 1.0;
    double air_aim_turn_multiplier = 3.0;
    // --- Settings: Low cover ---
    double low_cover_reach = 6.0;
    double low_cover_scan_distance = 480.0;
    double low_cover_max_width = 80.0;

    // --- Children, found at start-up (any may be null when the scene lacks it) ---
    Transformable* visual = nullptr;
    Transformable* legs = nullptr;
    AnimatedSprite* legs_sprite = nullptr;
    Transformable* torso = nullptr;
    AnimatedSprite* torso_sprite = nullptr;
    Transformable* gun_pivot = nullptr;
    Transformable* muzzle = nullptr;
    ArmorShield* shield = nullptr;
    HurtboxComponent* hurtbox = nullptr;
    HealthComponent* health = nullptr;
    WeaponHandler* weapon_handler = nullptr;
    StateMachine* machine = nullptr;
    MeleeKnife* knife = nullptr;                ///< the child "Knife"
    GrenadeThrower* grenade_thrower = nullptr;  ///< the child "GrenadeThrower"

    // --- Run-time state read by other systems ---
    int slot = 0;  ///< set by the level before the node enters the scene
    /// The only input source of the body, its states, knife, grenade thrower and driven tank.
    std::shared_ptr<PlayerInput> input;
    int facing = 1;
    Stance stance = Stance::STANDING;
    bool input_enabled = true;
    Vector2 last_safe_position;
    /// Times the camera frame moved this body back inside it.
    int frame_clamps = 0;
    /// Set inside a replay step and while a server state is applied: nothing outside the
    /// simulation (sound, smoke, sprites, events) happens.
    bool replaying = false;
    /// The client's prediction of this body, on an online client's own soldier only.
    Ref<PredictionComponent> prediction;
    Aim aim = Aim::FORWARD;
    std::string legs_anim = "idle";
    std::string torso_anim = TORSO_FORWARD;
    int armor = 0;
    bool is_invincible = false;

    // --- Body and movement (player.cpp) ---
    /// One fixed step of the whole soldier: the knife, the body, the gun, the grenade thrower.
    /// `replay` for a prediction replay step: the same, with every weapon muted.
    void step(double delta, bool replay = false);
    double get_move_axis() const;
    bool is_jump_held() const;
    bool is_crouching() const { return stance != Stance::STANDING; }
    bool wants_low_stance() const;
    bool wants_ground_down_aim() const;
    void apply_gravity(double delta);
    void move_horizontally(double speed, double delta, double acceleration);
    void set_facing(int direction);
    bool try_start_jump();
    bool try_air_jump();
    void drop_through();
    bool set_stance(Stance value);
    bool can_take_stance(Stance value);
    /// True when WORLD ground (not a one-way floor) lies within 2 px below the body.
    bool has_world_ground();
    /// Both probes `safe_ground_margin` to each side find WORLD ground within 2 px.
    bool is_on_safe_ground();
    /// Makes `value` current at once (body shape now, hurt shape at the end of the frame).
    void apply_stance(Stance value);
    /// The current stance's body rectangle size; zero when the scene lacks it.
    Vector2 body_size(Stance value) const;

    // --- Aim, fire and sprites (player_aim.cpp) ---
    static double aim_angle_of(Aim value);
    /// The torso pose name of an angle in radians ("aim_0", "aim_u75" .. "aim_d900").
    static std::string torso_pose_of(double radians);
    /// `value` snapped to the nearest multiple of `step` (half-way goes up); `value` at step 0.
    static double snap_angle(double value, double step);
    Vector2 get_aim_direction() const;
    bool is_aiming_up() const { return aim == Aim::UP || aim == Aim::UP_FORWARD; }
    void play_legs(const std::string& name);
    void play_torso(const std::string& name);
    /// The x up to which a shot along `direction` may fly through WORLD (low cover); NaN if not.
    double low_cover_far_edge(Vector2 direction);
    void update_aim(double delta);
    void handle_fire();
    void update_sprites();
    double aim_raw_angle() const { return _aim_raw_angle; }
    double aim_angle() const { return _aim_angle; }
    double fire_pose_timer() const { return _fire_pose_timer.seconds_left(); }
    const std::string& legs_override() const { return _legs_override; }

    // --- Armour, death and respawn (player_life.cpp) ---
    bool is_alive() const override;
    void kill(Damage::Type type = Damage::Type::FALL) override;
    void respawn(Vector2 at);
    void start_invincibility(double duration) override;
    bool takes_input() const override { return input_enabled; }
    Vector2 safe_position() const override { return last_safe_position; }
    double respawn_invincibility_time() const override { return respawn_invincibility; }
    void count_frame_clamp() override { ++frame_clamps; }
    bool add_armor(int amount);
    void set_armor(int value);
    void refresh_shield();
    void update_invincibility(double delta);
    /// What the Dead state asks when its wait ends: respawn, or the end of the slot's run.
    void finish_death(bool fell, bool has_lives);
    /// The Dead state's entry: the body goes limp, is launched by `launch` (px/s, x mirrored by
    /// the facing; ignored for a fall) and, on the authority, loses a life. True while the
    /// slot has lives left (always true off the authority).
    bool begin_death(Damage::Type type, Vector2 launch);
    double invincible_timer() const { return _invincible_timer.seconds_left(); }

    // --- Prediction on an online client (player_net.cpp) ---
    bool is_predicted() const override;
    uint32_t net_input_frame() const override;
    PlayerNetState capture_state() const;
    bool state_matches(const PlayerNetState& predicted, const PlayerNetState& authoritative,
                       double tolerance);
    bool state_overridden(const PlayerNetState& predicted,
                          const PlayerNetState& authoritative) const;
    void apply_state(const PlayerNetState& state);
    // The same on the dictionaries of the wire.
    Dictionary capture_net_state() const override;
    bool net_state_matches(const Dictionary& predicted, const Dictionary& authoritative,
                           double tolerance) override;
    void apply_net_state(const Dictionary& state) override;
    void replay_step(PlayerInput& replay_input, double delta) override;
    void net_acknowledged(const std::vector<PredictionEntry>& pending) override;
    bool net_state_overridden(const Dictionary& predicted,
                              const Dictionary& authoritative) override;

    // --- WeaponOwner ---
    int weapon_slot() const override { return slot; }
    int weapon_facing() const override { return facing; }
    bool is_low() const override { return is_crouching(); }
    bool aims_up() const override { return is_aiming_up(); }
    Vector2 weapon_origin() const override { return global_position(); }
    Vector2 carried_velocity() const override { return velocity(); }
    bool can_attack() const override { return input_enabled && is_alive(); }
    const PlayerInput* weapon_input() const override { return input.get(); }
    WeaponHandler* gun() const override { return weapon_handler; }

protected:
    void _ready() override;
    void _physics_process(double delta) override;

private:
    // player.cpp
    void _find_children();
    void _tick_timers(double delta);
    void _play_jump_sound(const char* key);
    bool _world_hit_below(Vector2 offset, double distance);
    bool _is_down_held() const;
    void _apply_hurt_shapes();

    // player_aim.cpp
    void _on_fired(WeaponData* weapon, Vector2 origin, Vector2 direction);
    void _on_melee_performed(int slot, Vector2 position);
    void _on_legs_finished();
    void _return_gun(double delta);

    // player_net.cpp
    void _start_prediction();

    // player_life.cpp
    void _on_hurt(const HitRef& hit);
    void _on_died(const HitRef& hit);
    void _on_continue_used(int slot);
    void _screen_bomb();
    /// The camera frame's centre, or the body's position in a level without one.
    Vector2 _screen_bomb_centre() const;
    /// Removes every enemy shot in flight without its impact.
    static void _clear_enemy_fire(Pools& pools);

    std::array<Collider*, 3> _body_shapes{};
    std::array<Collider*, 3> _hurt_shapes{};

    // Movement timers, in steps so that every peer ends them on the same one.
    Countdown _coyote_timer;
    Countdown _jump_buffer_timer;
    Countdown _drop_timer;
    int _air_jumps_left = 1;

    // Aim and sprites.
    double _aim_raw_angle = 0.0;
    double _aim_angle = 0.0;
    std::string _legs_override;
    Countdown _fire_pose_timer;
    bool _fire_restart = false;
    bool _knife_alternate = false;
    float _torso_sprite_y = 0.0f;
    Vector2 _gun_rest_position;

    // Life.
    Countdown _invincible_timer;

    // Prediction: the server's camera-frame push count at the last acknowledgement.
    int _acked_frame_clamps = 0;
    bool _clamped_since_ack = false;

public:
    // Read by the states and tests.
    double coyote_timer() const { return _coyote_timer.seconds_left(); }
    double jump_buffer_timer() const { return _jump_buffer_timer.seconds_left(); }
    double drop_timer() const { return _drop_timer.seconds_left(); }
    int air_jumps_left() const { return _air_jumps_left; }
};

}  // namespace tarvik
