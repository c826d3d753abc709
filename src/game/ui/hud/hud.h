// Hud: the screen layer of a playing level: the local player's lives, armour, freed hostages,
// weapon, ammunition and grenades, the team's score, announcements, the GO sign, the boss and
// vehicle bars and a pause button. It keeps no game state: every element follows Events
// notices (those of a player filtered to this world's local slot) and the run state at start.
//
// Its own timers run on real time (the frame time undone of the global time scale), so hit-stop
// and slow motion never hold an announcement, the GO sign or the score roll; the bars and the
// boss panel's fade follow game time.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/render/render_fwd.h"
#include "engine/render/screen_layer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_fwd.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_fwd.h"
#include "game/data/data_fwd.h"
#include "game/ui/hud/frame_bands.h"

namespace tarvik {

class HudHealthBar;
class Shaker;

class Hud : public ScreenLayer {
    TARVIK_CLASS(Hud, ScreenLayer)

public:
    static constexpr int DRAW_ORDER = 40;
    static constexpr const char* LIFE_ICON = "assets/ui/icons/life";
    static constexpr const char* ARMOR_ICON = "assets/ui/armor/shield";
    static constexpr const char* PAUSE_ICON = "assets/ui/icons/pause";
    static constexpr const char* RESUME_ICON = "assets/ui/icons/play";
    static constexpr Color MINI_BOSS_FILL{0.55f, 0.85f, 0.25f};
    static constexpr Color BOSS_FILL{0.95f, 0.22f, 0.15f};

    Hud();
    static void bind(ClassBuilder<Hud>& b);

    int max_life_icons = 5;
    std::shared_ptr<Texture> life_icon;
    std::shared_ptr<Texture> armor_icon;
    std::shared_ptr<Texture> pause_icon;
    std::shared_ptr<Texture> resume_icon;
    /// Share of the gap to the target score closed per second.
    double score_roll_rate = 10.0;
    /// Points per second.
    double score_roll_min_speed = 200.0;
    int score_digits = 7;
    double low_ammo_ratio = 0.2;
    /// Low ammunition and every warning flash.
    Color low_ammo_color{1.0f, 0.3f, 0.2f};
    double announce_time = 1.6;
    double go_time = 3.0;
    double blink_period = 0.3;
    /// Co-op: the partners' row keeps this far from the right edge (the pause button's place).
    float partner_right_margin = 28.0f;
    /// Co-op: how long a network status stays, its last 0.4 s fading.
    double net_status_time = 3.0;

    /// Shows an already translated text; a negative duration means `announce_time`.
    void show_announce(const std::string& text, double duration = -1.0);

    /// The named element of the HUD scene, or null.
    template <class T>
    T* element(const char* name) const {
        return dynamic_cast<T*>(find_child(name));
    }
    BoxContainer* armor_icons() const { return _armor_row.get(); }
    double shown_score() const { return _shown_score; }
    bool is_ammo_low() const;
    /// Co-op: the bands outside the shared frame, the partners' blocks and the status line.
    FrameBands* frame_bands() const { return _bands.get(); }
    BoxContainer* partners() const { return _partners.get(); }
    Label* net_status_label() const { return _net_status.get(); }

protected:
    void _ready() override;
    void _process(double delta) override;

private:
    void _connect_events();
    /// The co-op elements (hud_coop.cpp), built offline too, where they stay empty.
    void _build_coop();
    void _on_net_status(const std::string& text);
    void _on_continue_used(int slot);
    void _run_net_status(double real);
    void _read_run_state();
    bool _is_local(int slot) const;
    void _roll_score(double real);
    void _set_score_label(int value);
    void _on_team_score(int value);
    void _set_lives(int lives);
    void _set_armor(int armor);
    void _set_grenades(int count);
    void _set_hostages(int count);
    void _refresh_weapon();
    void _on_boss_started(Node* boss, const std::string& name, int max_health, bool mini);
    void _on_boss_health(Node* boss, int health, int max_health);
    void _on_boss_defeated(Node* boss);
    void _run_boss_fade(double delta);
    /// The local player's vehicle, or null: the vehicle panel shows while there is one.
    void _set_vehicle(Node* vehicle);
    bool _is_driven(const Node* vehicle) const;
    void _on_paused(bool paused);
    /// Makes `row` hold `count` icons of `texture`, adding or removing at the end; true when
    /// the count went down.
    bool _fill_row(BoxContainer* row, int count, const std::shared_ptr<Texture>& texture);
    void _flash(Control* item);
    void _punch(Control* item);
    void _outline_labels(Node* node);
    std::string _tr(const std::string& key) const;

    double _shown_score = 0.0;
    // Weapon records stay in the resource cache while a level runs; the HUD only reads them.
    const WeaponData* _weapon = nullptr;
    int _ammo = -1;
    double _announce_left = 0.0;
    double _go_left = 0.0;
    double _clock = 0.0;
    bool _blink_on = true;
    Ref<Node> _boss;
    Ref<Node> _vehicle;
    /// Game-time fade of the boss panel after its boss's defeat: a wait, then the fade itself.
    double _boss_fade_wait = 0.0;
    double _boss_fade_left = 0.0;
    bool _boss_fading = false;
    Color _ammo_color{1.0f, 1.0f, 1.0f};
    Ref<BoxContainer> _armor_row;
    Ref<FrameBands> _bands;
    Ref<BoxContainer> _partners;
    Ref<Label> _net_status;
    double _net_status_left = 0.0;
};

}  // namespace tarvik
