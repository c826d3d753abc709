// MiniTank: the drivable vehicle. A living player boards it by landing on it or by pressing
// vehicle-exit while touching it; the soldier then rides hidden in its seat while the tank
// drives, jumps, drops through one-way floors, turns its cannon (with a stop at level), fires
// its cannon and lob weapons and crushes infantry. It has its own health; destroyed, it throws
// its driver out, blinks faster and faster and explodes. Its parts live in mini_tank.cpp
// (start-up, step, health, destruction), mini_tank_driving.cpp (drive, jump, cannon, fire,
// camera clamp) and mini_tank_boarding.cpp (boarding, seating, leaving, crushing, the relayed
// vehicle signals of an online client).
#pragma once

#include <memory>
#include <string>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/physics/kinematic_body.h"
#include "engine/physics/physics_fwd.h"
#include "engine/render/render_fwd.h"
#include "engine/scene/scene_fwd.h"
#include "engine/signal/signal.h"
#include "game/components/components_fwd.h"
#include "game/core/core_fwd.h"
#include "game/core/damage.h"
#include "game/core/hit_data.h"
#include "game/core/killable.h"
#include "game/core/predicted_body.h"
#include "game/core/tank_net_state.h"
#include "game/core/ticks.h"
#include "game/data/data_fwd.h"
#include "game/player/player_fwd.h"
#include "game/weapons/weapons_fwd.h"

namespace tarvik {

class VehicleData;

class MiniTank : public KinematicBody, public PredictedBody, public Killable {
    TARVIK_CLASS(MiniTank, KinematicBody)

public:
    static constexpr const char* GROUP = "vehicle";
    static constexpr const char* EMPTY = "Empty";
    static constexpr const char* DRIVING = "Driving";
    static constexpr const char* DESTROYED = "Destroyed";
    /// Below this size the drive and aim axes count as released.
    static constexpr double AXIS_DEAD_ZONE = 0.01;
    /// px/s: the recoiled barrel slides back to rest at this speed.
    static constexpr double RECOIL_RETURN_SPEED = 30.0;
    /// px/s: above this horizontal speed a driven tank on the floor shows "move".
    static constexpr double MOVE_ANIM_SPEED = 5.0;
    /// px below the tank in which world ground (not a one-way floor) forbids a drop.
    static constexpr float WORLD_GROUND_PROBE = 2.0f;
    /// The wreck's blast goes off this far above the tank's origin (its tracks' bottom).
    static constexpr float BLAST_HEIGHT = 28.0f;

    MiniTank();
    ~MiniTank() override;
    static void bind(ClassBuilder<MiniTank>& b);

    // --- Settings ---
    /// Every tunable; a tank scene must carry one (without it nobody boards, nothing is
    /// crushed and the record's defaults drive the rest).
    std::shared_ptr<VehicleData> data;
    /// 1 or -1; set before the tank enters the scene.
    int start_facing = 1;
    double hit_flash_time = 0.06;
    bool show_world_health_bar = true;

    // --- Children, found at start-up (null when the scene lacks them) ---
    Transformable* visual = nullptr;
    AnimatedSprite* sprite = nullptr;
    Transformable* cannon = nullptr;
    Transformable* muzzle = nullptr;
    Transformable* seat = nullptr;
    OverlapArea* boarding_area = nullptr;
    OverlapArea* crush_area = nullptr;
    HurtboxComponent* hurtbox = nullptr;
    HealthComponent* health = nullptr;
    WeaponHandler* cannon_handler = nullptr;
    WeaponHandler* lob_handler = nullptr;
    StateMachine* machine = nullptr;
    Transformable* health_bar = nullptr;
    ColorRect* bar_fill = nullptr;

    // --- State ---
    int facing = 1;
    /// Radians; negative raises the barrel.
    double cannon_angle = 0.0;
    bool is_destroyed = false;
    Countdown board_cooldown_timer;
    /// Kept after the driver leaves: credit for crushes and the wreck's blast.
    int last_driver_slot = -1;
    /// True during a prediction replay step.
    bool replaying = false;
    /// The client-side prediction component while the local player drives; else null.
    Ref<PredictionComponent> prediction;
    // Counted in steps, like the soldier's, so every peer ends them on the same one.
    Countdown coyote_timer;
    Countdown jump_buffer_timer;
    Countdown drop_timer;
    bool jump_cut_done = true;
    /// The barrel stopped at level and waits for the aim axis to be released.
    bool aim_detent = false;

    Player* driver() const;
    bool destroyed() const { return is_destroyed; }
    /// The record, or the record type's defaults for a tank that lacks one.
    const VehicleData& settings() const;

    // --- Start-up, step, health, destruction (mini_tank.cpp) ---
    /// One fixed step; `replay` for a prediction replay (silent, no spawns, no recoil return).
    void step(double delta, bool replay = false);
    /// 0 and the current facing are ignored.
    void set_facing(int direction);
    void play_anim(const std::string& name);
    const std::string& current_anim() const { return _current_anim; }
    bool is_alive() const { return !is_destroyed; }
    /// Destroys the tank at once (kill zones), whatever its health or hurtbox say.
    void kill(Damage::Type type = Damage::Type::FALL) override;
    /// The member of the group "vehicle" driven by `player`; null for none.
    static MiniTank* driven_by(const SceneGraph& tree, const Player* player);
    Vector2 cannon_rest_position() const { return _cannon_rest; }
    double bar_full_width() const { return _bar_full_width; }

    // --- Driving (mini_tank_driving.cpp) ---
    void apply_gravity(double delta);
    void apply_friction(double delta);
    void drive(double axis, double delta);
    void buffer_jump();
    /// Jumps, or drops through a one-way floor when `down_held`; true only for a jump.
    bool try_start_jump(bool down_held);
    void update_jump_cut(bool jump_held);
    void drop_through();
    /// Coyote time after a slide move, then the camera clamp.
    void post_move();
    void aim_cannon(double axis, double delta);
    Vector2 cannon_direction() const;
    Vector2 lob_direction() const;
    void fire_cannon(bool just_pressed);
    void fire_lob(bool just_pressed);

    // --- Prediction while the local player drives, on an online client (mini_tank_net.cpp) ---
    uint32_t net_input_frame() const override;
    TankNetState capture_state() const;
    /// Position within the tolerance, the same state name and the same shot indices of both
    /// guns; velocity, facing, the barrel, timers and the mask are not compared.
    bool state_matches(const TankNetState& predicted, const TankNetState& authoritative,
                       double tolerance) const;
    /// Everything but the state name, which reaches a client through the relayed signals.
    void apply_state(const TankNetState& state);
    // The same on the dictionaries of the wire.
    Dictionary capture_net_state() const override;
    void write_net_state(ValueWriter& out, bool inputs_guessed) const override;
    bool net_state_matches(const Dictionary& predicted, const Dictionary& authoritative,
                           double tolerance) override;
    void apply_net_state(const Dictionary& state) override;
    void replay_step(PlayerInput& replay_input, double delta) override;

    // --- Boarding and leaving (mini_tank_boarding.cpp) ---
    bool can_board(const Player* player) const;
    void board(Player* player);
    /// The boarding check of an empty tank (authority only).
    void check_boarding();
    void exit_vehicle();
    void release_driver(Vector2 launch_velocity, double invincibility);
    void sync_driver();
    void crush();
    /// The driver's input, or a silent one while nobody (or nothing) drives.
    PlayerInput& driver_input() const;

protected:
    void _ready() override;
    void _physics_process(double delta) override;

private:
    // mini_tank.cpp
    void _play(const char* key) const;
    void _find_children();
    void _on_health_changed(int current, int maximum);
    void _on_damaged(const HitRef& hit);
    void _on_died(const HitRef& hit);
    void _draw_health_bar(int current, int maximum);

    // mini_tank_driving.cpp
    void _clamp_to_camera();
    void _on_fired(WeaponData* weapon, Vector2 origin, Vector2 direction);

    // mini_tank_boarding.cpp
    void _seat(Player* player);
    void _detach();
    void _on_driver_died(const HitRef& hit);
    void _on_relayed_entered(int slot, Node* vehicle);
    void _on_relayed_exited(int slot, Node* vehicle);
    void _start_prediction();
    void _stop_prediction();

    Ref<Player> _driver;
    Ref<HealthComponent> _driver_health;
    ConnectionId _driver_died_connection = 0;
    Vector2 _cannon_rest;
    double _bar_full_width = 0.0;
    std::string _current_anim;
    bool _died = false;
    /// The process mode the client's puppeting gave the tank, back once its driver leaves.
    ProcessMode _puppet_mode = ProcessMode::INHERIT;
};

}  // namespace tarvik
