// LevelThumbnailDrawer: the picture of one mission for the level select ("ui/levels/level1",
// and "ui/levels/level1_small" inside its map node): a small landscape of where it is fought.
#pragma once

#include <string>

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class LevelThumbnailDrawer : public SpriteDrawer {
public:
    static constexpr int LARGE_WIDTH = 120;
    static constexpr int LARGE_HEIGHT = 68;
    static constexpr int SMALL_WIDTH = 56;
    static constexpr int SMALL_HEIGHT = 32;

    LevelThumbnailDrawer(std::string level_id, bool small)
        : _level_id(std::move(level_id)), _small(small) {}

    std::string name() const override {
        return "ui/levels/" + _level_id + (_small ? "_small" : "");
    }
    void draw(SpriteSheetBuilder& sheet) const override;

private:
    std::string _level_id;
    bool _small;
};

}  // namespace tarvik
