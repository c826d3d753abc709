// BossEffectDrawer: the small actors of the first level's bosses, one sheet each under
// "bosses/": the acid glob and the glow of the creature's mouth, the bubbles over its burrow,
// the Gatling round, the mortar shell, the shockwave, the bosses' blast, the blinking warning
// light of a gun, the steam of the crawler's stacks and the glow of its exposed core.
#pragma once

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class BossEffectDrawer : public SpriteDrawer {
public:
    enum class Kind {
        ACID_GLOB,
        ACID_GLOW,
        BUBBLES,
        GATLING_ROUND,
        MORTAR_SHELL,
        SHOCKWAVE,
        BLAST,
        WARNING_LIGHT,
        STEAM,
        CORE_LIGHT
    };

    explicit BossEffectDrawer(Kind kind) : _kind(kind) {}

    std::string name() const override;
    void draw(SpriteSheetBuilder& sheet) const override;

private:
    Kind _kind;
};

}  // namespace tarvik
