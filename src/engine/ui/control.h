// Control: the base of every user-interface element. It is laid out in its parent's rectangle
// by anchors and offsets (or by a container), reports a minimum size, takes part in focus and
// pointer routing, reads its looks from the nearest theme up the tree and translates its
// texts. Controls draw through the frame's draw list like every other drawable.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math_types.h"
#include "engine/input/input_event.h"
#include "engine/input/input_fwd.h"
#include "engine/render/drawable.h"
#include "engine/signal/signal.h"
#include "engine/text/text_fwd.h"
#include "engine/ui/style_box.h"
#include "engine/ui/theme.h"

namespace tarvik {

class GuiRouter;

class Control : public Drawable {
    TARVIK_CLASS(Control, Drawable)

public:
    enum LayoutPreset {
        PRESET_TOP_LEFT,
        PRESET_TOP_RIGHT,
        PRESET_BOTTOM_LEFT,
        PRESET_BOTTOM_RIGHT,
        PRESET_CENTER_LEFT,
        PRESET_CENTER_TOP,
        PRESET_CENTER_RIGHT,
        PRESET_CENTER_BOTTOM,
        PRESET_CENTER,
        PRESET_LEFT_WIDE,
        PRESET_TOP_WIDE,
        PRESET_RIGHT_WIDE,
        PRESET_BOTTOM_WIDE,
        PRESET_VCENTER_WIDE,
        PRESET_HCENTER_WIDE,
        PRESET_FULL_RECT,
    };
    /// Size flags say how a container places a child in the space it offers.
    enum SizeFlags : int {
        SIZE_SHRINK_BEGIN = 0,
        SIZE_FILL = 1,
        SIZE_EXPAND = 2,
        SIZE_EXPAND_FILL = 3,
        SIZE_SHRINK_CENTER = 4,
        SIZE_SHRINK_END = 8,
    };
    enum MouseFilter { MOUSE_FILTER_STOP, MOUSE_FILTER_PASS, MOUSE_FILTER_IGNORE };
    enum FocusMode { FOCUS_NONE, FOCUS_CLICK, FOCUS_ALL };
    /// Focus neighbours by direction; NEXT and PREVIOUS are the Tab order.
    enum FocusDirection {
        FOCUS_LEFT,
        FOCUS_TOP,
        FOCUS_RIGHT,
        FOCUS_BOTTOM,
        FOCUS_NEXT,
        FOCUS_PREVIOUS
    };

    Control();
    ~Control() override;
    static void bind(ClassBuilder<Control>& b);

    // --- layout -------------------------------------------------------------------------------
    float anchor(Side side) const { return _anchors[side]; }
    float offset(Side side) const { return _offsets[side]; }
    void set_anchor(Side side, float anchor);
    void set_offset(Side side, float offset);
    /// Sets the anchors only; offsets stay unless `keep_offsets` is false, when they become 0.
    void set_anchors_preset(LayoutPreset preset, bool keep_offsets = false);
    /// Anchors and offsets so that the control sits at the preset's place at its minimum size
    /// (or spans the parent for the wide presets), `margin` pixels from the parent's edges.
    void set_anchors_and_offsets_preset(LayoutPreset preset, float margin = 0.0f);

    /// Position in the parent control's rectangle (or the view's, at the top), and size.
    Vector2 position();
    Vector2 size();
    Rect2 rect() { return {position(), size()}; }
    /// Moves the offsets so that the rectangle starts at `position` / has `size`.
    void set_position(Vector2 position);
    void set_size(Vector2 size);
    /// The rectangle in view pixels (through screen layer offsets and scales).
    Rect2 screen_rect();

    Vector2 custom_minimum_size() const { return _custom_minimum_size; }
    void set_custom_minimum_size(Vector2 size);
    /// The larger of the custom minimum and what the control needs itself.
    Vector2 combined_minimum_size();

    int h_size_flags() const { return _size_flags[0]; }
    int v_size_flags() const { return _size_flags[1]; }
    void set_h_size_flags(int flags);
    void set_v_size_flags(int flags);
    float stretch_ratio() const { return _stretch_ratio; }
    void set_stretch_ratio(float ratio);

    /// Scale, then rotation, applied around `pivot_offset` (local pixels) when drawing and
    /// hit-testing; the layout places the unturned rectangle.
    Vector2 pivot_offset() const { return _pivot_offset; }
    void set_pivot_offset(Vector2 pivot) { _pivot_offset = pivot; }
    Vector2 scale() const { return _scale; }
    void set_scale(Vector2 scale) { _scale = scale; }
    /// Radians, clockwise on the screen (y points down).
    float rotation() const { return _rotation; }
    void set_rotation(float radians) { _rotation = radians; }

    /// Placed by its own anchors and offsets even inside a container, which leaves it out of
    /// its layout (popups, floating badges).
    bool is_layout_free() const { return _layout_free; }
    void set_layout_free(bool free);
    /// Draw this control and its children only inside its rectangle.
    bool clip_contents() const { return _clip_contents; }
    void set_clip_contents(bool clip) { _clip_contents = clip; }

    /// Marks the layout of this control's tree for recomputation before the next query.
    void queue_layout();
    /// Runs the layout of the whole control tree this control belongs to when it is stale.
    void ensure_layout();

    // --- pointer and focus ---------------------------------------------------------------------
    MouseFilter mouse_filter() const { return _mouse_filter; }
    void set_mouse_filter(MouseFilter filter) { _mouse_filter = filter; }
    FocusMode focus_mode() const { return _focus_mode; }
    void set_focus_mode(FocusMode mode);
    Control* focus_neighbor(FocusDirection direction) const;
    void set_focus_neighbor(FocusDirection direction, Control* neighbor);

    /// Takes the focus when in a graph, visible and focusable; false otherwise.
    bool grab_focus();
    void release_focus();
    bool has_focus() const;
    /// Whether the point (in local pixels) belongs to the control.
    virtual bool has_point(Vector2 local) { return Rect2({}, size()).has_point(local); }
    /// True while the mouse is over the control.
    bool is_hovered() const { return _hovered; }

    Signal<> focus_entered;
    Signal<> focus_exited;
    Signal<> mouse_entered;
    Signal<> mouse_exited;
    Signal<> resized;
    Signal<> minimum_size_changed;

    // --- theme ----------------------------------------------------------------------------------
    const std::shared_ptr<Theme>& theme() const { return _theme; }
    void set_theme(std::shared_ptr<Theme> theme);
    const std::string& theme_type_variation() const { return _theme_type_variation; }
    void set_theme_type_variation(const std::string& variation);

    void add_theme_color_override(std::string_view name, Color color);
    void add_theme_constant_override(std::string_view name, int value);
    void add_theme_font_size_override(std::string_view name, int size);
    void add_theme_font_override(std::string_view name, std::shared_ptr<Font> font);
    void add_theme_stylebox_override(std::string_view name, std::shared_ptr<StyleBox> box);
    void remove_theme_overrides();

    /// Own override, then each theme up the tree for the variation's chain and the class
    /// chain, then the default theme; a fallback value when nothing defines it.
    Color theme_color(std::string_view name);
    int theme_constant(std::string_view name);
    int theme_font_size(std::string_view name);
    std::shared_ptr<Font> theme_font(std::string_view name);
    /// Never null: an empty box when nothing defines it.
    std::shared_ptr<StyleBox> theme_stylebox(std::string_view name);

    // --- translation ----------------------------------------------------------------------------
    bool auto_translate() const { return _auto_translate; }
    void set_auto_translate(bool translate);
    /// `key` translated when auto-translation is on, else the key itself.
    std::string tr(std::string_view key) const;

    /// The router of this control's graph, or null outside a graph.
    GuiRouter* router() const;
    /// The input map events are checked against: the graph's; nullptr outside a graph.
    const Input* input() const;

    // --- hooks for widgets -----------------------------------------------------------------------
    /// Events routed to this control: pointer events in local pixels, the rest while focused.
    virtual void _gui_input(InputEvent& /*event*/) {}
    /// What the control needs without its custom minimum.
    virtual Vector2 _minimum_size() { return {}; }
    /// Lays out children (containers); the control's own rectangle is set already.
    virtual void _sort_children() {}
    /// Containers place their children themselves; anchors then do not apply to them.
    virtual bool _is_container() const { return false; }
    /// Own drawing, in local pixels, before the children.
    virtual void _draw_control(Canvas& /*canvas*/) {}
    /// Texts need translating again (language or switch changed).
    virtual void _translation_changed() {}
    virtual void _focus_changed(bool /*focused*/) {}
    virtual void _hover_changed(bool /*hovered*/) {}
    /// A pointer this control took the press of now belongs to another (a scroll area that
    /// started dragging): its release will not come here.
    virtual void _pointer_cancelled() {}

    void _draw(Canvas& canvas) final;
    Transform2D draw_transform() const override;
    /// Local to the nearest non-control ancestor's space (a transformable's, or the layer's).
    Transform2D control_transform() const;
    /// Local pixels to view pixels.
    Transform2D screen_transform() const;

    /// Set by the parent container or the layout pass; not for direct use.
    void _set_layout_rect(const Rect2& rect);
    /// The parent as a control, or null when the parent is something else.
    Control* parent_control() const;
    /// The topmost control of the uninterrupted chain of control ancestors.
    Control* top_control();

    /// Called by the router.
    void _set_hovered(bool hovered);
    void _notify_focus(bool focused);

protected:
    void _notification(int what) override;
    void _visibility_changed() override;

private:
    // Per-side and enum accessors in the shape the class registry binds (scene files set
    // "anchor_left", "mouse_filter" and the like by name).
    template <Side S>
    float _anchor_at() const {
        return _anchors[S];
    }
    template <Side S>
    void _set_anchor_at(float anchor) {
        set_anchor(S, anchor);
    }
    template <Side S>
    float _offset_at() const {
        return _offsets[S];
    }
    template <Side S>
    void _set_offset_at(float offset) {
        set_offset(S, offset);
    }
    int _mouse_filter_int() const { return _mouse_filter; }
    void _set_mouse_filter_int(int filter);
    int _focus_mode_int() const { return _focus_mode; }
    void _set_focus_mode_int(int mode);

    void _layout_self();
    void _layout_tree(int depth);
    Rect2 _parent_rect() const;
    void _update_offsets_from(const Rect2& rect);
    void _language_changed();
    template <class T, class Lookup>
    std::optional<T> _lookup(std::string_view name, Lookup lookup);

    std::array<float, 4> _anchors{0, 0, 0, 0};
    std::array<float, 4> _offsets{0, 0, 0, 0};
    Vector2 _position;
    Vector2 _size;
    Vector2 _custom_minimum_size;
    std::array<int, 2> _size_flags{SIZE_FILL, SIZE_FILL};
    float _stretch_ratio = 1.0f;
    Vector2 _pivot_offset;
    Vector2 _scale{1.0f, 1.0f};
    float _rotation = 0.0f;
    bool _clip_contents = false;
    bool _layout_free = false;
    bool _layout_dirty = true;
    Vector2 _laid_out_parent_size{-1.0f, -1.0f};

    MouseFilter _mouse_filter = MOUSE_FILTER_STOP;
    FocusMode _focus_mode = FOCUS_NONE;
    std::array<Ref<Control>, 6> _neighbors;
    bool _hovered = false;

    std::shared_ptr<Theme> _theme;
    std::string _theme_type_variation;
    std::map<std::string, Color, std::less<>> _color_overrides;
    std::map<std::string, int, std::less<>> _constant_overrides;
    std::map<std::string, int, std::less<>> _font_size_overrides;
    std::map<std::string, std::shared_ptr<Font>, std::less<>> _font_overrides;
    std::map<std::string, std::shared_ptr<StyleBox>, std::less<>> _stylebox_overrides;

    bool _auto_translate = true;
    ConnectionId _language_connection = 0;
};

}  // namespace tarvik
