// SwampCreature: the first level's mini-boss, a creature under the swamp's surface. It rises to
// roar, then alternates a volley of acid globs spat in low arcs with lunges: it sinks, burrows
// to the player (betrayed by bubbles) and bursts up there. The art faces left.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "game/bosses/arena_boss.h"
#include "game/data/data_fwd.h"

namespace tarvik {

class SwampCreature : public ArenaBoss {
    TARVIK_CLASS(SwampCreature, ArenaBoss)

public:
    static constexpr const char* DEFAULT_SPIT_WEAPON = "resources/bosses/swamp_spit";
    /// Globs aim this far above the surface line.
    static constexpr float SPIT_AIM_HEIGHT = 8.0f;

    SwampCreature() = default;
    static void bind(ClassBuilder<SwampCreature>& b);

    // Movement.
    double roam_left = 380.0;
    double roam_right = 40.0;
    double submerged_depth = 60.0;
    double rise_time = 0.35;
    double sink_time = 0.45;
    double lunge_hop = 26.0;
    double burrow_speed = 220.0;

    // Attacks, by phase.
    std::vector<double> idle_time_by_phase{1.2, 0.7};
    std::vector<int> spit_count_by_phase{3, 5};
    std::vector<int> lunges_by_phase{1, 2};
    double spit_telegraph_time = 0.65;
    std::vector<double> bubble_time_by_phase{0.9, 0.7};
    std::shared_ptr<WeaponData> spit_weapon;
    double spit_spread = 36.0;
    double spit_interval = 0.12;

    Vector2 home{0.0f, 0.0f};
    float ground_y = 0.0f;
    int facing = -1;
    std::string next_attack = "Spit";

    double min_x() const { return home.x - roam_left; }
    double max_x() const { return home.x + roam_right; }
    void face_player();
    /// 0 at the surface, 1 fully submerged.
    void set_submersion(double amount);
    void show_bubbles(float world_x, bool value);
    bool bubbles_shown() const;
    float bubbles_x() const;
    void set_visual_scale_y(float y);
    void show_telegraph(bool value);
    /// Starts a volley at the player's aim point of this moment and returns at once.
    void spit();

protected:
    void _ready() override;
};

}  // namespace tarvik
