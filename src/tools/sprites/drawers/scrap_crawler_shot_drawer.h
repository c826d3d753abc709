// ScrapCrawlerShotDrawer: what the scrap crawler throws and swings, each a still picture
// ("default"): the wrecking ball ("bosses/wrecking_ball", 24 x 24, dark and studded), the
// mortar's shell ("bosses/boss_shell", 10 x 10) and the scrap that rains down
// ("bosses/boss_rubble", 12 x 12, a jagged rusty chunk).
#pragma once

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class ScrapCrawlerShotDrawer : public SpriteDrawer {
public:
    enum class Kind { WRECKING_BALL, SHELL, RUBBLE };

    explicit ScrapCrawlerShotDrawer(Kind kind) : _kind(kind) {}

    std::string name() const override;
    void draw(SpriteSheetBuilder& sheet) const override;

private:
    Kind _kind;
};

}  // namespace tarvik
