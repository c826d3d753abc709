/*
 * The tree is walked depth first, parents before children, and each button, label or slider on
 * show adds one entry to a shared string. A hidden drawable or layer ends the walk for its whole
 * branch.
 */
#include "engine/ui/ui_dump.h"

#include "engine/core/log.h"
#include "engine/render/screen_layer.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"

namespace tarvik {

namespace {

// Quotes and backslashes are escaped so that a reader can split the line again.
void append_quoted(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        // The backslash goes in ahead of the character it escapes: a"b becomes a\"b. A line break
        // becomes a space, which keeps the output on one line.
        if (c == '"' || c == '\\') out += '\\';
        out += c == '\n' ? ' ' : c;
    }
    out += '"';
}

void describe_control(Control& control, std::string& out) {
    // Built apart from `out`, so the early returns below leave no stray separator behind.
    std::string entry;
    if (auto* button = dynamic_cast<Button*>(&control)) {
        entry = control.class_name() + " ";
        append_quoted(entry, button->displayed_text());
        if (button->is_toggle_mode()) entry += button->is_pressed() ? " on" : " off";
    } else if (auto* label = dynamic_cast<Label*>(&control)) {
        // An empty label is left out, while a button without text is still listed with empty
        // quotes.
        if (label->displayed_text().empty()) return;
        entry = control.class_name() + " ";
        append_quoted(entry, label->displayed_text());
    } else if (auto* slider = dynamic_cast<Slider*>(&control)) {
        entry = format("%s %g", control.class_name().c_str(), slider->value());
    } else {
        return;
    }
    if (control.has_focus()) entry += "*";
    if (!out.empty()) out += "; ";
    out += entry;
}

void walk(Node* node, std::string& out) {
    if (auto* drawable = dynamic_cast<Drawable*>(node)) {
        // A hidden or fully faded drawable hides everything under it (the scene change's fade
        // overlay waits at zero alpha).
        if (!drawable->is_visible() || drawable->modulate().a <= 0.0f) return;
        // Other controls add no entry, but their children are still visited below.
        if (auto* control = dynamic_cast<Control*>(node)) describe_control(*control, out);
    } else if (auto* layer = dynamic_cast<ScreenLayer*>(node)) {
        if (!layer->visible) return;
    }
    for (const auto& child : node->children()) walk(child.get(), out);
}

}  // namespace

std::string UiDump::describe(Node* root) {
    std::string out;
    // A null root gives an empty string.
    if (root != nullptr) walk(root, out);
    return out;
}

}  // namespace tarvik
