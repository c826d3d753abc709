/*
 * Builds one player's row of labels, icon and dot, then keeps it current from event notices. setup
 * must run before _ready, because it stores the slot that the handlers compare against and creates
 * the elements they write to. _ready connects the handlers and then reads the run state for the
 * starting lives and score; after that, _process only blinks the dot while the connection is lost.
 */
#include "game/ui/hud/hud_partner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/render/texture.h"
#include "engine/scene/scene_graph.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/picture_rect.h"
#include "engine/ui/style_box.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/services.h"
#include "game/ui/menu_ui.h"

namespace tarvik {

namespace {
constexpr Vector2 DOT_SIZE{4.0f, 4.0f};
constexpr Color SCORE_COLOR{1.0f, 0.86f, 0.45f};
// Floor for the divisor in _process, so a time scale of zero cannot cause a division by zero.
constexpr double MIN_TIME_SCALE = 0.001;
}  // namespace

HudPartner::HudPartner() {
    set_mouse_filter(MOUSE_FILTER_IGNORE);
}

void HudPartner::bind(ClassBuilder<HudPartner>& b) {
    b.property("tag_color", &HudPartner::tag_color)
        .property("connected_color", &HudPartner::connected_color)
        .property("disconnected_color", &HudPartner::disconnected_color)
        .property("out_alpha", &HudPartner::out_alpha)
        .property("score_digits", &HudPartner::score_digits);
}

void HudPartner::setup(int slot, std::shared_ptr<Texture> life_icon,
                       std::shared_ptr<StyleBox> box_style) {
    _slot = slot;
    _life_icon = std::move(life_icon);
    set_name("Partner" + std::to_string(slot));
    if (box_style) add_theme_stylebox_override("panel", std::move(box_style));

    auto* row = add_new_child<HBoxContainer>();
    row->set_name("Row");
    row->set_separation(3);
    row->set_mouse_filter(MOUSE_FILTER_IGNORE);
    const auto add_label = [row](std::unique_ptr<Label> label, const char* name) {
        label->set_name(name);
        label->set_mouse_filter(MOUSE_FILTER_IGNORE);
        label->set_v_size_flags(SIZE_SHRINK_CENTER);
        return row->add_child(std::move(label));
    };
    // Slots count from zero and the tag from one, so slot 1 reads "P2". The colour is taken here,
    // so a later change of tag_color leaves the tag as it is.
    _tag = add_label(MenuUi::value_label("P" + std::to_string(slot + 1), 0, tag_color), "Tag");

    auto dot = std::make_unique<Panel>();
    dot->set_name("Dot");
    auto lit = std::make_shared<StyleBox>();
    // White, so that the self-modulate tint alone decides the dot's colour and _set_connected can
    // change it without touching the style.
    lit->bg_color = Color(1.0f, 1.0f, 1.0f);
    dot->add_theme_stylebox_override("panel", lit);
    dot->set_custom_minimum_size(DOT_SIZE);
    dot->set_v_size_flags(SIZE_SHRINK_CENTER);
    dot->set_mouse_filter(MOUSE_FILTER_IGNORE);
    dot->set_self_modulate(connected_color);
    _dot = row->add_child(std::move(dot));

    auto icon = MenuUi::icon_rect(_life_icon);
    icon->set_name("LifeIcon");
    icon->set_v_size_flags(SIZE_SHRINK_CENTER);
    icon->set_mouse_filter(MOUSE_FILTER_IGNORE);
    row->add_child(std::move(icon));
    _lives = add_label(MenuUi::value_label("x0", 0, Color(1.0f, 1.0f, 1.0f)), "Lives");
    _score = add_label(MenuUi::value_label("", 0, SCORE_COLOR), "Score");
    _out_label = add_label(MenuUi::label(OUT_KEY, 0, disconnected_color), "Out");
    // The out marker and the score take turns in the row; _set_out shows one and hides the other.
    _out_label->hide();
    _set_score(0);
}

void HudPartner::_ready() {
    if (Events* events = Services::of(this).events()) {
        events->lives_changed.connect(
            [this](int s, int lives) {
                if (s == _slot) _set_lives(lives);
            },
            this);
        events->score_changed.connect(
            [this](int s, int score) {
                if (s == _slot) _set_score(score);
            },
            this);
        events->player_out.connect(
            [this](int s) {
                if (s == _slot) _set_out(true);
            },
            this);
        events->continue_used.connect(
            [this](int s) {
                // A negative slot stands for a continue of the whole team, so it brings this
                // partner back too.
                if (s == _slot || s < 0) _set_out(false);
            },
            this);
        events->player_connection_changed.connect(
            [this](int s, bool connected) {
                if (s == _slot) _set_connected(connected);
            },
            this);
    }
    if (const GameState* state = Services::of(this).game_state()) {
        // The record's own slot is checked as well, so a record of another player never fills this
        // block; without a match, the values from setup stay.
        if (const PlayerRunState* run = state->run_state(_slot); run && run->slot == _slot) {
            _set_lives(run->lives);
            _set_score(run->score);
        }
    }
    _set_connected(true);
    set_process(true);
}

void HudPartner::_process(double delta) {
    if (_connected || !_dot) return;
    const SceneGraph* tree = graph();
    // Undoes the global time scale: at a scale of 0.1, a delta of 0.0016 counts as 0.016 s.
    // Without a graph the delta is used as it comes.
    const double scale = tree ? std::max(tree->time_scale(), MIN_TIME_SCALE) : 1.0;
    _blink_clock += delta / scale;
    _dot->set_visible(std::fmod(_blink_clock, BLINK_PERIOD) < BLINK_PERIOD / 2);
}

void HudPartner::_set_lives(int lives) {
    if (_lives) _lives->set_text("x" + std::to_string(std::max(lives, 0)));
}

void HudPartner::_set_score(int score) {
    if (!_score) return;
    char text[32];
    // Pads with zeros to the clamped width: 1500 at seven digits gives "0001500". A longer score
    // is not cut, and with the width capped at 12 any int fits the buffer.
    std::snprintf(text, sizeof text, "%0*d", std::clamp(score_digits, 1, 12), score);
    _score->set_text(text);
}

void HudPartner::_set_out(bool out) {
    _out = out;
    if (_out_label) _out_label->set_visible(out);
    if (_score) _score->set_visible(!out);
    set_modulate(Color(1.0f, 1.0f, 1.0f, out ? out_alpha : 1.0f));
}

void HudPartner::_set_connected(bool connected) {
    _connected = connected;
    // Restarting the clock makes each loss begin with the lit half of the blink.
    _blink_clock = 0.0;
    if (!_dot) return;
    _dot->set_self_modulate(connected ? connected_color : disconnected_color);
    // The blink may have left the dot hidden, and _process stops touching it once connected, so it
    // has to be shown again here.
    _dot->show();
}

}  // namespace tarvik
