/*
 * Puts a debug panel over the test bench and turns keys and button presses into calls on it.
 * _ready finds the bench, builds the widgets, subscribes to settings_changed and then closes the
 * panel, so everything else can count on the widgets existing whenever the bench was found.
 * Switches work in one direction: a press or key calls a setter on the bench, and _refresh_toggles
 * copies the bench's values back onto the buttons. open and close work as a pair around the paused
 * scene and the list of touch controls that were hidden. Widgets and the bench are held through
 * Ref and tested before most uses.
 */
#include "game/bench/bench_panel.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/scene_graph.h"
#include "engine/ui/button.h"
#include "engine/ui/button_group.h"
#include "engine/ui/scroll_container.h"
#include "game/bench/bench_catalog.h"
#include "game/data/level_data.h"
#include "game/menus/level_overlays.h"
#include "game/ui/menu_theme.h"
#include "game/ui/menu_ui.h"
#include "game/ui/overlay_screen.h"
#include "game/ui/touch/touch_controls.h"

namespace tarvik {

// Each row ties a key to a label, a Bench field to read and a Bench setter to call. The keys are
// matched as text by find_toggle, so the strings passed to _flip and _add_toggle must be spelled
// as they are here. A new row gets no button until a page builder calls _add_toggle for it.
const BenchPanel::Toggle BenchPanel::TOGGLES[] = {
    {"infinite", "BENCH_INFINITE_AMMO", &Bench::infinite_ammo, &Bench::set_infinite_ammo},
    {"props", "BENCH_PROPS", &Bench::props_enabled, &Bench::set_props_enabled},
    {"invincible", "BENCH_INVINCIBLE", &Bench::invincible, &Bench::set_invincible},
    {"slow", "BENCH_SLOW_MOTION", &Bench::slow_motion, &Bench::set_slow_motion},
    {"freeze", "BENCH_FREEZE_AI", &Bench::ai_frozen, &Bench::set_ai_frozen},
    {"hitboxes", "BENCH_HITBOXES", &Bench::show_hitboxes, &Bench::set_show_hitboxes},
};

namespace {

constexpr const char* PAUSE_ACTION = "pause";
constexpr const char* CANCEL_ACTION = "ui_cancel";

}  // namespace

BenchPanel::BenchPanel() {
    layer = DRAW_ORDER;
    // The panel pauses the scene itself, so it has to keep processing while paused; otherwise no
    // key or button could close it again.
    set_process_mode(ProcessMode::ALWAYS);
}

BenchPanel::~BenchPanel() = default;

void BenchPanel::bind(ClassBuilder<BenchPanel>& b) {
    b.property("bench_path", &BenchPanel::bench_path)
        .property("button_height", &BenchPanel::button_height)
        .property("dim_color", &BenchPanel::dim_color)
        .property("open_button_gap", &BenchPanel::open_button_gap);
}

// Linear search over the table. The pointer refers to a static row, so callers may keep it; an
// unknown key gives null, which the callers test.
const BenchPanel::Toggle* BenchPanel::find_toggle(const std::string& key) {
    for (const Toggle& toggle : TOGGLES) {
        if (key == toggle.key) return &toggle;
    }
    return nullptr;
}

void BenchPanel::_ready() {
    layer = DRAW_ORDER;
    set_process_mode(ProcessMode::ALWAYS);
    // The cast gives null both for a missing node and for a node of another type. In either case
    // nothing is built, open does nothing because _panel is null, and _input ignores all events.
    _bench = dynamic_cast<Bench*>(bench_path.empty() ? parent() : get_node(bench_path));
    if (!_bench) {
        Log::error("BenchPanel: no bench at '%s'", bench_path.c_str());
        return;
    }
    auto* root = add_new_child<Control>();
    root->set_name("Root");
    root->set_anchors_and_offsets_preset(Control::PRESET_FULL_RECT);
    root->set_mouse_filter(Control::MOUSE_FILTER_IGNORE);
    MenuTheme::apply(root);
    _build_open_button(root);
    _build_panel(root);
    // Connected once the buttons exist. The direct call that follows brings them to the bench's
    // starting values, since no signal has told them yet.
    _bench->settings_changed.connect([this] { _refresh_toggles(); }, this);
    _refresh_toggles();
    // The widgets are built visible, so closing here gives the starting state: panel hidden, open
    // button shown.
    close();
}

// --- opening and closing -------------------------------------------------------------------

bool BenchPanel::is_open() const {
    const Control* shown = _panel.get();
    return shown != nullptr && shown->is_visible();
}

// A negative tab keeps the one shown last. Opening an already open panel is harmless to the touch
// list, because controls that are hidden already are skipped.
void BenchPanel::open(int tab) {
    Control* shown = _panel.get();
    if (shown == nullptr) return;
    if (tab >= 0) show_tab(tab);
    shown->show();
    if (Button* button = _open_button.get()) button->hide();
    // The scene's own pause, not the run's: the pause notice would bring up the pause menu.
    if (SceneGraph* tree = graph()) tree->set_paused(true);
    _hide_touch();
    // Comes after show, so that the focus goes to a tab button that is on screen.
    MenuUi::focus_quietly(tab_button(_current_tab));
}

void BenchPanel::close() {
    if (Control* shown = _panel.get()) shown->hide();
    if (Button* button = _open_button.get()) button->show();
    _restore_touch();
    SceneGraph* tree = graph();
    // An overlay that is still showing keeps the scene paused, so closing the panel over it must
    // not resume the game beneath.
    if (tree != nullptr && tree->is_paused() && !_overlay_showing()) tree->set_paused(false);
}

void BenchPanel::toggle() {
    if (is_open()) {
        close();
    } else {
        open();
    }
}

// Page i and tab button i belong together by index alone. An index outside the pages changes
// nothing, and the buttons are set without a signal so that the change does not come back as
// another press.
void BenchPanel::show_tab(int index) {
    if (index < 0 || index >= static_cast<int>(_pages.size())) return;
    _current_tab = index;
    for (int i = 0; i < static_cast<int>(_pages.size()); ++i) {
        if (ScrollContainer* shown = page(i)) shown->set_visible(i == index);
        if (Button* button = tab_button(i)) button->set_pressed_no_signal(i == index);
    }
}

Button* BenchPanel::open_button() const {
    return _open_button.get();
}

Control* BenchPanel::panel() const {
    return _panel.get();
}

Button* BenchPanel::tab_button(int index) const {
    if (index < 0 || index >= static_cast<int>(_tab_buttons.size())) return nullptr;
    return _tab_buttons[static_cast<size_t>(index)].get();
}

ScrollContainer* BenchPanel::page(int index) const {
    if (index < 0 || index >= static_cast<int>(_pages.size())) return nullptr;
    return _pages[static_cast<size_t>(index)].get();
}

namespace {
// Walks depth first and adds a button before its own descendants, which gives the order in which
// the widgets were added. The starting node itself is not included.
void collect_buttons(Node* node, std::vector<Button*>& found) {
    for (const auto& child : node->children()) {
        if (auto* button = dynamic_cast<Button*>(child.get())) found.push_back(button);
        collect_buttons(child.get(), found);
    }
}
}  // namespace

std::vector<Button*> BenchPanel::page_buttons(int index) const {
    std::vector<Button*> found;
    if (ScrollContainer* shown = page(index)) collect_buttons(shown, found);
    return found;
}

Button* BenchPanel::page_button(int index, const std::string& text) const {
    for (Button* button : page_buttons(index)) {
        // Compares the text the button holds, so a numbered weapon is found as "1 " followed by
        // its translated name. The first match wins.
        if (button->text() == text) return button;
    }
    return nullptr;
}

Button* BenchPanel::toggle_button(const std::string& key) const {
    const auto found = _toggles.find(key);
    return found != _toggles.end() ? found->second.get() : nullptr;
}

// --- toggles -------------------------------------------------------------------------------

void BenchPanel::_refresh_toggles() {
    Bench* target = _bench.get();
    if (target == nullptr) return;
    for (const Toggle& toggle : TOGGLES) {
        Button* button = toggle_button(toggle.key);
        if (button == nullptr) continue;
        const bool on = target->*toggle.value;
        button->set_pressed_no_signal(on);
        button->set_icon(MenuUi::icon(on ? ICON_SWITCH_ON : ICON_SWITCH_OFF));
    }
}

// Only the bench is changed here. The button follows when the bench emits settings_changed, so
// keys and clicks end in the same refresh.
void BenchPanel::_flip(const char* toggle_key) {
    Bench* target = _bench.get();
    const Toggle* toggle = find_toggle(toggle_key);
    if (target == nullptr || toggle == nullptr) return;
    (target->*toggle->setter)(!(target->*toggle->value));
}

// --- the touch controls and the level's overlays -------------------------------------------

void BenchPanel::_hide_touch() {
    Bench* target = _bench.get();
    if (target == nullptr) return;
    for (const auto& child : target->children()) {
        auto* touch = dynamic_cast<TouchControls*>(child.get());
        // Controls that were hidden before the panel opened are left out of the list, so closing
        // the panel does not bring them up.
        if (touch == nullptr || !touch->visible) continue;
        // Let go of what a finger holds, or the soldier keeps firing under the panel.
        touch->release_all();
        touch->visible = false;
        _hidden_touch.emplace_back(touch);
    }
}

void BenchPanel::_restore_touch() {
    for (const Ref<TouchControls>& ref : _hidden_touch) {
        // A control may have been freed while the panel was open; its Ref then gives null and is
        // passed over.
        if (TouchControls* touch = ref.get()) touch->visible = true;
    }
    _hidden_touch.clear();
}

// Looks exactly two levels deep: LevelOverlays among the bench's children, then OverlayScreen
// among theirs. One visible screen is enough.
bool BenchPanel::_overlay_showing() const {
    const Bench* target = _bench.get();
    if (target == nullptr) return false;
    for (const auto& child : target->children()) {
        if (dynamic_cast<LevelOverlays*>(child.get()) == nullptr) continue;
        for (const auto& screen : child->children()) {
            const auto* overlay = dynamic_cast<OverlayScreen*>(screen.get());
            if (overlay != nullptr && overlay->is_visible()) return true;
        }
    }
    return false;
}

// --- input ---------------------------------------------------------------------------------

void BenchPanel::_input(InputEvent& event) {
    if (event.is_handled() || _bench.get() == nullptr) return;
    const Input* input = Input::of(*this);
    // Tested before the shortcuts and only while open. With the panel closed, the pause and cancel
    // actions pass through unhandled to whoever else listens.
    if (is_open() && input != nullptr && !event.is_echo() &&
        (input->is_action_pressed_event(event, PAUSE_ACTION) ||
         input->is_action_pressed_event(event, CANCEL_ACTION))) {
        event.set_handled();
        close();
        return;
    }
    const auto* key = event.as<KeyEvent>();
    // Echoes are dropped, so holding a key down flips a switch once instead of over and over.
    if (key == nullptr || !key->pressed || key->echo) return;
    // The physical key is used, so shortcuts keep their place on the keyboard whatever the layout.
    // Only keys that did something count as handled.
    if (_shortcut(key->physical)) event.set_handled();
}

bool BenchPanel::_shortcut(Key physical) {
    Bench* target = _bench.get();
    switch (physical) {
        case Key::TAB:
            toggle();
            return true;
        case Key::R:
            target->reset();
            return true;
        case Key::I:
            _flip("invincible");
            return true;
        case Key::M:
            _flip("slow");
            return true;
        case Key::F:
            _flip("freeze");
            return true;
        case Key::H:
            _flip("hitboxes");
            return true;
        case Key::U:
            _flip("infinite");
            return true;
        case Key::G:
            target->refill_grenades();
            return true;
        case Key::N:
            _next_decor();
            return true;
        default:
            break;
    }
    const int code = static_cast<int>(physical);
    const int first = static_cast<int>(Key::NUM_1);
    const int last = static_cast<int>(Key::NUM_9);
    // Relies on the codes from NUM_1 to NUM_9 being consecutive. NUM_3 lies 2 above NUM_1, so it
    // becomes number 3 and picks weapons[2].
    if (code < first || code > last) return false;
    return _equip_number(code - first + 1);
}

bool BenchPanel::_equip_number(int number) {
    const auto& weapons = BenchCatalog::player_weapons();
    // A digit beyond the list returns false, which leaves the event unhandled for others.
    if (number < 1 || number > static_cast<int>(weapons.size())) return false;
    _bench->equip_weapon(weapons[static_cast<size_t>(number - 1)]);
    return true;
}

void BenchPanel::_next_decor() {
    Bench* target = _bench.get();
    // Kept in one local, because the iterators compared below must all come from the same
    // container.
    const auto all = BenchCatalog::decors();
    const auto current = std::find_if(all.begin(), all.end(), [target](const auto& level) {
        return level->id == target->decor_id;
    });
    // Also covers an empty list, so the std::next calls below always start from a real element.
    if (current == all.end()) return;
    // Wraps around: with three backdrops, the third is followed by the first.
    const auto next = std::next(current) == all.end() ? all.begin() : std::next(current);
    target->set_decor((*next)->id);
}

}  // namespace tarvik
