/*
 * Keeps weak track of member buttons and releases the rest when one goes down; entries of
 * destroyed buttons are skipped when read and dropped on the next join or leave.
 */
#include "engine/ui/button_group.h"

#include <algorithm>

#include "engine/ui/button.h"

namespace tarvik {

Button* ButtonGroup::pressed_button() const {
    for (const Ref<Button>& member : _members) {
        if (Button* b = member.get(); b != nullptr && b->is_pressed()) return b;
    }
    return nullptr;
}

std::vector<Button*> ButtonGroup::buttons() const {
    std::vector<Button*> out;
    for (const Ref<Button>& member : _members) {
        if (Button* b = member.get()) out.push_back(b);
    }
    return out;
}

void ButtonGroup::_add(Button* button) {
    std::erase_if(_members, [](const Ref<Button>& m) { return !m.is_valid(); });
    // Joining twice keeps the first entry and its place.
    if (std::find(_members.begin(), _members.end(), Ref<Button>(button)) == _members.end()) {
        _members.emplace_back(button);
    }
}

void ButtonGroup::_remove(Button* button) {
    std::erase_if(_members,
                  [button](const Ref<Button>& m) { return !m.is_valid() || m.get() == button; });
}

void ButtonGroup::_release_others(Button* keep, bool silent) {
    // buttons() returns a copy, because toggled handlers may change _members during the loop.
    for (Button* b : buttons()) {
        if (b == keep || !b->is_pressed()) continue;
        if (silent) {
            b->set_pressed_no_signal(false);
        } else {
            // This does not recurse, as _set_pressed calls back only for a button going down.
            b->set_pressed(false);
        }
    }
}

}  // namespace tarvik
