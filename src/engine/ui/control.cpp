/*
 * Places controls, maps them to the screen, draws them and keeps focus, hover and translations up
 * to date. Layout is lazy: setters mark the control and the topmost control of its chain, and the
 * next query of position or size, or the next draw, lays out that whole tree from the top. Each
 * control gets its own rectangle first, then places its children, then the walk goes down.
 * Transforms and clipping read the stored rectangles, so they rely on a layout having run before
 * them. Focus and hover changes arrive through the graph's router, which is null outside a graph.
 */
#include "engine/ui/control.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/object/cached_cast.h"
#include "engine/render/screen_layer.h"
#include "engine/render/transformable.h"
#include "engine/render/viewport.h"
#include "engine/resource/translation_server.h"
#include "engine/ui/clipped_drawing.h"
#include "engine/ui/gui_router.h"

namespace tarvik {

namespace {

// Geometry queries made while a layout pass runs read the values being computed instead of
// starting another pass.
int g_layout_depth = 0;

// A wrapped label's height follows the width its container gives it, so a second pass lets
// containers see the settled heights.
constexpr int LAYOUT_PASSES = 2;

Transform2D translation(Vector2 offset) {
    return {{1.0f, 0.0f}, {0.0f, 1.0f}, offset};
}

// Fractions of the parent's size, 0 to 1. An equal pair on an axis pins the control to a point; an
// unequal pair makes it stretch with the parent.
struct PresetAnchors {
    float left, top, right, bottom;
};

PresetAnchors preset_anchors(Control::LayoutPreset preset) {
    switch (preset) {
        case Control::PRESET_TOP_LEFT:
            return {0, 0, 0, 0};
        case Control::PRESET_TOP_RIGHT:
            return {1, 0, 1, 0};
        case Control::PRESET_BOTTOM_LEFT:
            return {0, 1, 0, 1};
        case Control::PRESET_BOTTOM_RIGHT:
            return {1, 1, 1, 1};
        case Control::PRESET_CENTER_LEFT:
            return {0, 0.5f, 0, 0.5f};
        case Control::PRESET_CENTER_TOP:
            return {0.5f, 0, 0.5f, 0};
        case Control::PRESET_CENTER_RIGHT:
            return {1, 0.5f, 1, 0.5f};
        case Control::PRESET_CENTER_BOTTOM:
            return {0.5f, 1, 0.5f, 1};
        case Control::PRESET_CENTER:
            return {0.5f, 0.5f, 0.5f, 0.5f};
        case Control::PRESET_LEFT_WIDE:
            return {0, 0, 0, 1};
        case Control::PRESET_TOP_WIDE:
            return {0, 0, 1, 0};
        case Control::PRESET_RIGHT_WIDE:
            return {1, 0, 1, 1};
        case Control::PRESET_BOTTOM_WIDE:
            return {0, 1, 1, 1};
        case Control::PRESET_VCENTER_WIDE:
            return {0, 0.5f, 1, 0.5f};
        case Control::PRESET_HCENTER_WIDE:
            return {0.5f, 0, 0.5f, 1};
        case Control::PRESET_FULL_RECT:
            return {0, 0, 1, 1};
    }
    return {0, 0, 0, 0};
}

}  // namespace

Control::Control() = default;

Control::~Control() {
    // The id is non-zero while the control is connected. The callback captures this, so the
    // connection must not outlive the control.
    if (_language_connection != 0) {
        TranslationServer::instance().language_changed.disconnect(_language_connection);
    }
}

void Control::bind(ClassBuilder<Control>& b) {
    b.property("custom_minimum_size", &Control::custom_minimum_size,
               &Control::set_custom_minimum_size)
        .property("h_size_flags", &Control::h_size_flags, &Control::set_h_size_flags)
        .property("v_size_flags", &Control::v_size_flags, &Control::set_v_size_flags)
        .property("size_flags_stretch_ratio", &Control::stretch_ratio, &Control::set_stretch_ratio)
        .property("pivot_offset", &Control::pivot_offset, &Control::set_pivot_offset)
        .property("scale", &Control::scale, &Control::set_scale)
        .property("rotation", &Control::rotation, &Control::set_rotation)
        .property("clip_contents", &Control::clip_contents, &Control::set_clip_contents)
        .property("theme_type_variation", &Control::theme_type_variation,
                  &Control::set_theme_type_variation)
        .property("auto_translate", &Control::auto_translate, &Control::set_auto_translate)
        .property("anchor_left", &Control::_anchor_at<SIDE_LEFT>,
                  &Control::_set_anchor_at<SIDE_LEFT>)
        .property("anchor_top", &Control::_anchor_at<SIDE_TOP>, &Control::_set_anchor_at<SIDE_TOP>)
        .property("anchor_right", &Control::_anchor_at<SIDE_RIGHT>,
                  &Control::_set_anchor_at<SIDE_RIGHT>)
        .property("anchor_bottom", &Control::_anchor_at<SIDE_BOTTOM>,
                  &Control::_set_anchor_at<SIDE_BOTTOM>)
        .property("offset_left", &Control::_offset_at<SIDE_LEFT>,
                  &Control::_set_offset_at<SIDE_LEFT>)
        .property("offset_top", &Control::_offset_at<SIDE_TOP>, &Control::_set_offset_at<SIDE_TOP>)
        .property("offset_right", &Control::_offset_at<SIDE_RIGHT>,
                  &Control::_set_offset_at<SIDE_RIGHT>)
        .property("offset_bottom", &Control::_offset_at<SIDE_BOTTOM>,
                  &Control::_set_offset_at<SIDE_BOTTOM>)
        .property("mouse_filter", &Control::_mouse_filter_int, &Control::_set_mouse_filter_int)
        .property("focus_mode", &Control::_focus_mode_int, &Control::_set_focus_mode_int);
}

void Control::_set_mouse_filter_int(int filter) {
    // Numbers set by name may lie outside the enum, so they are clamped before the cast: 7 becomes
    // MOUSE_FILTER_IGNORE and -1 becomes MOUSE_FILTER_STOP.
    set_mouse_filter(static_cast<MouseFilter>(std::clamp(
        filter, static_cast<int>(MOUSE_FILTER_STOP), static_cast<int>(MOUSE_FILTER_IGNORE))));
}

void Control::_set_focus_mode_int(int mode) {
    set_focus_mode(static_cast<FocusMode>(
        std::clamp(mode, static_cast<int>(FOCUS_NONE), static_cast<int>(FOCUS_ALL))));
}

// --- layout ------------------------------------------------------------------------------------

void Control::set_anchor(Side side, float anchor) {
    _anchors[side] = anchor;
    // Marking is cheap and nothing is computed yet, so a run of setters costs one layout at the
    // next query.
    queue_layout();
}

void Control::set_offset(Side side, float offset) {
    _offsets[side] = offset;
    queue_layout();
}

void Control::set_anchors_preset(LayoutPreset preset, bool keep_offsets) {
    const PresetAnchors a = preset_anchors(preset);
    _anchors = {a.left, a.top, a.right, a.bottom};
    if (!keep_offsets) _offsets = {0, 0, 0, 0};
    queue_layout();
}

void Control::set_anchors_and_offsets_preset(LayoutPreset preset, float margin) {
    const PresetAnchors a = preset_anchors(preset);
    _anchors = {a.left, a.top, a.right, a.bottom};
    // The minimum is measured now and baked into the offsets. If it grows later, _layout_self
    // extends the rectangle to the right and down, even for a control pinned to the right or
    // bottom edge, until the preset is applied again.
    const Vector2 min = combined_minimum_size();
    const auto axis = [margin](float begin, float end, float extent, float& o0, float& o1) {
        if (begin != end) {  // spans the parent
            o0 = margin;
            o1 = -margin;
        } else if (begin == 0.0f) {
            o0 = margin;
            o1 = margin + extent;
        } else if (begin == 1.0f) {
            // Offsets count from the far edge: a margin of 10 and an extent of 30 give -40 and
            // -10.
            o0 = -margin - extent;
            o1 = -margin;
        } else {
            // The margin plays no part at a centre anchor. Flooring keeps the offsets whole for a
            // whole extent: 25 gives -12 and 13.
            o0 = -std::floor(extent / 2);
            o1 = o0 + extent;
        }
    };
    axis(a.left, a.right, min.x, _offsets[SIDE_LEFT], _offsets[SIDE_RIGHT]);
    axis(a.top, a.bottom, min.y, _offsets[SIDE_TOP], _offsets[SIDE_BOTTOM]);
    queue_layout();
}

Vector2 Control::position() {
    ensure_layout();
    return _position;
}

Vector2 Control::size() {
    ensure_layout();
    return _size;
}

// The inverse of _layout_self: anchors stay as they are and the offsets are solved from the wanted
// rectangle. With a parent 800 wide and a right anchor of 1, a right edge at 780 gives an offset
// of -20. For a child its container places, the offsets are stored but do not move it.
void Control::_update_offsets_from(const Rect2& rect) {
    const Rect2 parent = _parent_rect();
    _offsets[SIDE_LEFT] = rect.position.x - _anchors[SIDE_LEFT] * parent.size.x;
    _offsets[SIDE_TOP] = rect.position.y - _anchors[SIDE_TOP] * parent.size.y;
    _offsets[SIDE_RIGHT] = rect.end().x - _anchors[SIDE_RIGHT] * parent.size.x;
    _offsets[SIDE_BOTTOM] = rect.end().y - _anchors[SIDE_BOTTOM] * parent.size.y;
    queue_layout();
}

void Control::set_position(Vector2 position) {
    // Calling size() settles any pending layout first, so the parent size used to solve the
    // offsets is current.
    _update_offsets_from({position, size()});
}
void Control::set_size(Vector2 size) {
    _update_offsets_from({position(), size});
}

Rect2 Control::screen_rect() {
    ensure_layout();
    const Transform2D xf = screen_transform();
    const Vector2 a = xf.xform({}), b = xf.xform(_size);
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}

void Control::set_custom_minimum_size(Vector2 size) {
    _custom_minimum_size = size;
    queue_layout();
}

// Computed anew on each call and taken per axis: an own need of 80x20 with a custom minimum of
// 50x40 gives 80x40.
Vector2 Control::combined_minimum_size() {
    const Vector2 own = _minimum_size();
    return {std::max(own.x, _custom_minimum_size.x), std::max(own.y, _custom_minimum_size.y)};
}

void Control::set_h_size_flags(int flags) {
    _size_flags[0] = flags;
    queue_layout();
}

void Control::set_v_size_flags(int flags) {
    _size_flags[1] = flags;
    queue_layout();
}

void Control::set_stretch_ratio(float ratio) {
    // A negative ratio is stored as 0, so code that shares out room by ratio has no negative
    // weights to handle.
    _stretch_ratio = std::max(0.0f, ratio);
    queue_layout();
}

void Control::set_layout_free(bool free) {
    _layout_free = free;
    if (Control* p = parent_control()) p->queue_layout();
    queue_layout();
}

Control* Control::parent_control() const {
    return cached_cast<Control>(parent());
}

Control* Control::top_control() {
    // The chain ends at the first parent that is not a control, so a control below a plain node
    // heads a layout tree of its own.
    Control* top = this;
    while (Control* up = top->parent_control()) top = up;
    return top;
}

void Control::queue_layout() {
    _layout_dirty = true;
    // ensure_layout tests the flag of the top control alone; a mark left just on this one would
    // not start a pass.
    top_control()->_layout_dirty = true;
}

void Control::ensure_layout() {
    // The counter is shared by all control trees, so during a pass a query on another tree also
    // returns its stored rectangle.
    if (g_layout_depth > 0) return;
    Control* top = top_control();
    const Vector2 parent_size = top->_parent_rect().size;
    // Comparing the parent size catches a resized view, which marks no control as dirty.
    if (!top->_layout_dirty && parent_size == top->_laid_out_parent_size) return;
    ++g_layout_depth;
    for (int pass = 0; pass < LAYOUT_PASSES; ++pass) top->_layout_tree(0);
    --g_layout_depth;
    top->_laid_out_parent_size = parent_size;
    // The mark is dropped after both passes, so a queue_layout made by a hook while they run does
    // not start a further one.
    top->_layout_dirty = false;
}

Rect2 Control::_parent_rect() const {
    // Reads _size directly, since a pass needs the value just computed for the parent. The origin
    // is zero because positions are relative to the parent. Outside a tree the default view size
    // stands in, so controls can be measured before they are added.
    if (const Control* p = parent_control()) return {{}, p->_size};
    if (is_inside_tree()) return {{}, graph()->extension<Viewport>().view_size()};
    return {{}, Viewport::DEFAULT_VIEW_SIZE};
}

void Control::_layout_self() {
    const Control* p = parent_control();
    // The parent's _sort_children has already stored this rectangle; applying the anchors here
    // would overwrite it.
    if (p != nullptr && p->_is_container() && !_layout_free) return;  // placed by the container
    const Rect2 parent = _parent_rect();
    Vector2 begin{_anchors[SIDE_LEFT] * parent.size.x + _offsets[SIDE_LEFT],
                  _anchors[SIDE_TOP] * parent.size.y + _offsets[SIDE_TOP]};
    Vector2 end{_anchors[SIDE_RIGHT] * parent.size.x + _offsets[SIDE_RIGHT],
                _anchors[SIDE_BOTTOM] * parent.size.y + _offsets[SIDE_BOTTOM]};
    const Vector2 min = combined_minimum_size();
    // Begin stays put and the end gives way: a span from 10 to 30 with a minimum of 50 becomes 10
    // to 60. An end that falls before begin is lifted the same way.
    end.x = std::max(end.x, begin.x + min.x);
    end.y = std::max(end.y, begin.y + min.y);
    _set_layout_rect({begin, end - begin});
}

void Control::_layout_tree(int depth) {
    // Deep trees are a scene error; stop rather than exhaust the stack.
    constexpr int MAX_DEPTH = 256;
    if (depth > MAX_DEPTH) return;
    // The order matters: _sort_children needs this control's final size, and the children need the
    // rectangles it gives them before they lay out their own.
    _layout_self();
    _sort_children();
    _layout_dirty = false;
    for (size_t i = 0; i < child_count(); ++i) {
        // Children that are not controls end the walk. Controls below them have their own top and
        // are laid out when they are queried.
        if (auto* c = dynamic_cast<Control*>(child(i))) c->_layout_tree(depth + 1);
    }
}

void Control::_set_layout_rect(const Rect2& rect) {
    _position = rect.position;
    const bool changed = !(rect.size == _size);
    _size = rect.size;
    // Emitted after the new size is stored, so listeners read the current value. A move alone
    // emits nothing, and a size that differs between the two passes emits twice.
    if (changed) resized.emit();
}

// --- transforms ----------------------------------------------------------------------------------

Transform2D Control::control_transform() const {
    const Transform2D turn = _rotation == 0.0f ? Transform2D{{_scale.x, 0.0f}, {0.0f, _scale.y}, {}}
                                               : Transform2D::from_parts({}, _rotation, _scale);
    // Read right to left: move the pivot to the origin, turn and scale, then move it to its place
    // in the parent. At position (100, 50) with pivot (10, 10) and scale 2, the pivot lands on
    // (110, 60) and the local origin on (90, 40).
    const Transform2D local =
        translation(_position + _pivot_offset) * turn * translation(-_pivot_offset);
    if (const Control* p = parent_control()) return p->control_transform() * local;
    return local;
}

Transform2D Control::draw_transform() const {
    // The collector asks for the transform before it draws, so the layout must be current.
    const_cast<Control*>(this)->ensure_layout();
    const Control* top = this;
    while (const Control* up = top->parent_control()) top = up;
    // The qualified call is needed: the virtual one would come back to this method on the top
    // control and recurse without end. The transform from above the controls is applied once, at
    // the top.
    return top->Drawable::draw_transform() * control_transform();
}

Transform2D Control::screen_transform() const {
    // The nearest screen layer decides the view: its offset replaces the viewport's world
    // transform, which is added back after it when the layer follows the viewport. Without a
    // layer, the world transform applies whenever the control is in a tree.
    for (Node* n = parent(); n != nullptr; n = n->parent()) {
        if (auto* layer = dynamic_cast<ScreenLayer*>(n)) {
            Transform2D view = translation(layer->offset);
            if (layer->follow_viewport && is_inside_tree()) {
                view = view * graph()->extension<Viewport>().world_transform();
            }
            return view * draw_transform();
        }
    }
    if (!is_inside_tree()) return draw_transform();
    return graph()->extension<Viewport>().world_transform() * draw_transform();
}

// --- drawing ----------------------------------------------------------------------------------

void Control::_draw(Canvas& canvas) {
    // control_transform reads the stored rectangles without settling them, so the layout has to be
    // current before the clip is worked out.
    ensure_layout();
    // The clip is the intersection of this control's and its clipping ancestors' rectangles,
    // in this control's local pixels (controls scale but never rotate, so it stays a box).
    bool clipped = false;
    Rect2 clip;
    const Transform2D to_local = control_transform().affine_inverse();
    for (const Control* c = this; c != nullptr; c = c->parent_control()) {
        if (!c->_clip_contents) continue;
        const Transform2D xf = to_local * c->control_transform();
        const Vector2 a = xf.xform({}), b = xf.xform(c->_size);
        const Rect2 r{{std::min(a.x, b.x), std::min(a.y, b.y)},
                      {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
        // The first clipping rectangle is taken as it is; intersecting it with the default empty
        // one would clip everything away.
        clip = clipped ? ClippedDrawing::intersection(clip, r) : r;
        clipped = true;
    }
    if (!clipped) {
        _draw_control(canvas);
        return;
    }
    // When the clip is empty the callback is not run, so _draw_control must not carry work that is
    // needed on every frame.
    ClippedDrawing::draw(canvas, clip, [this](Canvas& inner) { _draw_control(inner); });
}

// --- focus and pointer ---------------------------------------------------------------------------

void Control::set_focus_mode(FocusMode mode) {
    _focus_mode = mode;
    // A control that can no longer hold the focus gives it up at once.
    if (mode == FOCUS_NONE && has_focus()) release_focus();
}

Control* Control::focus_neighbor(FocusDirection direction) const {
    return _neighbors[direction].get();
}

void Control::set_focus_neighbor(FocusDirection direction, Control* neighbor) {
    _neighbors[direction] = neighbor;
}

GuiRouter* Control::router() const {
    return is_inside_tree() ? &GuiRouter::of(*graph()) : nullptr;
}

const Input* Control::input() const {
    GuiRouter* r = router();
    return r ? &r->input() : nullptr;
}

bool Control::grab_focus() {
    GuiRouter* r = router();
    // FOCUS_CLICK does not stand in the way here; of the modes, FOCUS_NONE alone refuses. A hidden
    // ancestor refuses too.
    if (r == nullptr || _focus_mode == FOCUS_NONE || !is_visible_in_tree()) return false;
    r->set_focus(this);
    return true;
}

void Control::release_focus() {
    // The owner test keeps a control from clearing focus that another one holds.
    if (GuiRouter* r = router(); r != nullptr && r->focus_owner() == this) r->set_focus(nullptr);
}

bool Control::has_focus() const {
    const GuiRouter* r = router();
    return r != nullptr && r->focus_owner() == this;
}

void Control::_notify_focus(bool focused) {
    // The widget's own hook runs before the signal, so listeners find its state already updated.
    _focus_changed(focused);
    if (focused) {
        focus_entered.emit();
    } else {
        focus_exited.emit();
    }
}

void Control::_set_hovered(bool hovered) {
    // Repeated reports of the same state stop here, which keeps mouse_entered and mouse_exited
    // strictly alternating.
    if (_hovered == hovered) return;
    _hovered = hovered;
    _hover_changed(hovered);
    if (hovered) {
        mouse_entered.emit();
    } else {
        mouse_exited.emit();
    }
}

void Control::_notification(int what) {
    switch (what) {
        case NOTIFICATION_ENTER_TREE:
            queue_layout();
            // The zero test prevents a second connection, which would run _language_changed twice
            // for each switch.
            if (_language_connection == 0) {
                _language_connection = TranslationServer::instance().language_changed.connect(
                    [this] { _language_changed(); }, this);
            }
            // The language may have changed while the control was outside the tree and not
            // connected, so its texts are refreshed on entry.
            _translation_changed();
            break;
        case NOTIFICATION_EXIT_TREE:
            if (Control* p = parent_control()) p->queue_layout();
            TranslationServer::instance().language_changed.disconnect(_language_connection);
            // Zero lets the next entry connect again and tells the destructor there is nothing
            // left to disconnect.
            _language_connection = 0;
            if (GuiRouter* r = router()) r->_control_leaving(this);
            break;
        case NOTIFICATION_PARENTED:
        case NOTIFICATION_UNPARENTED:
            // A new parent can mean a different top control and a different rectangle to lay out
            // in.
            queue_layout();
            break;
        default:
            break;
    }
}

void Control::_visibility_changed() {
    // Containers leave hidden children out, so the siblings have to be placed again when one is
    // shown or hidden.
    if (Control* p = parent_control()) p->queue_layout();
    queue_layout();
    if (!is_visible()) {
        if (GuiRouter* r = router()) r->_control_hidden(this);
    }
}

// --- translation -------------------------------------------------------------------------------

void Control::set_auto_translate(bool translate) {
    if (_auto_translate == translate) return;
    _auto_translate = translate;
    _translation_changed();
    queue_layout();
}

std::string Control::tr(std::string_view key) const {
    // With translation off, or for an empty key, the text is returned as given without asking the
    // server.
    if (!_auto_translate || key.empty()) return std::string(key);
    return TranslationServer::instance().translate(key);
}

void Control::_language_changed() {
    _translation_changed();
    // Translated texts differ in length, so minimum sizes, and the rectangles that depend on them,
    // may change.
    queue_layout();
}

}  // namespace tarvik
