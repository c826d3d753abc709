// WeaponHandler: turns the held weapon record into shots for its owner (a player, an enemy,
// the tank). It paces fire, counts ammunition and falls back to the default weapon, spawns each
// shot's pellets from the pools as a seeded fan that every peer reproduces, and gives the shot's
// feedback (flash, casing, sound, signals and, on a player's handler, the global events).
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/math_types.h"
#include "engine/core/rng.h"
#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "engine/resource/resource_fwd.h"
#include "engine/scene/node.h"
#include "engine/signal/signal.h"
#include "game/core/damage.h"
#include "game/core/ticks.h"
#include "game/core/weapon_net_state.h"
#include "game/data/data_fwd.h"
#include "game/weapons/shot_def.h"

namespace tarvik {

class WeaponHandler : public Node {
    TARVIK_CLASS(WeaponHandler, Node)

public:
    using ShotRelay =
        std::function<void(WeaponHandler&, WeaponData*, Vector2, Vector2, int64_t, double)>;
    static constexpr double NO_PASS_X = std::numeric_limits<double>::quiet_NaN();

    WeaponHandler();
    ~WeaponHandler() override;
    static void bind(ClassBuilder<WeaponHandler>& b);

    // Settings.
    std::shared_ptr<WeaponData> default_weapon;
    Damage::Team team = Damage::Team::PLAYER;
    bool emit_global_events = false;
    int prewarm_projectiles = 12;
    int prewarm_effects = 6;

    // State the owner drives.
    int owner_slot = -1;
    /// One-shot order for the next attempt; taken (and cleared) by every try_fire.
    double pass_world_until_x = NO_PASS_X;
    /// Set for a prediction replay step: shots are counted but not spawned, shown or signalled.
    bool muted = false;
    /// Set by an owner that calls advance() in its own step (the soldier, right after its
    /// shot); the handler's own per-step hook then stays idle.
    bool stepped_by_owner = false;

    /// Called after each unmuted shot taken online on the authority (the room server's writer).
    static ShotRelay shot_relay;

    void equip(std::shared_ptr<WeaponData> new_weapon, int ammo_amount = -1);
    void pick_up(std::shared_ptr<WeaponData> new_weapon, int ammo_amount = -1);
    void reset_to_default();
    /// One shot attempt; true when a shot was taken, muted or not.
    bool try_fire(Vector2 origin, Vector2 direction, bool just_pressed = false);
    /// Whether try_fire(…, just_pressed) now would spawn a shot and so read pass_world_until_x:
    /// an owner whose pass costs world probes works it out only then.
    bool would_spawn_shot(bool just_pressed) const { return !muted && _can_fire(just_pressed); }
    void suppress_fire(double duration);
    bool is_ready() const;
    /// The timers' step: from the handler's own hook, or from an owner that steps it.
    void advance(double delta);

    /// Spawns and launches one shot's pellets; clients call it to replay relayed shots.
    static void spawn_shot(const ShotDef& shot);
    static uint64_t shot_seed(int slot, int64_t shot_index);

    WeaponNetState capture_net_state() const;
    /// A peer's state; its weapon path loads only a packaged weapon record.
    void apply_net_state(const WeaponNetState& state);

    const std::shared_ptr<WeaponData>& weapon() const { return _weapon; }
    int ammo() const { return _ammo; }
    /// Only listeners of ammo_changed (the bench's cheat) write it.
    void set_ammo(int ammo) { _ammo = ammo; }
    double cooldown() const { return _cooldown.seconds_left(); }
    double since_last_shot() const { return _since_last_shot.seconds(); }
    double suppressed() const { return _suppressed.seconds_left(); }
    int64_t shot_index() const { return _shot_index; }

    Signal<WeaponData*, Vector2, Vector2> fired;  ///< weapon, origin, direction as asked
    Signal<WeaponData*> weapon_changed;
    Signal<int> ammo_changed;
    Signal<WeaponData*> weapon_emptied;

protected:
    void _ready() override;
    void _physics_process(double delta) override;

private:
    /// Global events go out only from an unmuted player's handler on the authority.
    bool _emits_global() const;
    /// A shot may be taken now (weapon, no suppression, the cooldown or a tap allows it).
    bool _can_fire(bool just_pressed) const;
    void _spend_ammo();
    void _emit_ammo_changed();
    void _feedback(Vector2 origin, Vector2 direction);
    void _prewarm(const WeaponData& w) const;
    void _prewarm_scene(const std::shared_ptr<SceneAsset>& scene, int count) const;

    static Rng _rng;

    std::shared_ptr<WeaponData> _weapon;
    int _ammo = -1;
    // Counted in steps, so held fire keeps the record's rate on every peer.
    Countdown _cooldown;
    Stopwatch _since_last_shot{WeaponNetState::NEVER_FIRED};
    Countdown _suppressed;
    int64_t _shot_index = 0;
};

}  // namespace tarvik
