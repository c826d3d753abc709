/*
 * A button that shows the selected item's text and, when pressed, builds a popup on a screen layer
 * of its own under the graph's root. Choosing an entry there comes back through _choose, which
 * selects, hides the popup and then emits item_selected. The popup's closed signal queues the
 * layer for deletion and returns the focus. Because the layer lives outside this node's subtree,
 * leaving the tree has to clean it up explicitly.
 */
#include "engine/ui/option_list.h"

#include "engine/render/screen_layer.h"
#include "engine/ui/gui_router.h"
#include "engine/ui/option_popup.h"

namespace tarvik {

OptionList::OptionList() {
    pressed.connect([this] { show_popup(); }, this);
}

void OptionList::add_item(std::string text, int id) {
    // A negative id is replaced by the item's index, read before the push: the third item added
    // this way gets 2.
    _items.push_back({std::move(text), id >= 0 ? id : static_cast<int>(_items.size())});
    if (_selected < 0) _selected = 0;
    _refresh_text();
}

void OptionList::clear() {
    _items.clear();
    _selected = -1;
    _refresh_text();
}

std::string OptionList::item_text(int index) const {
    if (index < 0 || index >= item_count()) return {};
    return _items[static_cast<size_t>(index)].text;
}

int OptionList::item_id(int index) const {
    if (index < 0 || index >= item_count()) return -1;
    return _items[static_cast<size_t>(index)].id;
}

void OptionList::select(int index) {
    // -1 is accepted and clears the selection; other indices out of range leave it as it was.
    if (index < -1 || index >= item_count()) return;
    _selected = index;
    _refresh_text();
}

void OptionList::_refresh_text() {
    set_text(_selected >= 0 ? item_text(_selected) : "");
}

void OptionList::_translation_changed() {
    Button::_translation_changed();
    if (OptionPopup* p = popup()) {
        std::vector<std::string> texts;
        for (const Item& item : _items) texts.push_back(tr(item.text));
        p->set_items(std::move(texts));
    }
}

OptionPopup* OptionList::popup() const {
    return _popup.get();
}

bool OptionList::is_popup_open() const {
    const OptionPopup* p = popup();
    // A closed popup can exist until its queued deletion runs, so visibility is tested as well.
    return p != nullptr && p->is_visible();
}

void OptionList::show_popup() {
    if (!is_inside_tree() || _items.empty() || is_popup_open()) return;
    auto layer = std::make_unique<ScreenLayer>();
    layer->layer = POPUP_LAYER;
    // The list may live in a paused game's overlay; its popup must answer as the list does.
    layer->set_process_mode(ProcessMode::ALWAYS);
    auto* popup = layer->add_new_child<OptionPopup>();
    std::vector<std::string> texts;
    for (const Item& item : _items) texts.push_back(tr(item.text));
    popup->set_items(std::move(texts));
    popup->set_highlighted(_selected);
    const Rect2 own = screen_rect();
    // Opens directly below the button and at least as wide: a button at y 100 with a height of 30
    // puts the popup at 130.
    popup->set_position({own.position.x, own.end().y});
    popup->set_custom_minimum_size({own.size.x, 0.0f});
    // The popup is outside this tree, so it takes the nearest theme with it.
    for (Node* n = this; n != nullptr; n = n->parent()) {
        if (auto* c = dynamic_cast<Control*>(n); c != nullptr && c->theme()) {
            popup->set_theme(c->theme());
            break;
        }
    }
    popup->chosen.connect([this](int index) { _choose(index); }, this);
    popup->closed.connect(
        [this] {
            // Deletion is queued because this runs inside a signal of the popup, which the layer
            // owns.
            if (ScreenLayer* l = _layer.get()) l->queue_free();
            if (is_visible_in_tree()) grab_focus();
        },
        this);
    // Ownership moves to the root here; the raw popup pointer stays valid, since the layer itself
    // is not moved. Modal state and focus are set once the popup is in the tree.
    _layer = graph()->root()->add_child(std::move(layer));
    _popup = popup;
    router()->set_modal(popup);
    popup->grab_focus();
}

void OptionList::hide_popup() {
    if (OptionPopup* p = popup()) p->hide();
}

void OptionList::_choose(int index) {
    select(index);
    hide_popup();
    item_selected.emit(index);
}

void OptionList::_notification(int what) {
    Button::_notification(what);
    if (what == NOTIFICATION_EXIT_TREE) {
        if (OptionPopup* p = popup()) {
            // Disconnected before hiding, so that the closed handler cannot try to grab the focus
            // for a node that is leaving the tree.
            p->closed.disconnect_owner(this);
            p->hide();
        }
        if (ScreenLayer* layer = _layer.get()) layer->queue_free();
        _layer = nullptr;
        _popup = nullptr;
    }
}

}  // namespace tarvik
