// OptionList: a button showing the chosen entry of a list; pressing it opens an OptionPopup
// below it. Entry texts are translation keys unless auto-translation is off. select() sets the
// entry without a signal; a choice in the popup emits item_selected.
#pragma once

#include <string>
#include <vector>

#include "engine/render/render_fwd.h"
#include "engine/ui/button.h"

namespace tarvik {

class OptionPopup;

class OptionList : public Button {
    TARVIK_CLASS(OptionList, Button)

public:
    /// The screen layer the popup opens in, above every other.
    static constexpr int POPUP_LAYER = 1000;

    OptionList();

    void add_item(std::string text, int id = -1);
    void clear();
    int item_count() const { return static_cast<int>(_items.size()); }
    std::string item_text(int index) const;
    /// The id given to add_item (the index when none was).
    int item_id(int index) const;
    int selected() const { return _selected; }
    int selected_id() const { return _selected >= 0 ? item_id(_selected) : -1; }
    /// -1 clears the choice; other indices out of range are ignored.
    void select(int index);

    bool is_popup_open() const;
    void show_popup();
    void hide_popup();
    /// The open popup, or null.
    OptionPopup* popup() const;

    Signal<int> item_selected;

    void _translation_changed() override;

protected:
    void _notification(int what) override;

private:
    struct Item {
        std::string text;
        int id;
    };
    void _refresh_text();
    void _choose(int index);

    std::vector<Item> _items;
    int _selected = -1;
    Ref<ScreenLayer> _layer;
    Ref<OptionPopup> _popup;
};

}  // namespace tarvik
