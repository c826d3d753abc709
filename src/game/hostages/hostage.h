// Hostage: a tied prisoner in a level. A living player's touch or any player-side hit frees it:
// the freeing slot is credited with a freed hostage and points at once; the hostage thanks for
// a moment, hands its reward (a weapon, grenades, points or armour) to that slot's player, runs
// off to the left and is gone. A reward that cannot be handed over becomes grenades. All it
// draws hangs under "Visual", so online clients see it as a puppet.
#pragma once

#include <string>

#include "engine/physics/kinematic_body.h"
#include "engine/physics/physics_fwd.h"
#include "engine/render/render_fwd.h"
#include "game/components/components_fwd.h"
#include "game/core/hit_data.h"
#include "game/core/rounded_wave.h"
#include "game/player/player_fwd.h"

namespace tarvik {

class Hostage : public KinematicBody {
    TARVIK_CLASS(Hostage, KinematicBody)

public:
    enum class Mode { TIED, THANKING, LEAVING };

    static constexpr const char* REWARD_WEAPON = "weapon";
    static constexpr const char* REWARD_GRENADES = "grenades";
    static constexpr const char* REWARD_POINTS = "points";
    static constexpr const char* REWARD_ARMOR = "armor";
    /// px/s: the fastest it falls.
    static constexpr double MAX_FALL_SPEED = 400.0;
    /// The tied twitch: radians per second of the wiggle clock, and its width in pixels.
    static constexpr double WIGGLE_RATE = 9.0;
    static constexpr double WIGGLE_WIDTH = 0.6;
    /// Where the score popups rise from, above the hostage's feet.
    static constexpr float FREE_POINTS_RISE = 20.0f;
    static constexpr float REWARD_POINTS_RISE = 24.0f;

    Hostage();
    ~Hostage() override;
    static void bind(ClassBuilder<Hostage>& b);

    // --- Settings ---
    /// "weapon", "grenades", "points" or "armor"; any other text gives points.
    std::string reward = REWARD_GRENADES;
    std::string reward_weapon_path = "resources/weapons/heavy_machine_gun";
    /// Ammunition with the weapon; negative: the weapon's full ammunition.
    int reward_ammo = -1;
    /// Grenades of a grenade reward and of every fallback.
    int reward_grenades = 5;
    int reward_points = 1000;
    int reward_armor = 3;
    /// Points for freeing, given at once.
    int free_points = 100;
    double thank_time = 0.8;
    /// px/s, to the left.
    double run_speed = 70.0;
    /// px/s², downward.
    double gravity = 900.0;
    double leave_time = 3.0;
    std::string sound_key = "hostage_freed";
    std::string voice_key = "thank_you";

    /// Frees it for `by_slot` (-1: no player, counted for slot 0); nothing unless tied.
    void free_hostage(int by_slot);
    bool is_tied() const { return _mode == Mode::TIED; }
    Mode mode() const { return _mode; }
    int freeing_slot() const { return _freeing_slot; }

protected:
    void _ready() override;
    void _physics_process(double delta) override;

private:
    void _find_children();
    void _on_contact(Node* body);
    void _on_hurt(const HitRef& hit);
    void _animate(const char* animation);
    void _hand_over_reward();
    /// The reward given, as hostage_freed names it; false when it could not be handed over.
    bool _give_weapon(Player* player);
    bool _give_armor(Player* player);
    void _give_points();
    void _give_grenades();

    Transformable* _visual = nullptr;
    Transformable* _tied = nullptr;
    Transformable* _free = nullptr;
    Drawable* _bubble = nullptr;
    AnimatedSprite* _sprite = nullptr;
    OverlapArea* _contact = nullptr;
    HurtboxComponent* _hurtbox = nullptr;

    Mode _mode = Mode::TIED;
    double _timer = 0.0;
    double _wiggle_clock = 0.0;
    RoundedWave _wiggle;
    int _freeing_slot = -1;
};

}  // namespace tarvik
