/*
 * Builds the home, connecting, room and error views up front, then shows the one that matches the
 * lobby record and hides the rest. Create, Join and Leave do not switch views themselves: they
 * pass a request to the service and call refresh, which reads the record again. While the page is
 * open, lobby_changed runs the same refresh. Opening loads the mission list before it connects and
 * refreshes, because a host entering the room phase sends the selected mission. Closing
 * disconnects first and then leaves the room, unless a level is loading.
 */
#include "game/menus/coop_lobby.h"

#include <cstdio>

#include "engine/resource/translation_server.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/text_layout.h"
#include "game/core/role.h"
#include "game/data/level_data.h"
#include "game/menus/coop_link.h"
#include "game/menus/level_catalog.h"
#include "game/services/events.h"
#include "game/services/net_service.h"
#include "game/services/services.h"
#include "game/ui/ui_strings.h"

namespace tarvik {

namespace {
constexpr const char* TITLE_KEY = "UI_COOP";
constexpr const char* CODE_PLACEHOLDER = "ABCD";
constexpr const char* NO_CODE = "----";
constexpr const char* ERROR_KEY = "NET_ERROR";
constexpr float WIDE_TEXT_WIDTH = 300.0f;
constexpr float SHARE_TEXT_WIDTH = 110.0f;
constexpr float CODE_BOX_WIDTH = 120.0f;
constexpr float JOIN_WIDTH = 100.0f;
constexpr float ARROW_WIDTH = 26.0f;
constexpr float MISSION_NAME_WIDTH = 200.0f;
constexpr float ROOM_BUTTON_WIDTH = 120.0f;
// Indexed by the View enum, so the order here must follow HOME, CONNECTING, ROOM, ERROR.
constexpr const char* VIEW_NAMES[] = {"Home", "Connecting", "Room", "Error"};

std::string translated(const std::string& key) {
    return TranslationServer::instance().translate(key);
}

std::unique_ptr<Label> wrapped(std::unique_ptr<Label> label, float min_width) {
    label->set_autowrap_mode(TextLayout::WRAP_WORD_SMART);
    label->set_custom_minimum_size({min_width, 0.0f});
    label->set_h_size_flags(Control::SIZE_SHRINK_CENTER);
    return label;
}

std::unique_ptr<HBoxContainer> centred_row(int separation) {
    auto row = std::make_unique<HBoxContainer>();
    row->set_separation(separation);
    row->set_alignment(BoxContainer::ALIGNMENT_CENTER);
    row->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
    return row;
}
}  // namespace

CoopLobby::CoopLobby() = default;

void CoopLobby::bind(ClassBuilder<CoopLobby>& b) {
    b.property("code_field_width", &CoopLobby::code_field_width)
        .property("button_width", &CoopLobby::button_width)
        .property("ok_color", &CoopLobby::ok_color)
        .property("waiting_color", &CoopLobby::waiting_color);
}

// --- building -----------------------------------------------------------------------------------

void CoopLobby::_build() {
    VBoxContainer* content = make_frame(TITLE_KEY);
    auto* panel = content->add_new_child<PanelContainer>();
    panel->set_name("Views");
    panel->set_v_size_flags(SIZE_EXPAND_FILL);
    auto* stack = panel->add_new_child<VBoxContainer>();
    stack->set_alignment(BoxContainer::ALIGNMENT_CENTER);

    _build_home(_add_view(stack, VIEW_NAMES[HOME], HOME));

    VBoxContainer* connecting = _add_view(stack, VIEW_NAMES[CONNECTING], CONNECTING);
    connecting->add_child(MenuUi::headline("NET_CONNECTING"));
    _cancel = connecting->add_child(
        _button("NET_CANCEL", &CoopLobby::_leave_pressed, button_width, MenuUi::ICON_BACK));

    _build_room(_add_view(stack, VIEW_NAMES[ROOM], ROOM));

    VBoxContainer* failed = _add_view(stack, VIEW_NAMES[ERROR], ERROR);
    _error = failed->add_child(wrapped(MenuUi::label(ERROR_KEY, 0, MenuUi::RED), WIDE_TEXT_WIDTH));
    _error->set_name("ErrorText");
    // Retry, like Cancel and Leave, runs _leave_pressed: it gives up the failed attempt and does
    // not send the earlier create or join request again.
    _retry = failed->add_child(
        _button("NET_RETRY", &CoopLobby::_leave_pressed, button_width, MenuUi::ICON_RETRY, true));

    _status = content->add_child(MenuUi::value_label("", 0, MenuUi::DIM_COLOR));
    _status->set_name("Status");

    // This connection is made with the page's controls and _on_close does not undo it, so
    // _on_net_status itself has to ignore messages while the page is hidden. Without an events
    // service the status line stays empty.
    if (Events* events = Services::of(this).events()) {
        events->net_status.connect([this](const std::string& text) { _on_net_status(text); }, this);
    }
}

VBoxContainer* CoopLobby::_add_view(VBoxContainer* stack, const char* name, View which) {
    auto* v = stack->add_new_child<VBoxContainer>();
    v->set_name(name);
    v->set_separation(6);
    v->set_alignment(BoxContainer::ALIGNMENT_CENTER);
    v->set_v_size_flags(SIZE_EXPAND_FILL);
    v->set_mouse_filter(MOUSE_FILTER_IGNORE);
    // Hidden until refresh picks a view; until then shown_view answers VIEW_COUNT.
    v->hide();
    _views[which] = v;
    return v;
}

// The action is a member function, called on this page through the lambda. The lambda keeps a raw
// pointer to the page, so the button must not outlive it; the callers put it into the page's own
// tree.
std::unique_ptr<Button> CoopLobby::_button(const std::string& key, void (CoopLobby::*action)(),
                                           float width, const char* icon, bool primary) {
    auto b = MenuUi::button(
        key, [this, action] { (this->*action)(); }, width, true, MenuUi::icon(icon), primary);
    b->set_h_size_flags(SIZE_SHRINK_CENTER);
    return b;
}

void CoopLobby::_build_home(VBoxContainer* home) {
    home->add_child(wrapped(MenuUi::label("NET_LOBBY_INTRO", 0, MenuUi::CREAM), WIDE_TEXT_WIDTH));
    _create = home->add_child(_button("NET_CREATE_ROOM", &CoopLobby::_create_pressed, button_width,
                                      MenuUi::ICON_PLAY, true));
    home->add_child(MenuUi::label("NET_OR_JOIN", 0, MenuUi::DIM_COLOR));

    HBoxContainer* row = home->add_child(centred_row(6));
    auto field = std::make_unique<LineEdit>();
    field->set_name("Code");
    // The placeholder and the typed codes are literal text, not translation keys.
    field->set_auto_translate(false);
    field->set_placeholder_text(CODE_PLACEHOLDER);
    field->set_max_length(CoopLink::CODE_LENGTH);
    field->set_alignment(HALIGN_CENTER);
    field->set_custom_minimum_size({code_field_width, MenuUi::BUTTON_HEIGHT});
    MenuUi::wire_sounds(field.get(), false);
    field->text_changed.connect([this](const std::string& text) { _code_changed(text); },
                                field.get());
    // Enter in the field joins as the button does, but a disabled button does not stop it, so
    // _join_pressed checks the code again.
    field->text_submitted.connect([this](const std::string&) { _join_pressed(); }, field.get());
    _code = row->add_child(std::move(field));
    _join = row->add_child(
        _button("NET_JOIN_ROOM", &CoopLobby::_join_pressed, JOIN_WIDTH, MenuUi::ICON_FLAG));
    _join->set_disabled(true);

    _unavailable = home->add_child(MenuUi::label("NET_UNAVAILABLE", 0, MenuUi::RED));
    // Down from Create is the field, whatever the row's width puts nearest below it.
    _create->set_focus_neighbor(FOCUS_BOTTOM, _code.get());
    _code->set_focus_neighbor(FOCUS_TOP, _create.get());
}

void CoopLobby::_build_room(VBoxContainer* room) {
    HBoxContainer* top = room->add_child(centred_row(10));
    auto* code_box = top->add_new_child<PanelContainer>();
    code_box->set_name("CodeBox");
    code_box->set_theme_type_variation(MenuUi::STAT_PANEL);
    code_box->set_custom_minimum_size({CODE_BOX_WIDTH, 0.0f});
    auto* code_lines = code_box->add_new_child<VBoxContainer>();
    code_lines->add_child(MenuUi::label("NET_ROOM_CODE", 0, MenuUi::DIM_COLOR));
    _room_code = code_lines->add_child(
        MenuUi::value_label(NO_CODE, MenuUi::TITLE_FONT_SIZE, MenuUi::YELLOW));
    _room_code->set_name("RoomCode");
    _share = code_lines->add_child(
        wrapped(MenuUi::label("NET_SHARE_CODE", 0, MenuUi::DIM_COLOR), SHARE_TEXT_WIDTH));

    _slots = top->add_new_child<VBoxContainer>();
    _slots->set_name("Slots");
    _slots->set_separation(4);
    _slots->set_alignment(BoxContainer::ALIGNMENT_CENTER);
    // Child order is slot order: slot_label(i) returns the i-th child, so nothing else may be
    // added to _slots before or between these lines.
    for (int i = 0; i < NetService::MAX_SLOTS; ++i) {
        Label* line = _slots->add_child(MenuUi::value_label("", 0, waiting_color, HALIGN_LEFT));
        line->set_name("Slot" + std::to_string(i));
    }

    HBoxContainer* missions = room->add_child(centred_row(6));
    _previous = missions->add_child(MenuUi::button(
        "<", [this] { _step_mission(-1); }, ARROW_WIDTH, true));
    _previous->set_auto_translate(false);
    _mission = missions->add_child(MenuUi::value_label("-", 0, MenuUi::CREAM));
    _mission->set_name("Mission");
    _mission->set_custom_minimum_size({MISSION_NAME_WIDTH, 0.0f});
    _next = missions->add_child(MenuUi::button(
        ">", [this] { _step_mission(1); }, ARROW_WIDTH, true));
    _next->set_auto_translate(false);

    _host_chooses = room->add_child(MenuUi::label("NET_HOST_CHOOSES", 0, MenuUi::DIM_COLOR));
    HBoxContainer* buttons = room->add_child(centred_row(8));
    _start = buttons->add_child(_button("NET_START", &CoopLobby::_start_pressed, ROOM_BUTTON_WIDTH,
                                        MenuUi::ICON_PLAY, true));
    _leave = buttons->add_child(
        _button("NET_LEAVE", &CoopLobby::_leave_pressed, ROOM_BUTTON_WIDTH, MenuUi::ICON_BACK));
}

// --- opening and closing ------------------------------------------------------------------------

void CoopLobby::_on_open() {
    _missions.clear();
    for (auto& level : LevelCatalog::all_levels()) {
        if (level && LevelCatalog::is_unlocked(this, *level)) _missions.push_back(std::move(level));
    }
    _selected = 0;
    // Searches from the end for the last unlocked level that is not the test level. With three
    // entries and the test level last, i = 2 is passed over and _selected becomes 1. If the test
    // level is the only entry, _selected stays 0 and picks it; with no entries it also stays 0,
    // and _selected_level answers null.
    for (int i = mission_count() - 1; i >= 0; --i) {
        if (_missions[static_cast<size_t>(i)]->id != LevelCatalog::TEST_LEVEL_ID) {
            _selected = i;
            break;
        }
    }
    const bool available = CoopLink::available(this);
    _create->set_disabled(!available);
    _code->set_editable(available);
    _unavailable->set_visible(!available);
    _update_join();

    _set_status("");
    CoopLink::connect_lobby_changed(
        this, _lobby_connection, [this] { refresh(); }, this);
    // Forgetting the last phase makes the refresh below treat the current one as new, so a host
    // already in a room sends the mission just selected above and the focus is set again.
    _shown_phase.clear();
    refresh();
    // The page's own opening focuses this, after the refresh chose the view.
    const View shown = shown_view();
    default_focus = shown != VIEW_COUNT ? MenuUi::first_focusable(view(shown)) : nullptr;
}

void CoopLobby::_on_close() {
    // Disconnected first, so a lobby change caused by leaving no longer calls refresh on the
    // closing page.
    CoopLink::disconnect_lobby_changed(this, _lobby_connection);
    // A level that is loading belongs to the room: closing the page must not end it.
    if (CoopLink::phase(this) != CoopLink::PHASE_LOADING) CoopLink::leave_room(this);
}

// Slot lines and mission names are stored as finished, translated text, so they have to be
// composed again in the new language.
void CoopLobby::_translation_changed() {
    refresh();
}

// --- the views ----------------------------------------------------------------------------------

CoopLobby::View CoopLobby::shown_view() const {
    for (int i = 0; i < VIEW_COUNT; ++i) {
        if (_views[i] && _views[i]->is_visible()) return static_cast<View>(i);
    }
    return VIEW_COUNT;
}

void CoopLobby::refresh() {
    // _status is the last control that _build creates, so once it exists the views and labels used
    // below exist too. A hidden page skips the work, and _on_open catches up.
    if (!is_visible_in_tree() || !_status) return;
    const Dictionary state = CoopLink::lobby_state(this);
    const std::string phase = CoopLink::phase_of(state);
    const bool in_room = phase == CoopLink::PHASE_ROOM || phase == CoopLink::PHASE_LOADING;
    // A phase that matches none of the cases leaves VIEW_COUNT, and the loop then hides every
    // view.
    View shown = VIEW_COUNT;
    if (phase == CoopLink::PHASE_IDLE) shown = HOME;
    if (phase == CoopLink::PHASE_CONNECTING) shown = CONNECTING;
    if (in_room) shown = ROOM;
    if (phase == CoopLink::PHASE_ERROR) shown = ERROR;
    for (int i = 0; i < VIEW_COUNT; ++i) _views[i]->set_visible(i == shown);

    if (in_room) _fill_room(state, phase == CoopLink::PHASE_LOADING);
    if (shown == ERROR) {
        const std::string key = CoopLink::text_of(state, CoopLink::KEY_ERROR);
        _error->set_text(key.empty() ? ERROR_KEY : key);
        // Clears the last status message so that it does not stand below the error; _on_net_status
        // adds no new one while this view shows.
        _set_status("");
    }
    // Runs only when the phase differs from the last one seen. refresh also runs for changes
    // within a phase, such as a partner joining the room, and moving the focus then would pull it
    // away from the control in use.
    if (phase != _shown_phase) {
        // The room learns the host's choice as the host enters it.
        if (phase == CoopLink::PHASE_ROOM && _host() && _selected_level() != nullptr) {
            CoopLink::select_level(this, _selected_level()->id);
        }
        _shown_phase = phase;
        if (shown != VIEW_COUNT) MenuUi::focus_quietly(MenuUi::first_focusable(view(shown)));
    }
}

void CoopLobby::_fill_room(const Dictionary& state, bool loading) {
    std::string code = CoopLink::text_of(state, CoopLink::KEY_CODE);
    // A record without a code falls back to the service's own current code, and to dashes when
    // that is empty too.
    if (code.empty()) {
        if (const NetService* net = Services::of(this).net()) code = net->current_room_code();
    }
    _room_code->set_text(code.empty() ? NO_CODE : code);

    const Array slots = state.get(CoopLink::KEY_SLOTS).to_array();
    const int local = Role::of(this).local_slot;
    int connected_count = 0;
    for (int i = 0; i < NetService::MAX_SLOTS; ++i) {
        const bool connected =
            i < static_cast<int>(slots.size()) && slots[static_cast<size_t>(i)].to_bool();
        connected_count += connected ? 1 : 0;
        char line[160];
        // Slot 0 reads "P1", then you or partner, then ready or waiting. The strings behind c_str
        // live until the call returns, and a line longer than 159 bytes is cut.
        std::snprintf(line, sizeof line, "P%d %s  %s", i + 1,
                      translated(i == local ? "NET_YOU" : "NET_PARTNER").c_str(),
                      translated(connected ? "NET_READY" : "NET_WAITING_PARTNER").c_str());
        Label* label = slot_label(i);
        label->set_text(line);
        label->add_theme_color_override("font_color", connected ? ok_color : waiting_color);
    }

    const bool host = _host();
    _share->set_visible(host);
    _previous->set_visible(host);
    _next->set_visible(host);
    _start->set_visible(host);
    _host_chooses->set_visible(!host);
    // A single empty slot, a load in progress or an empty mission list is each enough to keep
    // Start disabled.
    _start->set_disabled(loading || connected_count < NetService::MAX_SLOTS || _missions.empty());

    if (host) {
        _mission->set_text(mission_name(_selected_level()));
    } else {
        // The partner sees the host's choice, looked up by id in the catalog because _missions
        // holds only the levels unlocked here.
        const auto level = LevelCatalog::find(CoopLink::text_of(state, CoopLink::KEY_LEVEL_ID));
        _mission->set_text(mission_name(level.get()));
    }
}

Label* CoopLobby::slot_label(int slot) const {
    if (!_slots || slot < 0 || slot >= static_cast<int>(_slots->child_count())) return nullptr;
    return dynamic_cast<Label*>(_slots->children()[static_cast<size_t>(slot)].get());
}

std::string CoopLobby::mission_name(const LevelData* level) {
    if (level == nullptr) return "-";
    if (level->id == LevelCatalog::TEST_LEVEL_ID) return "TEST";
    return UiStrings::format_count(translated("UI_MISSION_N"), level->index + 1) + "  " +
           translated(level->display_name);
}

bool CoopLobby::_host() const {
    return CoopLink::is_host(this);
}

// The pointer is borrowed from _missions and is good until _on_open rebuilds the list.
const LevelData* CoopLobby::_selected_level() const {
    if (_selected < 0 || _selected >= mission_count()) return nullptr;
    return _missions[static_cast<size_t>(_selected)].get();
}

// --- the controls -------------------------------------------------------------------------------

void CoopLobby::_code_changed(const std::string& text) {
    const std::string code = CoopLink::sanitize_code(text);
    // Typing "ab1" gives "AB", since 1 is not in the alphabet, and the caret goes to the end,
    // column 2. Clean text passes the filter unchanged, so a further text_changed from set_text
    // would not write again.
    if (code != text) {
        _code->set_text(code);
        _code->set_caret_column(_code->length());
    }
    _update_join();
}

void CoopLobby::_update_join() {
    _join->set_disabled(!CoopLink::available(this) ||
                        !CoopLink::is_valid_code(CoopLink::sanitize_code(_code->text())));
}

void CoopLobby::_step_mission(int step) {
    if (_missions.empty() || !_host()) return;
    const int n = mission_count();
    // Wraps at both ends. In C++ the remainder of a negative number is not positive: with n = 3,
    // stepping back from 0 gives -1 % 3 = -1, then -1 + 3 = 2, the last mission. Stepping on from
    // 2 gives 3 % 3 = 0, the first.
    _selected = ((_selected + step) % n + n) % n;
    _mission->set_text(mission_name(_selected_level()));
    CoopLink::select_level(this, _selected_level()->id);
}

void CoopLobby::_create_pressed() {
    if (!CoopLink::available(this)) return;
    _set_status("");
    CoopLink::create_room(this);
    refresh();
}

void CoopLobby::_join_pressed() {
    const std::string code = CoopLink::sanitize_code(_code->text());
    // An invalid code is never sent.
    if (!CoopLink::available(this) || !CoopLink::is_valid_code(code)) return;
    _set_status("");
    CoopLink::join_room(this, code);
    refresh();
}

void CoopLobby::_start_pressed() {
    const LevelData* level = _selected_level();
    if (level == nullptr || !_host()) return;
    // The true asks for a fresh run. The page does not refresh here; it follows when lobby_changed
    // reports the new state.
    CoopLink::host_start(this, level->id, true);
}

void CoopLobby::_leave_pressed() {
    CoopLink::leave_room(this);
    refresh();
}

void CoopLobby::_on_net_status(const std::string& text) {
    if (!is_visible_in_tree() || shown_view() == ERROR) return;
    _set_status(text);
}

void CoopLobby::_set_status(const std::string& key) {
    // A value label: the key is translated here, so a later language change leaves it alone.
    _status->set_text(key.empty() ? "" : translated(key));
}

}  // namespace tarvik
