// PlayerLife: how the soldier takes harm and comes back. Armour is spent before health, each
// point with a flash and a short invincibility, and shows as a shield; invincibility blinks the
// body; death launches it (or hides it after a fall) and, on the authority, costs a life, after
// which it respawns, invincible for a while and optionally with a screen bomb, or its slot is
// out until a continue. The armour and the invincibility flag are the Player's `armor` and
// `is_invincible`, which other systems read.
#pragma once

#include <memory>

#include "engine/core/math_types.h"
#include "game/core/damage.h"
#include "game/core/hit_data.h"
#include "game/core/ticks.h"

namespace tarvik {

class ArmorShield;
class Player;
class Pools;
class SceneAsset;

class PlayerLife {
public:
    explicit PlayerLife(Player& body) : _body(body) {}
    PlayerLife(const PlayerLife&) = delete;
    PlayerLife& operator=(const PlayerLife&) = delete;

    // --- Settings ---
    double respawn_delay = 1.2;
    double respawn_invincibility = 2.0;
    double blink_interval = 0.07;
    std::shared_ptr<SceneAsset> screen_bomb_scene;
    int screen_bomb_damage = 20;
    int max_armor = 3;
    double armor_hit_invincibility = 1.0;

    ArmorShield* shield = nullptr;  ///< "Visual/Shield", null when the scene lacks it

    void find_parts();

    bool is_alive() const;
    /// At once, with a made-up hit of `type` credited to nobody; nothing when already dead.
    void kill(Damage::Type type);
    void respawn(Vector2 at);

    void start_invincibility(double duration);
    void update_invincibility(double delta);
    double invincible_timer() const { return _invincible_timer.seconds_left(); }
    /// A peer's invincibility as it stands: `seconds_left` above 0 keeps the body invincible
    /// that long; the hurtbox and the body's visibility follow `dead`.
    void restore_invincibility(double seconds_left, bool dead);

    /// Adds up to `max_armor`; false when the armour was full already.
    bool add_armor(int amount);
    /// Sets the armour, announcing it on the authority unless a replay runs.
    void set_armor(int value);
    void refresh_shield();

    /// The Dead state's entry: the body goes limp, is launched by `launch` (px/s, x mirrored
    /// by the facing; ignored for a fall) and, on the authority, loses a life. True while the
    /// slot has lives left (always true off the authority).
    bool begin_death(Damage::Type type, Vector2 launch);
    /// What the Dead state asks when its wait ends: respawn, or the end of the slot's run.
    void finish_death(bool fell, bool has_lives);

    // --- Listeners, connected by the body ---
    void on_hurt(const HitRef& hit);
    void on_died(const HitRef& hit);
    void on_continue_used(int continue_slot);

private:
    void _screen_bomb();
    /// The camera frame's centre, or the body's position in a level without one.
    Vector2 _screen_bomb_centre() const;
    /// Removes every enemy shot in flight without its impact.
    static void _clear_enemy_fire(Pools& pools);

    Player& _body;
    Countdown _invincible_timer;
};

}  // namespace tarvik
