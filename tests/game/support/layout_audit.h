// LayoutAudit: what a player sees as a broken screen, read from the laid-out widget tree: a
// control that reaches past the edge of the view, or two controls drawn over each other.
//
// What counts is what draws something (a text, a picture, a button, a field, a bar, a filled
// panel), and only while it shows: hidden and fully faded branches, hidden screen layers, empty
// texts and empty pictures are left out, a label counts with the width its text takes in it (a
// centred title in a wide strip takes only the middle), and a control inside a clipping ancestor (a
// scroll area) counts with the part of it that the ancestor lets through. A control that covers the
// whole view is a backdrop or a veil, not content; a control and its own descendant (a map and its
// nodes) never count as an overlap, nor do the parts of one button (a mission node's picture, badge
// and stars).
//
// Screen layers stack: within one layer no two controls may overlap. A layer drawn over another
// (an overlay over the HUD) may cover the one beneath with a panel of its own, which reads as a
// card laid on top; what it draws straight on the screen, outside any such panel (a floating
// picture, a frameless column), must keep clear of the controls beneath. Beneath an opaque veil
// nothing shows, so nothing there counts.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/render/drawable.h"
#include "engine/render/screen_layer.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/container.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/panel.h"
#include "engine/ui/panel_container.h"
#include "engine/ui/picture_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_layout.h"

namespace tarvik::testing {

class LayoutAudit {
public:
    struct Item {
        Control* control;
        Rect2 rect;
        std::string name;
        int layer;
        /// Drawn on a panel of its own layer, which covers what lies beneath.
        bool on_panel;
    };

    /// Rectangles closer than this to an edge or to each other are taken as touching.
    static constexpr float SLACK = 0.5f;
    /// A veil at least this opaque hides the layers beneath it.
    static constexpr float OPAQUE = 0.9f;
    /// A panel at least this opaque is a card that may lie over the layers beneath.
    static constexpr float CARD = 0.5f;
    static constexpr float UNBOUNDED = 1.0e6f;

    /// Every control under `root` that shows something, with its rectangle in view pixels.
    static std::vector<Item> content(Node* root, Vector2 view) {
        Walk walk{view, {}, {}};
        // Nothing clips at the top: the view's edge is what the audit measures against.
        const Rect2 unclipped({-UNBOUNDED, -UNBOUNDED}, {2.0f * UNBOUNDED, 2.0f * UNBOUNDED});
        _walk(walk, root, unclipped, 0, false);
        // Whatever an opaque veil covers is out of sight.
        std::vector<Item> seen;
        for (const Item& item : walk.items) {
            const bool hidden = std::any_of(walk.veils.begin(), walk.veils.end(),
                                            [&](int veil) { return veil > item.layer; });
            if (!hidden) seen.push_back(item);
        }
        return seen;
    }

    /// One line per control past the view's edge and per pair drawn over each other; empty
    /// when the screen is sound.
    static std::vector<std::string> faults(Node* root, Vector2 view) {
        const std::vector<Item> items = content(root, view);
        std::vector<std::string> out;
        for (const Item& item : items) {
            const Rect2& r = item.rect;
            if (r.position.x < -SLACK || r.position.y < -SLACK ||
                r.position.x + r.size.x > view.x + SLACK ||
                r.position.y + r.size.y > view.y + SLACK) {
                out.push_back(item.name + " lies outside the view at " + _text(r));
            }
        }
        for (size_t i = 0; i < items.size(); ++i) {
            for (size_t j = i + 1; j < items.size(); ++j) {
                const Item& a = items[i];
                const Item& b = items[j];
                if (a.control->is_ancestor_of(b.control) || b.control->is_ancestor_of(a.control)) {
                    continue;
                }
                if (const Button* whole = _button_of(a.control);
                    whole && whole == _button_of(b.control)) {
                    continue;
                }
                const Item& upper = a.layer >= b.layer ? a : b;
                if (a.layer != b.layer && upper.on_panel) continue;
                if (_overlap(a.rect, b.rect)) {
                    out.push_back(a.name + " at " + _text(a.rect) + " overlaps " + b.name + " at " +
                                  _text(b.rect));
                }
            }
        }
        return out;
    }

private:
    struct Walk {
        Vector2 view;
        std::vector<Item> items;
        std::vector<int> veils;  ///< layers with an opaque veil over the whole view
    };

    static void _walk(Walk& walk, Node* node, Rect2 clip, int layer, bool on_panel) {
        if (auto* screen = dynamic_cast<ScreenLayer*>(node)) {
            if (!screen->visible) return;
            layer = screen->layer;
        }
        if (auto* drawable = dynamic_cast<Drawable*>(node)) {
            if (!drawable->is_visible() || drawable->modulate().a <= 0.0f) return;
        }
        if (auto* control = dynamic_cast<Control*>(node)) {
            const Rect2 own = control->screen_rect();
            const Rect2 drawn = _ink(*control, own);
            const bool whole = _covers(own, walk.view);
            const float fill = _fill_alpha(*control);
            if (whole && fill >= OPAQUE) walk.veils.push_back(layer);
            // A filled panel is a shape of its own (a card, the HUD's weapon box) as well as
            // the backing of what it holds.
            const bool card = !whole && fill >= CARD;
            if (card) on_panel = true;
            if (card || (!whole && _shows_something(*control))) {
                const Rect2 seen = _clip(drawn, clip);
                if (seen.size.x > 0.0f && seen.size.y > 0.0f) {
                    walk.items.push_back({control, seen, _name(*control), layer, on_panel});
                }
            }
            if (control->clip_contents()) clip = _clip(own, clip);
        }
        for (const auto& child : node->children()) {
            _walk(walk, child.get(), clip, layer, on_panel);
        }
    }

    /// The part of a label's rectangle that its text covers across (all of it for the rest).
    static Rect2 _ink(Control& control, const Rect2& own) {
        auto* label = dynamic_cast<Label*>(&control);
        const auto font = label ? label->theme_font("font") : nullptr;
        const float width = control.size().x;
        if (font == nullptr || width <= 0.0f) return own;
        const int size = label->theme_font_size("font_size");
        float widest = 0.0f;
        for (const std::string& line : label->visible_lines()) {
            widest = std::max(widest, TextLayout::width_of(*font, size, line));
        }
        widest = std::min(widest, width);
        float left = 0.0f;
        if (label->horizontal_alignment() == HALIGN_CENTER) left = std::floor((width - widest) / 2);
        if (label->horizontal_alignment() == HALIGN_RIGHT) left = width - widest;
        const float scale = own.size.x / width;
        return {{own.position.x + left * scale, own.position.y}, {widest * scale, own.size.y}};
    }

    /// The button a control is part of (itself included), or null.
    static const Button* _button_of(const Node* node) {
        for (; node != nullptr; node = node->parent()) {
            if (const auto* button = dynamic_cast<const Button*>(node)) return button;
        }
        return nullptr;
    }

    /// How opaque the box a panel fills itself with is (0 for anything else).
    static float _fill_alpha(Control& control) {
        if (!dynamic_cast<Panel*>(&control) && !dynamic_cast<PanelContainer*>(&control)) {
            return 0.0f;
        }
        const auto box = control.theme_stylebox("panel");
        if (!box->draw_center) return 0.0f;
        return box->bg_color.a * control.global_modulate().a * control.self_modulate().a;
    }

    static bool _shows_something(Control& control) {
        if (dynamic_cast<Button*>(&control) || dynamic_cast<LineEdit*>(&control) ||
            dynamic_cast<Slider*>(&control)) {
            return true;
        }
        if (auto* label = dynamic_cast<Label*>(&control)) return !label->displayed_text().empty();
        if (auto* picture = dynamic_cast<PictureRect*>(&control))
            return picture->texture() != nullptr;
        if (dynamic_cast<Container*>(&control) || dynamic_cast<Panel*>(&control)) return false;
        // Any other leaf (a bar, a dot) draws itself; a plain control with children only holds.
        for (const auto& child : control.children()) {
            if (dynamic_cast<Control*>(child.get())) return false;
        }
        return control.class_name() != "Control";
    }

    static bool _covers(const Rect2& r, Vector2 view) {
        return r.position.x <= SLACK && r.position.y <= SLACK &&
               r.position.x + r.size.x >= view.x - SLACK &&
               r.position.y + r.size.y >= view.y - SLACK;
    }

    static Rect2 _clip(const Rect2& r, const Rect2& clip) {
        const float left = std::max(r.position.x, clip.position.x);
        const float top = std::max(r.position.y, clip.position.y);
        const float right = std::min(r.position.x + r.size.x, clip.position.x + clip.size.x);
        const float bottom = std::min(r.position.y + r.size.y, clip.position.y + clip.size.y);
        return {{left, top}, {std::max(0.0f, right - left), std::max(0.0f, bottom - top)}};
    }

    static bool _overlap(const Rect2& a, const Rect2& b) {
        const float w = std::min(a.position.x + a.size.x, b.position.x + b.size.x) -
                        std::max(a.position.x, b.position.x);
        const float h = std::min(a.position.y + a.size.y, b.position.y + b.size.y) -
                        std::max(a.position.y, b.position.y);
        return w > SLACK && h > SLACK;
    }

    static std::string _name(Control& control) {
        std::string name = control.class_name() + " " + control.name();
        if (auto* button = dynamic_cast<Button*>(&control)) {
            name += " \"" + button->displayed_text() + "\"";
        } else if (auto* label = dynamic_cast<Label*>(&control)) {
            name += " \"" + label->displayed_text() + "\"";
        }
        return name;
    }

    static std::string _text(const Rect2& r) {
        char text[96];
        std::snprintf(text, sizeof text, "(%g, %g %gx%g)", r.position.x, r.position.y, r.size.x,
                      r.size.y);
        return text;
    }
};

}  // namespace tarvik::testing
