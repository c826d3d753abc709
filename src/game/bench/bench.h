// Bench: the one-screen test level. Before the level's own start it fits the screen (its width,
// the spawn point, the camera's limits and two walls just outside the edges); then it lives as
// an ordinary level with one soldier and offers what a panel or shortcuts drive: spawning any
// enemy, boss, hostage, armour or tank on either side (bounded by a cap of live spawns), the
// soldier's weapon, the backdrop and the cheats. Leaving it puts the time scale back to 1.
// Its parts live in bench.cpp (start, frame, cheats) and bench_spawning.cpp (spawns, bosses,
// freezing, clearing).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/object.h"
#include "engine/render/render_fwd.h"
#include "engine/signal/signal.h"
#include "engine/ui/ui_fwd.h"
#include "game/core/ticks.h"
#include "game/data/data_fwd.h"
#include "game/level/level.h"
#include "game/player/player_fwd.h"
#include "game/vehicles/vehicles_fwd.h"

namespace tarvik {

class BenchDecor;

class Bench : public Level {
    TARVIK_CLASS(Bench, Level)

public:
    static constexpr int SIDE_LEFT = -1;
    static constexpr int SIDE_RIGHT = 1;
    static constexpr float GROUND_Y = 224.0f;
    static constexpr const char* REFUSED_TEXT = "BENCH_SPAWN_LIMIT";

    Bench();
    ~Bench() override;
    static void bind(ClassBuilder<Bench>& b);

    // --- Settings -----------------------------------------------------------------------------
    double spawn_margin = 40.0;
    int group_size = 3;
    double group_spacing = 28.0;
    std::map<std::string, double> flyer_heights = {{"drone", 110.0}, {"helicopter", 70.0}};
    double enemy_awareness_range = 600.0;
    double boss_activation_delay = 0.6;
    double slow_motion_scale = 0.25;
    int bench_lives = 99;
    std::string start_decor = "test";
    /// Most live spawned actors under "Entities"; a spawn past it is refused.
    int max_spawns = 24;
    /// How long the refusal line stays on screen.
    double notice_seconds = 2.5;

    // --- Cheat state --------------------------------------------------------------------------
    bool invincible = true;
    bool infinite_ammo = true;
    bool slow_motion = false;
    bool ai_frozen = false;
    bool show_hitboxes = false;
    bool props_enabled = true;
    std::shared_ptr<WeaponData> weapon;
    double width = 480.0;
    std::string decor_id;

    /// Emitted by every setter; the panel refreshes its toggles on it.
    Signal<> settings_changed;

    Player* get_player_node() const;
    void equip_weapon(const std::shared_ptr<WeaponData>& data);
    void refill_grenades();
    float spawn_x(int side, int index = 0) const;

    std::vector<Node*> spawn_enemy(const std::string& id, int side, int count = 1);
    std::vector<Node*> spawn_hostage(int side, int count = 1);
    Node* spawn_armor(int side);
    MiniTank* spawn_tank(int side);
    void board_tank();
    Node* spawn_boss(const std::string& id);

    void set_decor(const std::string& id);
    void set_props_enabled(bool value);
    void set_invincible(bool value);
    void set_slow_motion(bool value);
    void set_ai_frozen(bool value);
    void set_show_hitboxes(bool value);
    void set_infinite_ammo(bool value);

    void reset();
    void clear_spawns();

    /// Live spawned actors: the children of "Entities" not on their way out.
    int live_spawns() const;
    /// The last refusal shown, "" when none is showing.
    const std::string& notice() const { return _notice_text; }

protected:
    void _prepare() override;
    void _ready() override;
    void _exit_tree() override;
    void _process(double delta) override;
    void _physics_process(double delta) override;

private:
    Node* _entities() const;
    /// Whether `count` more spawns fit under the cap; says so on screen and in the log if not.
    bool _room_for(int count, const char* what);
    Node* _instance(const std::string& scene_path, Vector2 at, Node* parent);
    void _remove_bosses();
    void _apply_freeze(Node* node);
    void _thaw(Node* node);
    void _show_notice(const std::string& text);
    void _on_player_respawned(Node* player);
    void _on_grenades_changed(int slot, int count);
    void _on_ammo_changed(int ammo);
    void _on_node_added(Node* node);

    Countdown _boss_activation;
    Ref<Node> _pending_boss;
    Countdown _notice_timer;
    std::string _notice_text;
    Ref<Label> _notice_label;
    bool _board_pending = false;
};

}  // namespace tarvik
