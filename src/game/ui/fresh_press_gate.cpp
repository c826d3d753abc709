#include "game/ui/fresh_press_gate.h"

#include <cmath>

namespace tarvik {

namespace {

int key_id(const KeyEvent& key) {
    // The same key whatever the layout calls it; a synthetic event may name only its meaning.
    return static_cast<int>(key.physical != Key::UNKNOWN ? key.physical : key.key);
}

int side_of(float value) {
    if (std::fabs(value) <= FreshPressGate::STICK_HELD) return 0;
    return value > 0.0f ? 1 : -1;
}

}  // namespace

void FreshPressGate::open() {
    _open = true;
    _fresh_keys.clear();
    _stale_sticks.clear();
    for (const auto& [axis, value] : _axes) {
        if (const int side = side_of(value)) _stale_sticks.insert({axis, side});
    }
}

bool FreshPressGate::holds_back(const InputEvent& event) {
    if (const auto* key = event.as<KeyEvent>()) return _key(*key);
    if (const auto* axis = event.as<GamepadAxisEvent>()) return _axis(*axis);
    return false;
}

bool FreshPressGate::_key(const KeyEvent& key) {
    const int id = key_id(key);
    if (!key.pressed) {
        _fresh_keys.erase(id);
        return false;
    }
    if (!key.echo) {
        if (_open) _fresh_keys.insert(id);
        return false;
    }
    // A repeat of a key that went down before the gate opened (or before it was listening).
    return _open && !_fresh_keys.contains(id);
}

bool FreshPressGate::_axis(const GamepadAxisEvent& axis) {
    const std::pair<int, int> id{axis.device, static_cast<int>(axis.axis)};
    _axes[id] = axis.value;
    if (!_open) return false;
    const int side = side_of(axis.value);
    // A stick held since before stays stale while it stays on that side; back in the middle
    // or over to the other side, it is the player's again.
    for (const int held : {-1, 1}) {
        if (held != side) _stale_sticks.erase({id, held});
    }
    return side != 0 && _stale_sticks.contains({id, side});
}

}  // namespace tarvik
