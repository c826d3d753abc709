// ButtonGroup: toggle buttons of which at most one is down. Pressing one releases the others;
// with `allow_unpress` off (the default) the one that is down stays down when pressed again.
#pragma once

#include <vector>

#include "engine/object/object.h"
#include "engine/signal/signal.h"
#include "engine/ui/ui_fwd.h"

namespace tarvik {

class ButtonGroup {
public:
    bool allow_unpress = false;

    /// The member that is down, or null.
    Button* pressed_button() const;
    /// Live members in the order they joined.
    std::vector<Button*> buttons() const;

    /// A member went down.
    Signal<Button*> pressed;

    /// Called by Button.
    void _add(Button* button);
    void _remove(Button* button);
    /// Releases every member but `keep`, with their toggled signals unless `silent`.
    void _release_others(Button* keep, bool silent);

private:
    std::vector<Ref<Button>> _members;
};

}  // namespace tarvik
