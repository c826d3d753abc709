// InputActionId: an action name resolved once (Input::action_id) for the queries made every
// step. It names the action, not one Input's record of it, so it stays good while actions are
// added, erased or rebound, and the same id works on every Input. Zero is no action.
#pragma once

#include <cstdint>

namespace tarvik {

struct InputActionId {
    uint32_t value = 0;

    bool is_valid() const { return value != 0; }
    bool operator==(const InputActionId&) const = default;
};

}  // namespace tarvik
