// BogPartDrawer: the bog crawler's breakable guns, each a sheet of its own so that they read
// apart from the hull: "bosses/bog_gatling" (48 x 24, a steel three-barrel gun with a yellow
// hazard band, pointing left) and "bosses/bog_mortar" (40 x 32, an olive mortar tube tilted up
// and to the left). Animations: "idle" and "wreck" (bent, charred, smoking).
#pragma once

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class BogPartDrawer : public SpriteDrawer {
public:
    enum class Kind { GATLING, MORTAR };

    explicit BogPartDrawer(Kind kind) : _kind(kind) {}

    std::string name() const override;
    void draw(SpriteSheetBuilder& sheet) const override;

private:
    Kind _kind;
};

}  // namespace tarvik
