// ScrapCrawlerPartDrawer: the scrap crawler's pieces drawn apart from its hull, in a cold blue
// steel that stands out against the rust: the front gun ("bosses/scrap_crawler_gun", 28 x 18,
// barrel to the left), the mortar pod on its back ("bosses/scrap_crawler_mortar", 28 x 24,
// tube up and to the left), each with "intact" and "wreck", and the plate that covers the
// core until phase 3 ("bosses/scrap_crawler_armor", 40 x 40, "default").
#pragma once

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class ScrapCrawlerPartDrawer : public SpriteDrawer {
public:
    enum class Kind { GUN, MORTAR, ARMOR };

    explicit ScrapCrawlerPartDrawer(Kind kind) : _kind(kind) {}

    std::string name() const override;
    void draw(SpriteSheetBuilder& sheet) const override;

private:
    Kind _kind;
};

}  // namespace tarvik
