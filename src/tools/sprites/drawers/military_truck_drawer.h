// MilitaryTruckDrawer: the parked vehicles that dress the military base (level 3), standing on
// their wheels at the picture's bottom edge and facing right: a canvas-covered cargo truck
// ("car2"), a fuel tanker ("car3") and a light jeep ("car5"), in olive drab with a dark outline.
#pragma once

#include <string>

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class MilitaryTruckDrawer : public SpriteDrawer {
public:
    enum class Kind { CARGO, TANKER, JEEP };

    explicit MilitaryTruckDrawer(Kind kind) : _kind(kind) {}

    std::string name() const override;
    void draw(SpriteSheetBuilder& sheet) const override;

private:
    Kind _kind;
};

}  // namespace tarvik
