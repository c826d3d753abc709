/*
 * Turns touch, drag and mouse events into presses on four buttons and a floating stick, all found
 * by name among the children. A press stores the control it hit in _owners under the finger's
 * index, and later drags and the lift go to that owner wherever the finger has moved. _ready
 * records the unscaled radii, then _apply_options sets visibility, sizes and modes from the
 * options and ends in _layout, which also caches the insets that _press reads. release_all drops
 * all owners when the layer hides or the application loses focus.
 */
#include "game/ui/touch/touch_controls.h"

#include <algorithm>
#include <string>

#include "engine/input/input.h"
#include "engine/scene/scene_graph.h"
#include "game/core/role.h"
#include "game/services/events.h"
#include "game/services/save_manager.h"
#include "game/services/services.h"
#include "game/ui/safe_area.h"

namespace tarvik {

namespace {
constexpr const char* TOGGLE_ACTION = "debug_toggle_touch";
constexpr const char* SHOW_OPTION = "show_touch_on_desktop";

// Decides which option changes make the layer apply its options again, so an option newly read in
// _apply_options must match here too. The prefix covers touch_scale and touch_opacity; rfind from
// position 0 tests only the start of the key.
bool is_touch_option(const std::string& key) {
    return key.rfind("touch_", 0) == 0 || key == "swap_hands" || key == "auto_fire" ||
           key == "joystick_dead_zone" || key == SHOW_OPTION;
}
}  // namespace

TouchControls::TouchControls() {
    layer = DRAW_ORDER;
    set_process_mode(ProcessMode::ALWAYS);
}

void TouchControls::bind(ClassBuilder<TouchControls>& b) {
    b.property("force_visible", &TouchControls::force_visible)
        .property("joystick_zone_ratio", &TouchControls::joystick_zone_ratio)
        .property("edge_margin", &TouchControls::edge_margin)
        .property("top_reserved_height", &TouchControls::top_reserved_height);
}

TouchButton* TouchControls::button(const char* name) const {
    return dynamic_cast<TouchButton*>(find_child(name));
}

TouchJoystick* TouchControls::joystick() const {
    return dynamic_cast<TouchJoystick*>(find_child("Joystick"));
}

Control* TouchControls::root() const {
    return dynamic_cast<Control*>(find_child("Root", false));
}

void TouchControls::_ready() {
    layer = DRAW_ORDER;
    for (size_t i = 0; i < _base_radius.size(); ++i) {
        TouchButton* b = button(BUTTON_NAMES[i]);
        // Read before the first _apply_options, which overwrites radius with the scaled size; read
        // later, an already scaled value would be scaled again.
        _base_radius[i] = b ? b->radius : 0.0f;
    }
    if (TouchButton* exit = button("VehicleExit")) exit->hide();
    if (Events* events = Services::of(this).events()) {
        events->vehicle_entered.connect(
            [this](int slot, Node*) {
                if (slot != Role::of(this).local_slot) return;
                if (TouchButton* exit = button("VehicleExit")) exit->show();
            },
            this);
        events->vehicle_exited.connect(
            [this](int slot, Node*) {
                if (slot != Role::of(this).local_slot) return;
                if (TouchButton* exit = button("VehicleExit")) {
                    // A finger may still be on the button as it vanishes, so its action is let go
                    // first.
                    exit->force_release();
                    exit->hide();
                }
            },
            this);
        events->options_changed.connect(
            [this](const std::string& key, const Variant&) {
                if (is_touch_option(key)) _apply_options();
            },
            this);
    }
    if (Control* r = root()) r->resized.connect([this] { _layout(); }, this);
    _apply_options();
}

void TouchControls::_notification(int what) {
    // A finger's lift may never arrive while the application is away, which would leave its action
    // held.
    if (what == NOTIFICATION_APPLICATION_FOCUS_OUT || what == NOTIFICATION_APPLICATION_PAUSED) {
        release_all();
    }
}

Variant TouchControls::_option(const char* key) const {
    const SaveManager* save = Services::of(this).save_manager();
    return save ? save->get_option(key) : SaveManager::default_options().get(key);
}

void TouchControls::release_all() {
    for (const char* name : BUTTON_NAMES) {
        if (TouchButton* b = button(name)) b->force_release();
    }
    if (TouchJoystick* stick = joystick()) stick->stop();
    // A finger still down now has no owner, so its later drags and lift are ignored until it
    // presses again.
    _owners.clear();
}

void TouchControls::_apply_options() {
    const Input* in = Input::of(*this);
    const bool touchscreen = in != nullptr && in->is_touchscreen_available();
    visible = force_visible || touchscreen || _option(SHOW_OPTION).to_bool();
    if (!visible) release_all();
    _swap_hands = _option("swap_hands").to_bool();
    _size_scale = static_cast<float>(_option("touch_scale").to_float());
    if (Control* r = root()) {
        // The saved opacity is doubled and clamped: 0.3 gives 0.6, 0.5 and above give 1, and 0
        // still leaves 0.1.
        const float opacity =
            std::clamp(static_cast<float>(_option("touch_opacity").to_float()) * 2.0f, 0.1f, 1.0f);
        r->set_modulate(Color(1.0f, 1.0f, 1.0f, opacity));
    }
    if (TouchJoystick* stick = joystick()) {
        stick->dead_zone = static_cast<float>(_option("joystick_dead_zone").to_float());
    }
    if (TouchButton* fire = button("Fire")) {
        const bool auto_fire = _option("auto_fire").to_bool();
        // The button is released before its mode changes, and only on a real change, so touching
        // another option does not interrupt a held or latched shot.
        if (auto_fire != fire->toggle_mode) {
            fire->force_release();
            fire->toggle_mode = auto_fire;
        }
    }
    for (size_t i = 0; i < _base_radius.size(); ++i) {
        // Scaled from the stored base, so repeated changes do not compound: 22 at scale 1.5 is 33
        // each time.
        if (TouchButton* b = button(BUTTON_NAMES[i])) b->radius = _base_radius[i] * _size_scale;
    }
    _layout();
}

void TouchControls::_layout() {
    Control* r = root();
    if (r == nullptr) return;
    const Vector2 view = r->size();
    _insets = SafeArea::insets(this);
    // Positions are worked out for the right-hand corner and mirrored below, so a swapped layout
    // needs the left inset here.
    const float side = _swap_hands ? _insets.left : _insets.right;
    const float m = edge_margin + side;
    const float bottom = edge_margin + _insets.bottom;
    auto radius = [this](const char* name) {
        TouchButton* b = button(name);
        return b ? b->radius : 0.0f;
    };
    const float rf = radius("Fire"), rj = radius("Jump"), rg = radius("Grenade"),
                rv = radius("VehicleExit");
    const float w = view.x, h = view.y;
    // Same order as BUTTON_NAMES. In a view 640 wide with no insets, a margin of 14 and radii of
    // 22, Fire sits at x = 640 - 14 - 22 = 604 and Jump at 640 - 14 - 44 - 10 - 22 = 550; swapped,
    // Fire lands at 36.
    const Vector2 centres[] = {
        {w - m - rf, h - bottom - rf},
        {w - m - 2 * rf - 10 - rj, h - bottom - 0.6f * rj},
        {w - m - 0.6f * rg, h - bottom - 2 * rf - 8 - rg},
        {w - m - 2 * rf - 14 - rv, h - bottom - 2 * rj - 16 - rv},
    };
    for (size_t i = 0; i < std::size(centres); ++i) {
        TouchButton* b = button(BUTTON_NAMES[i]);
        if (b == nullptr) continue;
        Vector2 c = centres[i];
        if (_swap_hands) c.x = w - c.x;
        b->set_center(c);
    }
}

void TouchControls::_input(InputEvent& event) {
    Input* in = Input::of(*this);
    // Checked before visibility, so the same action can bring a hidden layer back.
    if (in != nullptr && in->is_action_pressed_event(event, TOGGLE_ACTION)) {
        if (SaveManager* save = Services::of(this).save_manager()) {
            save->set_option(SHOW_OPTION, !save->get_option(SHOW_OPTION).to_bool());
        }
        return;
    }
    if (!visible) return;
    bool consumed = false;
    if (const auto* finger = event.as<TouchEvent>()) {
        if (finger->pressed) {
            consumed = _press(finger->index, finger->position);
        } else {
            _release(finger->index);
        }
    } else if (const auto* moved = event.as<DragEvent>()) {
        consumed = _drag(moved->index, moved->position);
    } else if (in == nullptr || !in->is_touchscreen_available()) {
        // Reached only without a touchscreen, so one tap cannot count twice, as a touch and as a
        // mouse click.
        if (const auto* mouse = event.as<MouseButtonEvent>()) {
            if (mouse->button != MouseButton::LEFT) return;
            if (mouse->pressed) {
                consumed = _press(MOUSE_INDEX, mouse->position);
            } else {
                _release(MOUSE_INDEX);
            }
        } else if (const auto* motion = event.as<MouseMotionEvent>()) {
            if (_owners.count(MOUSE_INDEX) > 0) consumed = _drag(MOUSE_INDEX, motion->position);
        }
    }
    if (consumed) event.set_handled();
}

bool TouchControls::_press(int index, Vector2 point) {
    // Buttons come before the pause check and the stick zone, so they still respond in a paused
    // game and win where they overlap the zone. The first hit in BUTTON_NAMES order takes the
    // finger.
    for (const char* name : BUTTON_NAMES) {
        TouchButton* b = button(name);
        if (b != nullptr && b->hit_test(point)) {
            _owners[index] = b;
            b->press();
            return true;
        }
    }
    const SceneGraph* tree = graph();
    if (tree != nullptr && tree->is_paused()) return false;
    if (point.y < top_reserved_height + _insets.top) return false;
    Control* r = root();
    TouchJoystick* stick = joystick();
    if (r == nullptr || stick == nullptr || stick->is_active()) return false;
    const float left = _insets.left;
    const float right = r->size().x - _insets.right;
    // With a safe width of 640 from x = 0 and a ratio of 0.45 the zone is 288 wide: x below 288
    // starts the stick, or x above 352 when hands are swapped.
    const float zone = (right - left) * joystick_zone_ratio;
    const bool in_zone = _swap_hands ? point.x > right - zone : point.x < left + zone;
    if (!in_zone) return false;
    _owners[index] = stick;
    stick->start(point);
    return true;
}

bool TouchControls::_drag(int index, Vector2 point) {
    const auto it = _owners.find(index);
    if (it == _owners.end()) return false;
    auto* stick = dynamic_cast<TouchJoystick*>(it->second.get());
    // A finger that owns a button drags nothing, so sliding off the button does not release it.
    if (stick == nullptr) return false;
    stick->drag(point);
    return true;
}

void TouchControls::_release(int index) {
    const auto it = _owners.find(index);
    if (it == _owners.end()) return;
    Control* owner = it->second.get();
    _owners.erase(it);
    if (auto* stick = dynamic_cast<TouchJoystick*>(owner)) {
        stick->stop();
    } else if (auto* b = dynamic_cast<TouchButton*>(owner)) {
        // In toggle mode this does nothing, so the lift leaves the button latched until its next
        // press.
        b->release();
    }
}

}  // namespace tarvik
