// TileStripDrawer: the tile strip of one level, the row of 16-px tiles that its text map's
// characters stand for, in legend order: ground surface, ground body, plank (one-way), block or
// masonry, ledge or floor (one-way), and two more blocks. Solid tiles fill their square and carry
// a dark rim so they read against the backdrop; one-way tiles are thin boards drawn along the
// top edge over transparency, since a body stands on their top four pixels only. Every tile
// repeats seamlessly beside and below itself.
//   jungle (level 1):   grass, soil, lashed plank, mossy stone, stone ledge, log piles, cliff
//   ruins (level 2):    paving, rubble soil, board, brick, concrete floor, concrete, rusted plate
//   military (level 3): kerb, gravel, steel catwalk, concrete wall, tread plate, hazard block,
//                       sandbags
#pragma once

#include <string>

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class TileStripDrawer : public SpriteDrawer {
public:
    enum class Level { JUNGLE, RUINS, MILITARY };

    static constexpr int TILE = 16;
    static constexpr int TILES = 7;

    explicit TileStripDrawer(Level level) : _level(level) {}

    std::string name() const override;
    std::string folder() const override;
    void draw(SpriteSheetBuilder& sheet) const override;

private:
    Level _level;
};

}  // namespace tarvik
