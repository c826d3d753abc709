// Palette: the colours of a colour map, one character each. Characters without a colour, "."
// above all, stand for transparent pixels, so pixel art can be written as rows of text.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <utility>

#include "engine/core/math_types.h"

namespace tarvik {

class Palette {
public:
    Palette() = default;
    Palette(std::initializer_list<std::pair<char, Color>> entries) {
        for (const auto& [key, color] : entries) set(key, color);
    }

    /// Gives `key` a colour; keys outside 7-bit ASCII are ignored.
    void set(char key, Color color) {
        if (in_range(key)) _colors[static_cast<size_t>(key)] = color;
    }
    /// The key's colour, or null when it has none.
    const Color* find(char key) const {
        if (!in_range(key)) return nullptr;
        const std::optional<Color>& entry = _colors[static_cast<size_t>(key)];
        return entry ? &*entry : nullptr;
    }

private:
    static constexpr size_t KEYS = 128;
    static bool in_range(char key) { return key >= 0 && static_cast<size_t>(key) < KEYS; }

    std::array<std::optional<Color>, KEYS> _colors{};
};

}  // namespace tarvik
