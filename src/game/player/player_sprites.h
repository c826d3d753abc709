// PlayerSprites: how the soldier shows itself. A legs sprite plays the movement state's
// animation (or an override: a knife swing, the respawn) and a torso sprite the pose of the aim
// angle; firing holds a fire pose for a while, full-body animations hide the torso, and the
// torso lifts a little while running. Nothing here touches the simulation: a replayed step
// leaves the sprites alone.
#pragma once

#include <string>

#include "engine/core/math_types.h"
#include "game/core/ticks.h"

namespace tarvik {

class AnimatedSprite;
class Player;
class Transformable;

class PlayerSprites {
public:
    static constexpr double TORSO_POSE_STEP_DEGREES = 7.5;
    static constexpr const char* TORSO_FORWARD = "aim_0";

    explicit PlayerSprites(Player& body) : _body(body) {}
    PlayerSprites(const PlayerSprites&) = delete;
    PlayerSprites& operator=(const PlayerSprites&) = delete;

    // --- Settings ---
    double fire_pose_time = 0.3;
    double run_torso_lift = 1.0;  ///< px

    // --- Children, found at start-up (null when the scene lacks them) ---
    Transformable* legs = nullptr;           ///< "Visual/Legs"
    AnimatedSprite* legs_sprite = nullptr;   ///< "Visual/Legs/Sprite"
    Transformable* torso = nullptr;          ///< "Visual/Torso"
    AnimatedSprite* torso_sprite = nullptr;  ///< "Visual/Torso/Sprite"

    /// What the states and the aim ask for; the sprites show it at the next update.
    std::string legs_anim = "idle";
    std::string torso_anim = TORSO_FORWARD;

    void find_parts();
    /// The torso pose name of an angle in radians ("aim_0", "aim_u75" .. "aim_d900").
    static std::string torso_pose_of(double radians);

    /// The state's legs animation; any but "idle" and "run" ends an override.
    void play_legs(const std::string& name);
    void play_torso(const std::string& name) { torso_anim = name; }
    /// Plays `name` on the legs from its first frame (an air jump's tuck).
    void play_legs_from_start(const std::string& name);
    /// A shot was fired: the fire pose starts again.
    void start_fire_pose();
    void advance(double delta) { _fire_pose_timer.advance(delta); }
    /// A respawn: no fire pose, and the legs play "respawn" until it ends.
    void show_respawn();
    void update();

    double fire_pose_timer() const { return _fire_pose_timer.seconds_left(); }
    const std::string& legs_override() const { return _legs_override; }

    // --- Listeners, connected by the body ---
    void on_legs_finished();
    /// A knife swing of `swing_slot` at `position`; the body's own swings alternate two
    /// animations.
    void on_melee_performed(int swing_slot, Vector2 position);

private:
    Player& _body;
    std::string _legs_override;
    Countdown _fire_pose_timer;
    bool _fire_restart = false;
    bool _knife_alternate = false;
    float _torso_sprite_y = 0.0f;
};

}  // namespace tarvik
