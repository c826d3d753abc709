// Player: the soldier of one player slot, a kinematic body whose work is split by duty among
// the parts it holds: its movement (runs, jumps with coyote time, buffering, an air jump and a
// cut, drops through one-way floors), its three stances, its aim and fire over low cover, its
// sprites, its life (armour, invincibility, death, respawn) and its side of an online client's
// prediction. Its PlayerState family moves it; each fixed step runs the knife, the body, the
// gun and the grenade thrower in that order, as their WeaponOwner. The parts' settings are the
// Player's properties by name, as scenes and records set them.
#pragma once

#include <memory>

#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "engine/physics/kinematic_body.h"
#include "game/core/damage.h"
#include "game/core/killable.h"
#include "game/core/player_body.h"
#include "game/core/predicted_body.h"
#include "game/player/player_aim.h"
#include "game/player/player_life.h"
#include "game/player/player_movement.h"
#include "game/player/player_net_sync.h"
#include "game/player/player_sprites.h"
#include "game/player/player_stances.h"
#include "game/weapons/weapon_owner.h"

namespace tarvik {

class GrenadeThrower;
class HealthComponent;
class HurtboxComponent;
class MeleeKnife;
class PlayerInput;
class PredictionComponent;
class StateMachine;
class Transformable;
class WeaponHandler;

class Player : public KinematicBody,
               public PlayerBody,
               public PredictedBody,
               public WeaponOwner,
               public Killable {
    TARVIK_CLASS(Player, KinematicBody)

public:
    using Stance = PlayerStances::Kind;
    using Aim = PlayerAim::Direction;

    static constexpr const char* GROUP = "player";

    Player();
    ~Player() override;
    static void bind(ClassBuilder<Player>& b);

    // --- Children, found at start-up (any may be null when the scene lacks it) ---
    Transformable* visual = nullptr;  ///< "Visual": everything drawn
    HurtboxComponent* hurtbox = nullptr;
    HealthComponent* health = nullptr;
    WeaponHandler* weapon_handler = nullptr;
    StateMachine* machine = nullptr;
    MeleeKnife* knife = nullptr;                ///< the child "Knife"
    GrenadeThrower* grenade_thrower = nullptr;  ///< the child "GrenadeThrower"

    // --- The duties, each with its settings ---
    PlayerMovement movement{*this};
    PlayerStances stances{*this};
    PlayerAim aiming{*this};
    PlayerSprites sprites{*this};
    PlayerLife life{*this};
    PlayerNetSync net_sync{*this};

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
    int armor = 0;
    bool is_invincible = false;

    /// One fixed step of the whole soldier: the knife, the body, the gun, the grenade thrower.
    /// `replay` for a prediction replay step: the same, with every weapon muted.
    void step(double delta, bool replay = false);
    void set_facing(int direction);
    /// Takes `value` when there is headroom for it; false when there is not.
    bool set_stance(Stance value) { return stances.set(value); }
    bool is_crouching() const { return stance != Stance::STANDING; }
    bool is_aiming_up() const { return aiming.is_up(); }
    void respawn(Vector2 at) { life.respawn(at); }

    // --- PlayerBody and Killable ---
    bool is_alive() const override { return life.is_alive(); }
    void kill(Damage::Type type = Damage::Type::FALL) override { life.kill(type); }
    void start_invincibility(double duration) override { life.start_invincibility(duration); }
    bool takes_input() const override { return input_enabled; }
    Vector2 safe_position() const override { return last_safe_position; }
    double respawn_invincibility_time() const override { return life.respawn_invincibility; }
    void count_frame_clamp() override { ++frame_clamps; }
    bool is_predicted() const override;

    // --- PredictedBody: the wire's dictionaries, as PlayerNetState for net_sync ---
    uint32_t net_input_frame() const override;
    Dictionary capture_net_state() const override;
    void write_net_state(ValueWriter& out, bool inputs_guessed) const override;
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
};

}  // namespace tarvik
