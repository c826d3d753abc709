// VineDecorDrawer: the vines that hang from the jungle's canopy (level 1), drawn behind the
// gameplay layer. The stem texture is tiled down a vine's length and repeats seamlessly below
// itself; the tip closes the vine with a last pair of leaves and a curled tendril. Both keep the
// stem in the same columns where they meet, so a stem of whole repeats runs on into its tip.
#pragma once

#include <string>

#include "tools/sprites/sprite_drawer.h"

namespace tarvik {

class VineDecorDrawer : public SpriteDrawer {
public:
    enum class Part { STEM, TIP };

    static constexpr int WIDTH = 14;
    /// The column of the stem's left pixel where the stem and the tip meet.
    static constexpr int STEM_X = 6;

    explicit VineDecorDrawer(Part part) : _part(part) {}

    std::string name() const override;
    void draw(SpriteSheetBuilder& sheet) const override;

private:
    Part _part;
};

}  // namespace tarvik
