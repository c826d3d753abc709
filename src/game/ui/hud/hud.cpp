/*
 * Keeps the in-game display in step with the run: signals from the Events service change the
 * labels, icon rows and bars, and _process runs what needs time, such as the rolling score, the
 * blinking and the fades. _ready prepares the layout first, then subscribes, then reads the values
 * that already hold. Parts of the layout are looked up by name at each use and checked for null,
 * so a layout without one of them loses that display and nothing else. State kept between signals,
 * such as _weapon, _boss and _vehicle, decides which later signals count.
 */
#include "game/ui/hud/hud.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/resource/translation_server.h"
#include "engine/scene/scene_graph.h"
#include "engine/scene/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/picture_rect.h"
#include "game/core/role.h"
#include "game/data/weapon_data.h"
#include "game/fx/shaker.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/net_service.h"
#include "game/services/services.h"
#include "game/ui/hud/hud_health_bar.h"
#include "game/ui/menu_theme.h"
#include "game/ui/menu_ui.h"
#include "game/ui/ui_strings.h"

namespace tarvik {

namespace {
constexpr const char* MISSION_START_KEY = "MISSION_START";
constexpr const char* CHECKPOINT_KEY = "HUD_CHECKPOINT";
constexpr const char* INFINITE_KEY = "HUD_INFINITE";
constexpr double CHECKPOINT_ANNOUNCE_TIME = 1.2;
// Floor for the divisor in _process, which a time scale of 0 would otherwise make zero.
constexpr double MIN_TIME_SCALE = 0.001;
constexpr float EMPTY_GRENADES_ALPHA = 0.35f;
constexpr float ANNOUNCE_POP_SCALE = 1.4f;
constexpr double ANNOUNCE_POP_TIME = 0.15;
constexpr float PUNCH_SCALE = 1.25f;
constexpr double PUNCH_TIME = 0.18;
constexpr double FLASH_TIME = 0.4;
constexpr double BOSS_SHAKE_INTENSITY = 2.0;
constexpr double BOSS_SHAKE_TIME = 0.15;
constexpr double BOSS_FADE_DELAY = 0.8;
constexpr double BOSS_FADE_TIME = 0.5;
constexpr int HUD_OUTLINE_SIZE = 4;
}  // namespace

Hud::Hud() {
    layer = DRAW_ORDER;
    set_process_mode(ProcessMode::ALWAYS);
}

void Hud::bind(ClassBuilder<Hud>& b) {
    b.property("max_life_icons", &Hud::max_life_icons)
        .property("life_icon", &Hud::life_icon)
        .property("armor_icon", &Hud::armor_icon)
        .property("pause_icon", &Hud::pause_icon)
        .property("resume_icon", &Hud::resume_icon)
        .property("score_roll_rate", &Hud::score_roll_rate)
        .property("score_roll_min_speed", &Hud::score_roll_min_speed)
        .property("score_digits", &Hud::score_digits)
        .property("low_ammo_ratio", &Hud::low_ammo_ratio)
        .property("low_ammo_color", &Hud::low_ammo_color)
        .property("announce_time", &Hud::announce_time)
        .property("go_time", &Hud::go_time)
        .property("blink_period", &Hud::blink_period)
        .property("partner_right_margin", &Hud::partner_right_margin)
        .property("net_status_time", &Hud::net_status_time);
}

void Hud::_ready() {
    layer = DRAW_ORDER;
    if (!life_icon) life_icon = MenuUi::icon(LIFE_ICON);
    if (!armor_icon) armor_icon = MenuUi::icon(ARMOR_ICON);
    if (!pause_icon) pause_icon = MenuUi::icon(PAUSE_ICON);
    if (!resume_icon) resume_icon = MenuUi::icon(RESUME_ICON);
    if (auto* root = element<Control>("Root")) {
        MenuTheme::apply(root);
        _outline_labels(root);
    }
    // Read after the theme is applied, since this is the colour _process puts back whenever the
    // low-ammo blink is off.
    if (auto* ammo = element<Label>("Ammo")) _ammo_color = ammo->theme_color("font_color");

    if (auto* lives = element<BoxContainer>("LivesIcons"); lives && lives->parent()) {
        auto row = std::make_unique<HBoxContainer>();
        row->set_name("ArmorIcons");
        row->set_separation(1);
        row->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
        // The armor row is made here, beside the lives; without LivesIcons there is none, and
        // _fill_row skips a null row.
        _armor_row = lives->parent()->add_child(std::move(row));
    }
    for (const char* name : {"BossPanel", "VehiclePanel", "Go"}) {
        if (auto* item = element<Control>(name)) item->hide();
    }
    if (auto* announce = element<Label>("Announce")) announce->set_text("");
    if (auto* button = element<Button>("PauseButton")) {
        button->pressed.connect(
            [this] {
                if (NetService* net = Services::of(this).net()) net->request_pause();
            },
            this);
        button->set_icon(pause_icon);
    }
    _connect_events();
    // Signals only tell of changes, so the values that already hold are read once from the game
    // state.
    _read_run_state();
    _refresh_weapon();
    _build_coop();
    set_process(true);
}

// Signals that carry a player slot are filtered through _is_local, so the partner's lives, ammo or
// weapon do not reach this display. Team score, announcements, the go sign and the boss panel are
// not filtered by slot.
void Hud::_connect_events() {
    Events* events = Services::of(this).events();
    if (events == nullptr) {
        Log::error("Hud: no Events service, the HUD stays still");
        return;
    }
    events->team_score_changed.connect([this](int v) { _on_team_score(v); }, this);
    events->lives_changed.connect(
        [this](int s, int v) {
            if (_is_local(s)) _set_lives(v);
        },
        this);
    events->armor_changed.connect(
        [this](int s, int v) {
            if (_is_local(s)) _set_armor(v);
        },
        this);
    events->grenades_changed.connect(
        [this](int s, int v) {
            if (_is_local(s)) _set_grenades(v);
        },
        this);
    events->hostages_changed.connect(
        [this](int s, int v) {
            if (_is_local(s)) _set_hostages(v);
        },
        this);
    events->hostages_lost.connect(
        [this](int s, int) {
            if (_is_local(s)) _flash(element<Control>("Hostages"));
        },
        this);
    events->weapon_changed.connect(
        [this](int s, WeaponData* weapon, int ammo) {
            if (!_is_local(s)) return;
            // Compared before _weapon is overwritten: getting the same weapon again refreshes the
            // ammo but does not punch the box.
            const bool other = weapon != _weapon;
            _weapon = weapon;
            _ammo = ammo;
            _refresh_weapon();
            if (other) _punch(element<Control>("WeaponBox"));
        },
        this);
    events->ammo_changed.connect(
        [this](int s, int ammo) {
            if (!_is_local(s)) return;
            _ammo = ammo;
            _refresh_weapon();
        },
        this);
    events->weapon_empty.connect(
        [this](int s, WeaponData*) {
            if (_is_local(s)) _flash(element<Control>("WeaponBox"));
        },
        this);
    // Every tank reports on the same bus, the partner's too: the panel follows the one the
    // local player drives.
    events->vehicle_entered.connect(
        [this](int s, Node* vehicle) {
            if (_is_local(s)) _set_vehicle(vehicle);
        },
        this);
    events->vehicle_exited.connect(
        [this](int s, Node*) {
            if (_is_local(s)) _set_vehicle(nullptr);
        },
        this);
    events->vehicle_destroyed.connect(
        [this](Node* vehicle) {
            if (_is_driven(vehicle)) _set_vehicle(nullptr);
        },
        this);
    events->vehicle_health_changed.connect(
        [this](Node* vehicle, int health, int max_health) {
            if (!_is_driven(vehicle)) return;
            if (auto* bar = element<HudHealthBar>("VehicleBar")) bar->set_value(health, max_health);
        },
        this);
    events->announce.connect([this](const std::string& text) { show_announce(_tr(text)); }, this);
    events->level_started.connect([this](LevelData*) { show_announce(_tr(MISSION_START_KEY)); },
                                  this);
    events->checkpoint_reached.connect(
        [this](int id, Vector2) {
            if (id > 0) show_announce(_tr(CHECKPOINT_KEY), CHECKPOINT_ANNOUNCE_TIME);
        },
        this);
    events->go_zone_locked.connect([this](Node*, float) { _go_left = 0.0; }, this);
    events->go_zone_cleared.connect([this](Node*) { _go_left = go_time; }, this);
    events->boss_started.connect(
        [this](Node* boss, const std::string& name, int max_health, bool mini) {
            _on_boss_started(boss, name, max_health, mini);
        },
        this);
    events->boss_health_changed.connect(
        [this](Node* boss, int health, int max_health) {
            _on_boss_health(boss, health, max_health);
        },
        this);
    events->boss_defeated.connect([this](Node* boss) { _on_boss_defeated(boss); }, this);
    events->game_paused.connect([this](bool paused) { _on_paused(paused); }, this);
}

void Hud::_read_run_state() {
    GameState* state = Services::of(this).game_state();
    if (state == nullptr) return;
    // Starting the shown score at the real one keeps the counter from rolling when the HUD appears
    // in the middle of a run.
    _shown_score = state->team_score();
    _set_score_label(state->team_score());
    if (const PlayerRunState* run = state->run_state(Role::of(this).local_slot)) {
        _set_lives(run->lives);
        _set_grenades(run->grenades);
        _set_hostages(run->hostages_freed);
    }
}

bool Hud::_is_local(int slot) const {
    return slot == Role::of(this).local_slot;
}

void Hud::_process(double delta) {
    const SceneGraph* tree = graph();
    const double scale = tree ? std::max(tree->time_scale(), MIN_TIME_SCALE) : 1.0;
    // Undoes the time scale: at scale 0.5 a delta of 0.008 becomes 0.016 real seconds, so
    // blinking, announcements and the score roll keep their pace in slow motion.
    const double real = delta / scale;
    _clock += real;
    _roll_score(real);
    const double period = blink_period > 0.0 ? blink_period : 1.0;
    // On for the first half of each period: with 0.5 seconds, from 0 up to 0.25. A blink_period of
    // 0 or less falls back to one second, which also spares fmod a zero divisor.
    _blink_on = std::fmod(_clock, period) < period / 2;
    if (_announce_left > 0.0) {
        _announce_left -= real;
        if (_announce_left <= 0.0) {
            if (auto* announce = element<Label>("Announce")) announce->set_text("");
        }
    }
    if (auto* go = element<Control>("Go")) go->set_visible(_go_left > 0.0 && _blink_on);
    if (_go_left > 0.0) _go_left -= real;
    if (auto* ammo = element<Label>("Ammo")) {
        ammo->add_theme_color_override("font_color",
                                       is_ammo_low() && _blink_on ? low_ammo_color : _ammo_color);
    }
    // Gets the scaled delta, unlike the timers above, so the boss panel's fade slows down with the
    // game.
    _run_boss_fade(delta);
    _run_net_status(real);
}

void Hud::_roll_score(double real) {
    GameState* state = Services::of(this).game_state();
    if (state == nullptr) return;
    const double target = state->team_score();
    if (std::abs(target - _shown_score) < 1e-6) return;
    // The speed grows with the gap, so large gains catch up quickly, and the minimum keeps the end
    // from crawling. With a rate of 4 and a minimum of 100, a gap of 1000 rolls at 4000 points a
    // second, or 64 in 0.016 seconds. The min on the next line stops the roll exactly at the
    // target.
    const double speed = std::max((target - _shown_score) * score_roll_rate, score_roll_min_speed);
    _shown_score = std::min(_shown_score + speed * real, target);
    _set_score_label(static_cast<int>(std::floor(_shown_score)));
}

void Hud::_set_score_label(int value) {
    if (auto* score = element<Label>("Score")) {
        char text[32];
        // Pads with zeros to score_digits: 1250 in 6 digits reads 001250, and a longer number is
        // printed in full.
        std::snprintf(text, sizeof text, "%0*d", std::clamp(score_digits, 1, 12), value);
        score->set_text(text);
    }
}

// A rise needs nothing here, since _roll_score reads the target from GameState every frame.
void Hud::_on_team_score(int value) {
    // Scores only fall when a run begins again or a continue is used: show that at once.
    if (value < static_cast<int>(std::floor(_shown_score))) {
        _shown_score = value;
        _set_score_label(value);
    }
}

// Grows or shrinks the row to count icons and returns true only when icons were taken away, which
// the callers use to flash a loss. A negative count empties the row, and a null row gives false.
bool Hud::_fill_row(BoxContainer* row, int count, const std::shared_ptr<Texture>& texture) {
    if (row == nullptr) return false;
    const int had = static_cast<int>(row->child_count());
    count = std::max(count, 0);
    for (int i = had; i < count; ++i) {
        auto icon = MenuUi::icon_rect(texture);
        icon->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
        row->add_child(std::move(icon));
    }
    // Removes from the back so the remaining indices stay valid: going from 3 to 1 drops index 2,
    // then index 1.
    for (int i = had; i > count; --i) {
        row->remove_child(row->children()[static_cast<size_t>(i - 1)].get());
    }
    return count < had;
}

void Hud::_set_lives(int lives) {
    auto* row = element<BoxContainer>("LivesIcons");
    // Above max_life_icons the row stays full and the label carries the number: with a maximum of
    // 5, 7 lives show five icons and x7. Falling from 7 to 6 changes the label but does not flash,
    // because no icon goes.
    if (_fill_row(row, std::min(lives, max_life_icons), life_icon)) _flash(row);
    if (auto* count = element<Label>("LivesCount")) {
        char text[24] = "";
        if (lives > max_life_icons) std::snprintf(text, sizeof text, "x%d", lives);
        count->set_text(text);
    }
}

void Hud::_set_armor(int armor) {
    if (_fill_row(_armor_row.get(), armor, armor_icon)) _flash(_armor_row.get());
}

void Hud::_set_grenades(int count) {
    if (auto* label = element<Label>("Grenades")) label->set_text(std::to_string(count));
    if (auto* icon = element<Drawable>("GrenadeIcon")) {
        icon->set_modulate(Color(1.0f, 1.0f, 1.0f, count > 0 ? 1.0f : EMPTY_GRENADES_ALPHA));
    }
}

void Hud::_set_hostages(int count) {
    if (auto* label = element<Label>("Hostages")) label->set_text("x" + std::to_string(count));
}

void Hud::_refresh_weapon() {
    if (auto* icon = element<PictureRect>("WeaponIcon")) {
        std::shared_ptr<Texture> picture = _weapon ? _weapon->icon : nullptr;
        // Visibility is set first because the next line moves picture away and leaves it null.
        icon->set_visible(picture != nullptr);
        icon->set_texture(std::move(picture));
    }
    std::string name = "-";
    std::string ammo = _tr(INFINITE_KEY);
    if (_weapon != nullptr) {
        name = _weapon->hud_tag.empty() ? _tr(_weapon->display_name) : _weapon->hud_tag;
        // A negative ammo count keeps the infinite text, as does having no weapon.
        if (_ammo >= 0) ammo = std::to_string(_ammo);
    }
    if (auto* label = element<Label>("WeaponName")) label->set_text(name);
    if (auto* label = element<Label>("Ammo")) label->set_text(ammo);
}

bool Hud::is_ammo_low() const {
    if (_weapon == nullptr || _weapon->is_infinite() || _ammo < 0) return false;
    // With max_ammo 100 and a ratio of 0.25, 25 rounds and fewer count as low, 0 included.
    return _ammo <= _weapon->max_ammo * low_ammo_ratio;
}

void Hud::_on_boss_started(Node* boss, const std::string& name, int max_health, bool mini) {
    _boss = boss;
    // A fade left over from the boss before must not hide this one's panel.
    _boss_fading = false;
    if (auto* label = element<Label>("BossName")) label->set_text(_tr(name));
    if (auto* bar = element<HudHealthBar>("BossBar")) {
        bar->fill_color = mini ? MINI_BOSS_FILL : BOSS_FILL;
        bar->setup(max_health);
    }
    if (auto* panel = element<Control>("BossPanel")) {
        // A finished fade leaves the panel transparent, so its opacity has to be restored before
        // it is shown again.
        panel->set_modulate(Color(1.0f, 1.0f, 1.0f, 1.0f));
        panel->show();
    }
}

void Hud::_on_boss_health(Node* boss, int health, int max_health) {
    if (boss == nullptr || boss != _boss.get()) return;
    auto* bar = element<HudHealthBar>("BossBar");
    if (bar == nullptr) return;
    // The old value is taken before set_value replaces it, so the bar shakes on a loss but not
    // when health rises or stays the same.
    const int before = bar->value();
    bar->set_value(health, max_health);
    if (health < before) {
        if (auto* shaker = element<Shaker>("BossShaker")) {
            shaker->shake(BOSS_SHAKE_INTENSITY, BOSS_SHAKE_TIME);
        }
    }
}

void Hud::_on_boss_defeated(Node* boss) {
    if (boss == nullptr || boss != _boss.get()) return;
    // Forgetting the boss makes _on_boss_health drop late reports, so they cannot refill the bar
    // that is emptied next.
    _boss = nullptr;
    if (auto* bar = element<HudHealthBar>("BossBar")) bar->set_value(0);
    _boss_fading = true;
    // The empty bar stays in view for 0.8 seconds of game time, then _run_boss_fade takes 0.5 more
    // to fade it.
    _boss_fade_wait = BOSS_FADE_DELAY;
    _boss_fade_left = BOSS_FADE_TIME;
}

void Hud::_run_boss_fade(double delta) {
    if (!_boss_fading) return;
    auto* panel = element<Control>("BossPanel");
    if (panel == nullptr) {
        _boss_fading = false;
        return;
    }
    if (_boss_fade_wait > 0.0) {
        _boss_fade_wait -= delta;
        return;
    }
    _boss_fade_left -= delta;
    // With 0.25 of the 0.5 seconds left, alpha is 0.5; the max keeps the last step, which may
    // overshoot, from going negative.
    const float alpha = static_cast<float>(std::max(_boss_fade_left, 0.0) / BOSS_FADE_TIME);
    panel->set_modulate(Color(1.0f, 1.0f, 1.0f, alpha));
    if (_boss_fade_left <= 0.0) {
        panel->hide();
        _boss_fading = false;
    }
}

void Hud::_set_vehicle(Node* vehicle) {
    _vehicle = vehicle;
    if (auto* panel = element<Control>("VehiclePanel")) panel->set_visible(vehicle != nullptr);
}

bool Hud::_is_driven(const Node* vehicle) const {
    return vehicle != nullptr && vehicle == _vehicle.get();
}

// The icon follows the game_paused signal rather than the button press, which merely asks
// NetService for a pause.
void Hud::_on_paused(bool paused) {
    if (auto* button = element<Button>("PauseButton")) {
        button->set_icon(paused ? resume_icon : pause_icon);
    }
}

// A new text replaces the one on show and restarts the timer. A negative duration means
// announce_time; 0 leaves the text up, since _process clears it only when a running timer reaches
// its end.
void Hud::show_announce(const std::string& text, double duration) {
    auto* label = element<Label>("Announce");
    if (label == nullptr) return;
    label->set_text(text);
    _announce_left = duration < 0.0 ? announce_time : duration;
    // Scaling works around the pivot, so it is put in the middle to make the label pop in place.
    // The tween ignores time scale and pause, so a text shown while the game is paused still
    // shrinks to its normal size.
    label->set_pivot_offset(label->size() * 0.5f);
    label->set_scale({ANNOUNCE_POP_SCALE, ANNOUNCE_POP_SCALE});
    if (SceneGraph* tree = graph()) {
        tree->create_tween(label)
            ->set_ignore_time_scale()
            .set_pause_mode(TweenPauseMode::PROCESS)
            .tween_property(label, "scale", Vector2(1.0f, 1.0f), ANNOUNCE_POP_TIME)
            .set_trans(TransitionType::BACK)
            .set_ease(EaseType::OUT);
    }
}

void Hud::_flash(Control* item) {
    SceneGraph* tree = graph();
    if (item == nullptr || tree == nullptr) return;
    // The tween ends at opaque white, so a modulate the item had before the flash is not restored.
    item->set_modulate(low_ammo_color);
    tree->create_tween(item)
        ->set_ignore_time_scale()
        .set_pause_mode(TweenPauseMode::PROCESS)
        .tween_property(item, "modulate", Color(1.0f, 1.0f, 1.0f, 1.0f), FLASH_TIME);
}

void Hud::_punch(Control* item) {
    SceneGraph* tree = graph();
    if (item == nullptr || tree == nullptr) return;
    item->set_pivot_offset(item->size() * 0.5f);
    item->set_scale({PUNCH_SCALE, PUNCH_SCALE});
    tree->create_tween(item)
        ->set_ignore_time_scale()
        .set_pause_mode(TweenPauseMode::PROCESS)
        .tween_property(item, "scale", Vector2(1.0f, 1.0f), PUNCH_TIME)
        .set_trans(TransitionType::BACK)
        .set_ease(EaseType::OUT);
}

// Walks the whole subtree, covering the labels present at the time of the call; one added later is
// not outlined by it.
void Hud::_outline_labels(Node* node) {
    // The HUD draws over the level's scenery, so every text gets a dark rim to stay legible.
    for (const auto& child : node->children()) {
        if (auto* label = dynamic_cast<Label*>(child.get())) {
            label->add_theme_color_override("font_outline_color", MenuUi::OUTLINE);
            label->add_theme_constant_override("outline_size", HUD_OUTLINE_SIZE);
        }
        _outline_labels(child.get());
    }
}

std::string Hud::_tr(const std::string& key) const {
    return TranslationServer::instance().translate(key);
}

}  // namespace tarvik
