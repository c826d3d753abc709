// PickupDrawer: a pickup's art from its colour map, as the looping animation "default": the
// pickup at rest, now and then crossed by a diagonal glint so it catches the eye on the ground.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class PickupDrawer : public SpriteDrawer {
public:
    /// Frames of one glint cycle, and how many of them show the glint.
    static constexpr int CYCLE_FRAMES = 8;
    static constexpr int GLINT_FRAMES = 3;

    PickupDrawer(std::string name, std::span<const std::string_view> rows)
        : _name(std::move(name)), _rows(rows) {}

    std::string name() const override { return _name; }
    void draw(SpriteSheetBuilder& sheet) const override;

private:
    std::string _name;
    std::span<const std::string_view> _rows;
};

}  // namespace tarvik
