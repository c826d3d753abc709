// BogCrawler: the first level's final boss, a walking war machine at the right end of its arena,
// facing left, with a Gatling gun and a mortar that can be shot off. Between pauses it bursts
// along a high or low line, lobs mortar salvos around the player, from its second phase stomps
// shockwaves along the ground and charges across the arena, and once in a third phase calls
// drones. With both guns gone its core is exposed and takes double damage.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "game/bosses/arena_boss.h"
#include "game/bosses/bosses_fwd.h"
#include "game/data/data_fwd.h"

namespace tarvik {

class BogCrawler : public ArenaBoss {
    TARVIK_CLASS(BogCrawler, ArenaBoss)

public:
    static constexpr const char* GATLING = "Gatling";
    static constexpr const char* MORTAR = "Mortar";
    static constexpr const char* STOMP = "Stomp";
    static constexpr const char* CHARGE = "Charge";
    static constexpr const char* SUMMON = "Summon";
    static constexpr const char* STEAM_PATH = "Visual/SteamTelegraph";
    static constexpr const char* CORE_LIGHT_PATH = "Visual/CoreLight";
    /// Where the charge stops without a screen rectangle, left of home.
    static constexpr float NO_FRAME_LEFT = 480.0f;
    /// How far left of home the summons take the screen's left edge without a screen rectangle.
    static constexpr float NO_FRAME_SUMMON_LEFT = 400.0f;
    /// Shockwaves run this far above the ground line.
    static constexpr float SHOCKWAVE_HEIGHT = 6.0f;

    BogCrawler() = default;
    static void bind(ClassBuilder<BogCrawler>& b);

    // Movement.
    double walk_speed = 70.0;
    double charge_speed = 250.0;
    double intro_offset = 170.0;
    double charge_safe_gap = 30.0;
    double hull_half_width = 56.0;

    // Attacks, by phase.
    std::vector<double> idle_time_by_phase{1.1, 0.8, 0.55};
    std::vector<double> telegraph_time_by_phase{0.75, 0.6, 0.45};
    std::vector<int> gatling_burst_by_phase{6, 8, 10};
    double gatling_interval = 0.09;
    double gatling_high_line = 20.0;
    double gatling_low_line = 6.0;
    std::vector<int> mortar_shells_by_phase{2, 3, 4};
    double mortar_spacing = 52.0;
    double mortar_interval = 0.25;
    std::vector<int> stomp_waves_by_phase{1, 1, 2};
    double stomp_wave_interval = 0.55;
    std::vector<std::string> summon_ids{"drone", "drone"};
    double exposed_core_multiplier = 2.0;
    std::shared_ptr<WeaponData> gatling_weapon;
    std::shared_ptr<WeaponData> mortar_weapon;
    std::shared_ptr<WeaponData> shockwave_weapon;

    Vector2 home{0.0f, 0.0f};
    float ground_y = 0.0f;
    bool has_summoned = false;
    std::string last_attack;

    ArenaBossPart* gatling_part() const;
    ArenaBossPart* mortar_part() const;
    double telegraph_time() const { return by_phase_f(telegraph_time_by_phase); }
    std::vector<std::string> available_attacks() const;
    std::string choose_attack();
    void set_gatling_line(bool high);
    void reset_gatling_line();
    void fire_gatling(bool high);
    void fire_mortar();
    void emit_shockwaves();
    double charge_stop_x() const;
    /// Calls the summons along the screen's left edge, or relative to home without a screen
    /// rectangle; without a parent it says so in one line and calls nothing, and an id without
    /// an enemy scene is passed over with a line.
    void summon();
    /// Moves x towards `goal` by at most speed × delta; true once it stands there.
    bool walk_towards(double goal, double speed, double delta);
    bool is_core_exposed() const { return _core_exposed; }

protected:
    void _ready() override;

private:
    void _on_part_destroyed();

    Ref<ArenaBossPart> _gatling;
    Ref<ArenaBossPart> _mortar;
    float _gatling_rest_y = 0.0f;
    bool _core_exposed = false;
};

}  // namespace tarvik
