// GuiRouter: the graph's input routing and focus owner. Each event goes through three stages
// and stops at the first that marks it handled: the listeners' `_input` (last in tree order
// first), then the GUI (pointer events to the control under the pointer and up through the
// controls that pass them, the rest to the focused control, then focus navigation), then the
// listeners' `_unhandled_input`. Only nodes that may process now take part.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/input/input_event.h"
#include "engine/input/input_fwd.h"
#include "engine/object/object.h"
#include "engine/scene/scene_graph.h"
#include "engine/signal/signal.h"
#include "engine/ui/control.h"

namespace tarvik {

class GuiRouter : public GraphExtension {
public:
    /// Pointer id of the mouse; fingers use their own index.
    static constexpr int MOUSE_POINTER = -1000;

    explicit GuiRouter(SceneGraph& graph) : _graph(graph) {}
    ~GuiRouter() override = default;
    GuiRouter(const GuiRouter&) = delete;
    GuiRouter& operator=(const GuiRouter&) = delete;

    static GuiRouter& of(SceneGraph& graph) { return graph.extension<GuiRouter>(); }

    /// Routes every event `input` flushes from now on, and checks actions against its map; the
    /// input follows this graph's steps. Either may go away first: a router that is gone
    /// leaves a handler that does nothing, and an input that is gone is no longer used.
    void attach(Input& input);
    void detach();
    /// The graph's input (Input::of): the attached one while it lives and follows this graph.
    Input& input() const;

    void route(InputEvent& event);

    Control* focus_owner() const { return _focus.get(); }
    /// Null clears the focus. The old owner hears focus_exited before the new one hears
    /// focus_entered.
    void set_focus(Control* control);
    /// The control the focus moves to from the owner in that direction, or null.
    Control* find_focus_target(Control::FocusDirection direction);
    /// The control under a view point that pointer events would reach first, or null.
    Control* control_at(Vector2 view_point);
    Control* hovered() const { return _hovered.get(); }

    /// Gives the rest of a pointer's press (its moves and release) to `control`; the control
    /// that had it is told.
    void take_pointer(int pointer, Control* control);

    /// While set, pointer presses outside this control hide it and go no further.
    void set_modal(Control* control) { _modal = control; }
    Control* modal() const { return _modal.get(); }

    Signal<Control*> focus_changed;

    /// Called by controls.
    void _control_leaving(Control* control);
    void _control_hidden(Control* control);

private:
    void _stage(InputEvent& event, bool before_gui);
    void _gui(InputEvent& event);
    void _gui_pointer(InputEvent& event);
    void _gui_focused(InputEvent& event);
    /// Gives the event to `target` and up through its ancestors while they pass it on; with
    /// `until_handled` (wheel turns, a captured pointer's moves) a stopping control does not
    /// end the climb, so a scroll area above a button still scrolls.
    void _deliver(Control* target, InputEvent& event, bool until_handled);
    void _update_hover(Vector2 view_point);
    Control* _hit(Control* control, Vector2 view_point, int depth);
    std::vector<Control*> _focusable_controls();
    static int _pointer_of(const InputEvent& event);

    /// The attached input when it is still alive and following this graph.
    Input* _live_input() const;

    SceneGraph& _graph;
    Input* _input = nullptr;
    /// Held by the event handler weakly, so that it does nothing once the router is gone.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    Ref<Control> _focus;
    Ref<Control> _hovered;
    Ref<Control> _modal;
    std::map<int, Ref<Control>> _captures;  ///< pointer id -> control that took its press
};

}  // namespace tarvik
