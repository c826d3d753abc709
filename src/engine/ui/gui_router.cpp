/*
 * Takes input events from an Input and passes them through three stages: listeners first, then the
 * controls, then listeners again for what is still unhandled. Pointer events go to the control
 * that captured the pointer or else to the topmost one under it, while other events go to the
 * focused control and may then move the focus. Focus, hover, the modal control and captures are
 * kept as handles, because handlers called on the way may free controls or change this state. Each
 * handle is therefore read and checked for null before use.
 */
#include "engine/ui/gui_router.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/input/input_graph_link.h"
#include "engine/render/screen_layer.h"
#include "engine/scene/node.h"
#include "engine/ui/focus_search.h"
#include "engine/ui/input_listener.h"

namespace tarvik {

namespace {

// Bounds the recursion of _hit; controls nested deeper than this below the starting control can't
// be hit.
constexpr int MAX_HIT_DEPTH = 256;

// Lists a parent before its children and siblings in order. Listener order and the Tab order both
// rest on this.
void collect_nodes(Node* node, std::vector<Node*>& out) {
    out.push_back(node);
    for (size_t i = 0; i < node->child_count(); ++i) collect_nodes(node->child(i), out);
}

bool is_pointer_event(const InputEvent& e) {
    return e.is<MouseButtonEvent>() || e.is<MouseMotionEvent>() || e.is<TouchEvent>() ||
           e.is<DragEvent>();
}

struct TopControl {
    Control* control;
    int layer;
    size_t order;
};

/// Top-level controls (whose parent is no control) with the screen layer they draw in.
void collect_tops(Node* node, int layer, bool hidden, std::vector<TopControl>& out) {
    if (auto* c = dynamic_cast<Control*>(node)) {
        if (!hidden) out.push_back({c, layer, out.size()});
        // The walk ends at a control, because _hit searches the controls below it.
        return;
    }
    if (auto* l = dynamic_cast<ScreenLayer*>(node)) {
        // A nested layer replaces the number of the outer one, but hiddenness is inherited: a
        // visible layer inside a hidden one stays hidden.
        layer = l->layer;
        hidden = hidden || !l->visible;
    }
    for (size_t i = 0; i < node->child_count(); ++i) {
        collect_tops(node->child(i), layer, hidden, out);
    }
}

}  // namespace

// Detaching first clears the handler on the previous input, so that one no longer routes events
// here.
void GuiRouter::attach(Input& input) {
    detach();
    _input = &input;
    if (InputGraphLink::of(_graph).input() != &input) input.follow(_graph);
    // The handler captures a bare `this`, so it checks that _alive still exists before touching
    // the router; after that, events are ignored.
    std::weak_ptr<int> alive = _alive;
    input.set_event_handler([this, alive](InputEvent& event) {
        if (alive.lock()) route(event);
    });
}

void GuiRouter::detach() {
    if (Input* input = _live_input()) input->set_event_handler(nullptr);
    _input = nullptr;
}

Input* GuiRouter::_live_input() const {
    // The link forgets an input that is destroyed, so asking it is always safe.
    if (_input == nullptr || InputGraphLink::of(_graph).input() != _input) return nullptr;
    return _input;
}

Input& GuiRouter::input() const {
    return Input::of(_graph);
}

void GuiRouter::route(InputEvent& event) {
    _stage(event, true);
    if (!event.is_handled()) _gui(event);
    if (!event.is_handled()) _stage(event, false);
}

void GuiRouter::_stage(InputEvent& event, bool before_gui) {
    std::vector<Node*> nodes;
    collect_nodes(_graph.root(), nodes);
    // All listeners are gathered before the first is called, so nodes added by a listener wait for
    // the next stage or event.
    std::vector<Ref<Node>> listeners;
    for (Node* n : nodes) {
        if (dynamic_cast<InputListener*>(n) != nullptr) listeners.emplace_back(n);
    }
    // Last in tree order first: what is drawn on top hears first. Handles, because a listener
    // may free others.
    for (auto it = listeners.rbegin(); it != listeners.rend() && !event.is_handled(); ++it) {
        Node* n = it->get();
        // Checked right before the call, since an earlier listener may have freed this one,
        // removed it from the tree or stopped its processing.
        if (n == nullptr || !n->is_inside_tree() || !n->can_process()) continue;
        auto* listener = dynamic_cast<InputListener*>(n);
        if (before_gui) {
            listener->_input(event);
        } else {
            listener->_unhandled_input(event);
        }
    }
}

void GuiRouter::_gui(InputEvent& event) {
    if (is_pointer_event(event)) {
        _gui_pointer(event);
    } else {
        _gui_focused(event);
    }
}

// Fingers are told apart by their index, so each has a capture of its own; all other events share
// the mouse's.
int GuiRouter::_pointer_of(const InputEvent& e) {
    if (const auto* t = e.as<TouchEvent>()) return t->index;
    if (const auto* d = e.as<DragEvent>()) return d->index;
    return MOUSE_POINTER;
}

void GuiRouter::_gui_pointer(InputEvent& event) {
    const Vector2 at = event.position();
    const int pointer = _pointer_of(event);
    // Done before the capture check, so hover follows the mouse even while another control holds
    // the pointer. Touches don't change it.
    if (event.is<MouseMotionEvent>()) _update_hover(at);
    const auto* button = event.as<MouseButtonEvent>();
    const bool wheel = button != nullptr && button->button >= MouseButton::WHEEL_UP &&
                       button->button <= MouseButton::WHEEL_RIGHT;
    // A wheel step is no press: it neither captures the pointer, moves the focus nor closes the
    // modal control.
    const bool press = event.is_pressed() && !wheel;

    // A press belongs to the control it started on until the pointer is released.
    if (!press && !wheel) {
        const auto captured = _captures.find(pointer);
        if (captured != _captures.end()) {
            Control* owner = captured->second.get();
            // Erased after the owner is read, as the iterator dies here, and before delivery, so
            // that a capture made by the release handler is kept.
            if (event.is_released()) _captures.erase(captured);
            if (owner != nullptr && owner->is_inside_tree()) {
                _deliver(owner, event, true);
                event.set_handled();
            }
            // If the owner is gone, the event reaches no other control, but it stays unhandled and
            // so goes on to the listeners' last stage.
            return;
        }
    }
    Control* modal = _modal.get();
    if (press && modal != nullptr && modal->is_visible_in_tree()) {
        if (!modal->screen_rect().has_point(at)) {
            modal->hide();
            // The press that closes the modal control is used up, so it doesn't also activate what
            // lies beneath.
            event.set_handled();
            return;
        }
    }
    Control* target = control_at(at);
    if (target == nullptr) return;
    if (press) {
        // Captured before the focus and input callbacks run, so that a take_pointer call made in
        // them replaces this entry instead of being overwritten.
        _captures[pointer] = target;
        if (target->focus_mode() != Control::FOCUS_NONE) target->grab_focus();
    }
    _deliver(target, event, wheel);
}

// Walks from the target up through its parent controls. Normally the first one with
// MOUSE_FILTER_STOP ends the walk. With `until_handled`, a stop is merely remembered and the walk
// goes on, so a wheel step over a control that ignores it can still reach a parent that scrolls.
void GuiRouter::_deliver(Control* target, InputEvent& event, bool until_handled) {
    const Vector2 view_point = event.has_position() ? event.position() : Vector2{};
    bool stopped = false;
    Ref<Control> current = target;
    while (Control* c = current.get()) {
        if (c->mouse_filter() != Control::MOUSE_FILTER_IGNORE) {
            if (event.has_position()) {
                event.set_position(c->screen_transform().affine_inverse().xform(view_point));
            }
            c->_gui_input(event);
            // The view position is put back after each call, because later receivers must not see
            // this control's local coordinates.
            if (event.has_position()) event.set_position(view_point);
            if (event.is_handled()) return;
            stopped = stopped || c->mouse_filter() == Control::MOUSE_FILTER_STOP;
            if (stopped && !until_handled) break;
        }
        current = c->is_inside_tree() ? c->parent_control() : nullptr;
    }
    // A stop on the way uses the event up even if no control handled it; without one, the event
    // goes on to the unhandled stage.
    if (stopped) event.set_handled();
}

void GuiRouter::take_pointer(int pointer, Control* control) {
    const auto it = _captures.find(pointer);
    Control* before = it == _captures.end() ? nullptr : it->second.get();
    if (before == control) return;
    // The new owner is recorded first, so the old one already sees the pointer as taken when
    // _pointer_cancelled runs.
    _captures[pointer] = control;
    if (before != nullptr) before->_pointer_cancelled();
}

void GuiRouter::_update_hover(Vector2 view_point) {
    Control* now = control_at(view_point);
    Control* before = _hovered.get();
    if (now == before) return;
    _hovered = now;
    if (before != nullptr) before->_set_hovered(false);
    if (now != nullptr) now->_set_hovered(true);
}

Control* GuiRouter::control_at(Vector2 view_point) {
    if (Control* modal = _modal.get(); modal != nullptr && modal->is_visible_in_tree()) {
        // A miss on the modal control falls through to the others, so they can still be hovered
        // beside it.
        if (Control* hit = _hit(modal, view_point, 0)) return hit;
    }
    std::vector<TopControl> tops;
    collect_tops(_graph.root(), 0, false, tops);
    // Topmost first: the higher layer wins, and within a layer the control later in the tree.
    std::sort(tops.begin(), tops.end(), [](const TopControl& a, const TopControl& b) {
        return a.layer != b.layer ? a.layer > b.layer : a.order > b.order;
    });
    for (const TopControl& top : tops) {
        if (Control* hit = _hit(top.control, view_point, 0)) return hit;
    }
    return nullptr;
}

// Children are tried before the control itself, the last one first. They can be hit outside its
// bounds unless it clips its contents. A control with MOUSE_FILTER_IGNORE is never the result, but
// its children can be.
Control* GuiRouter::_hit(Control* control, Vector2 view_point, int depth) {
    if (depth > MAX_HIT_DEPTH || !control->is_visible() || !control->can_process()) return nullptr;
    const Vector2 local = control->screen_transform().affine_inverse().xform(view_point);
    const bool inside = control->has_point(local);
    if (control->clip_contents() && !inside) return nullptr;
    for (size_t i = control->child_count(); i-- > 0;) {
        if (auto* c = dynamic_cast<Control*>(control->child(i))) {
            if (Control* hit = _hit(c, view_point, depth + 1)) return hit;
        }
    }
    if (inside && control->mouse_filter() != Control::MOUSE_FILTER_IGNORE) return control;
    return nullptr;
}

void GuiRouter::_gui_focused(InputEvent& event) {
    Control* owner = _focus.get();
    if (owner == nullptr) return;
    if (!owner->is_visible_in_tree() || !owner->can_process()) return;
    owner->_gui_input(event);
    if (event.is_handled()) return;
    struct Move {
        const char* action;
        Control::FocusDirection direction;
    };
    static constexpr Move MOVES[] = {
        {"ui_left", Control::FOCUS_LEFT},       {"ui_right", Control::FOCUS_RIGHT},
        {"ui_up", Control::FOCUS_TOP},          {"ui_down", Control::FOCUS_BOTTOM},
        {"ui_focus_next", Control::FOCUS_NEXT}, {"ui_focus_prev", Control::FOCUS_PREVIOUS},
    };
    const Input& map = input();
    for (const Move& move : MOVES) {
        // Asking has_action first lets an input map leave out some of these actions.
        if (!map.has_action(move.action) ||
            !map.is_action_pressed_event(event, move.action, true)) {
            continue;
        }
        if (Control* target = find_focus_target(move.direction)) target->grab_focus();
        // Handled even when there is nowhere to go, so a press at the edge of a menu doesn't reach
        // the unhandled stage.
        event.set_handled();
        return;
    }
}

// _focus changes before either side is notified, so listeners see the new owner. If one of them
// moves the focus again, that nested call emits its own signal, and the checks below keep this one
// from announcing an outdated owner.
void GuiRouter::set_focus(Control* control) {
    Control* before = _focus.get();
    if (control == before) return;
    _focus = control;
    if (before != nullptr) before->_notify_focus(false);
    // A focus_exited listener may have moved the focus already.
    if (control != nullptr && _focus.get() == control) control->_notify_focus(true);
    if (_focus.get() == control) focus_changed.emit(control);
}

std::vector<Control*> GuiRouter::_focusable_controls() {
    std::vector<Node*> nodes;
    collect_nodes(_graph.root(), nodes);
    std::vector<Control*> out;
    for (Node* n : nodes) {
        auto* c = dynamic_cast<Control*>(n);
        // Only FOCUS_ALL qualifies for a search; controls with another mode than FOCUS_NONE can
        // still gain focus by a press or as a set neighbour.
        if (c != nullptr && c->focus_mode() == Control::FOCUS_ALL && c->is_visible_in_tree() &&
            c->can_process()) {
            out.push_back(c);
        }
    }
    return out;
}

Control* GuiRouter::find_focus_target(Control::FocusDirection direction) {
    Control* owner = _focus.get();
    if (owner == nullptr) return nullptr;
    // A set neighbour goes before any search, but one that is hidden, outside the tree or not
    // focusable is passed over and the search decides.
    if (Control* set = owner->focus_neighbor(direction)) {
        if (set->is_inside_tree() && set->is_visible_in_tree() &&
            set->focus_mode() != Control::FOCUS_NONE) {
            return set;
        }
    }
    const std::vector<Control*> candidates = _focusable_controls();
    if (direction == Control::FOCUS_NEXT || direction == Control::FOCUS_PREVIOUS) {
        return FocusSearch::in_tree_order(candidates, owner, direction == Control::FOCUS_NEXT);
    }
    return FocusSearch::nearest(candidates, owner, direction);
}

// Captures need no cleanup here, because _gui_pointer checks that the owner is inside the tree
// before delivering.
void GuiRouter::_control_leaving(Control* control) {
    if (Control* f = _focus.get(); f != nullptr && (f == control)) set_focus(nullptr);
    if (_hovered.get() == control) _hovered = nullptr;
    if (_modal.get() == control) _modal = nullptr;
}

void GuiRouter::_control_hidden(Control* control) {
    Control* f = _focus.get();
    // Hiding a control hides what is below it, so focus and hover are dropped for descendants too.
    // A modal control below it needs no such step, as its visibility in the tree is tested at each
    // use.
    if (f != nullptr && (f == control || control->is_ancestor_of(f))) set_focus(nullptr);
    if (Control* h = _hovered.get(); h != nullptr && (h == control || control->is_ancestor_of(h))) {
        h->_set_hovered(false);
        _hovered = nullptr;
    }
    if (_modal.get() == control) _modal = nullptr;
}

}  // namespace tarvik
