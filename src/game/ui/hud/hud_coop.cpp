// The HUD's co-op part: the bands outside the shared frame, one block per partner, the network
// status line and the announcement of a continue granted to this player alone. Offline the
// same elements exist but stay empty: no partner, bands of no width, no status.
#include <algorithm>

#include "engine/resource/translation_server.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "engine/ui/style_box.h"
#include "game/core/role.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/services.h"
#include "game/ui/hud/frame_bands.h"
#include "game/ui/hud/hud.h"
#include "game/ui/hud/hud_partner.h"
#include "game/ui/menu_ui.h"

namespace tarvik {

namespace {
constexpr float PARTNERS_TOP = 4.0f;
/// Room the row may take to the left of its right edge; its blocks sit at that edge.
constexpr float PARTNERS_REACH = 320.0f;
constexpr float STATUS_HALF_WIDTH = 160.0f;
constexpr float STATUS_HEIGHT = 12.0f;
constexpr int STATUS_OUTLINE_SIZE = 3;
/// The status line fades out over its last this many seconds.
constexpr double STATUS_FADE_TIME = 0.4;
}  // namespace

void Hud::_build_coop() {
    auto bands = std::make_unique<FrameBands>();
    bands->set_name("FrameBands");
    _bands = add_child(std::move(bands));
    // First, so that every other element draws over the bands.
    move_child(_bands.get(), 0);

    auto* root = element<Control>("Root");
    if (root == nullptr) return;
    auto row = std::make_unique<HBoxContainer>();
    row->set_name("Partners");
    row->set_separation(4);
    row->set_alignment(BoxContainer::ALIGNMENT_END);
    row->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
    row->set_anchor(SIDE_LEFT, 1.0f);
    row->set_anchor(SIDE_RIGHT, 1.0f);
    row->set_offset(SIDE_RIGHT, -partner_right_margin);
    row->set_offset(SIDE_LEFT, -partner_right_margin - PARTNERS_REACH);
    row->set_offset(SIDE_TOP, PARTNERS_TOP);
    row->set_offset(SIDE_BOTTOM, PARTNERS_TOP);
    _partners = root->add_child(std::move(row));

    std::shared_ptr<StyleBox> box_style;
    if (auto* weapon_box = element<Control>("WeaponBox")) {
        box_style = weapon_box->theme_stylebox("panel");
    }
    const int local = Role::of(this).local_slot;
    std::vector<int> slots;
    if (const GameState* state = Services::of(this).game_state()) {
        for (const PlayerRunState& run : state->players) {
            if (run.slot != local) slots.push_back(run.slot);
        }
    }
    std::sort(slots.begin(), slots.end());
    for (const int slot : slots) {
        auto block = std::make_unique<HudPartner>();
        block->setup(slot, life_icon, box_style);
        _partners->add_child(std::move(block));
    }
    _outline_labels(_partners.get());

    auto status = MenuUi::label("", 0, Color(0, 0, 0, 0), HALIGN_CENTER);
    status->set_name("NetStatus");
    status->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
    status->set_anchor(SIDE_LEFT, 0.5f);
    status->set_anchor(SIDE_RIGHT, 0.5f);
    status->set_anchor(SIDE_TOP, 1.0f);
    status->set_anchor(SIDE_BOTTOM, 1.0f);
    status->set_offset(SIDE_LEFT, -STATUS_HALF_WIDTH);
    status->set_offset(SIDE_RIGHT, STATUS_HALF_WIDTH);
    status->set_offset(SIDE_TOP, -STATUS_HEIGHT);
    status->set_offset(SIDE_BOTTOM, 0.0f);
    status->add_theme_color_override("font_outline_color", MenuUi::OUTLINE);
    status->add_theme_constant_override("outline_size", STATUS_OUTLINE_SIZE);
    status->set_modulate(Color(1.0f, 1.0f, 1.0f, 0.0f));
    _net_status = root->add_child(std::move(status));
    _net_status_left = 0.0;

    if (Events* events = Services::of(this).events()) {
        events->net_status.connect([this](const std::string& text) { _on_net_status(text); }, this);
        events->continue_used.connect([this](int slot) { _on_continue_used(slot); }, this);
    }
}

void Hud::_on_net_status(const std::string& text) {
    if (!_net_status) return;
    _net_status->set_text(text);
    _net_status_left = net_status_time;
    _net_status->set_modulate(Color(1.0f, 1.0f, 1.0f, 1.0f));
}

void Hud::_run_net_status(double real) {
    if (_net_status_left <= 0.0 || !_net_status) return;
    _net_status_left = std::max(_net_status_left - real, 0.0);
    const auto alpha =
        static_cast<float>(std::clamp(_net_status_left / STATUS_FADE_TIME, 0.0, 1.0));
    _net_status->set_modulate(Color(1.0f, 1.0f, 1.0f, alpha));
}

void Hud::_on_continue_used(int slot) {
    // A continue of every slot is the team's: only one granted to this player alone, while
    // the partner plays on, is announced.
    if (slot < 0 || !_is_local(slot)) return;
    const GameState* state = Services::of(this).game_state();
    if (state == nullptr || state->players.size() < 2) return;
    show_announce(_tr("UI_CONTINUE"), announce_time);
}

}  // namespace tarvik
