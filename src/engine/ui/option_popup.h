// OptionPopup: the list an OptionList opens, drawn in a screen layer of its own above every
// other layer. It takes the focus and the pointer while open: ui_up and ui_down move the
// highlight, ui_accept (or a press released on an entry) chooses, ui_cancel, ui_back or a press
// outside closes it.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/control.h"

namespace tarvik {

class OptionPopup : public Control {
    TARVIK_CLASS(OptionPopup, Control)

public:
    OptionPopup();

    void set_items(std::vector<std::string> texts);
    const std::vector<std::string>& items() const { return _items; }
    int highlighted() const { return _highlight; }
    void set_highlighted(int index);
    /// The entry under a local point, or -1.
    int item_at(Vector2 local);
    float item_height();

    Signal<int> chosen;
    /// Emitted once when the popup hides, whatever closed it.
    Signal<> closed;

    Vector2 _minimum_size() override;
    void _gui_input(InputEvent& event) override;
    void _draw_control(Canvas& canvas) override;

protected:
    void _visibility_changed() override;

private:
    bool _is_any(const InputEvent& event, std::initializer_list<const char*> actions) const;

    std::vector<std::string> _items;
    int _highlight = 0;
};

}  // namespace tarvik
