// WeaponSpritePainter: the pixel art of the three special weapons: the spread gun's shot and
// icon, the bouncer's ball and icon, and the disc launcher's spinning saw disc (a four-frame
// sheet) and icon. The shots and icons come from one-letter colour maps, the disc from a
// sampled geometric shape. Used by `tarvik_weapon_sprites` and by the sprite tool's drawers.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/platform/platform_fwd.h"
#include "engine/render/image.h"
#include "tools/sprites/palette.h"

namespace tarvik {

class WeaponSpritePainter {
public:
    /// Edge of one disc frame in pixels; the disc's centre is at (7, 7).
    static constexpr int DISC_SIZE = 14;
    /// Frames of the disc sheet, side by side.
    static constexpr int DISC_FRAMES = 4;
    /// Teeth around the saw disc.
    static constexpr int DISC_TEETH = 8;
    /// The class of a point outside the disc: a transparent pixel.
    static constexpr char OUTSIDE = '.';

    struct Picture {
        std::string file;  ///< "spread_shot.png"
        Image image;
    };

    /// The colours of the colour maps and of the disc's classes.
    static const Palette& palette();
    static Image from_map(std::span<const std::string_view> rows);

    static Image spread_shot();
    static Image bouncer_ball();
    static Image spread_icon();
    static Image bouncer_icon();
    /// Four disc frames side by side, each turned a quarter of a tooth further.
    static Image disc_sheet();
    /// The launcher's body with the disc at 70 % size blended over it.
    static Image disc_icon();

    /// The class of point (x, y) relative to the disc's centre (pixels, y down) at a rotation
    /// `phase` in radians: '.' outside, else the palette key of its colour.
    static char disc_sample(double x, double y, double phase);
    /// The class with the most samples; a tie goes to the class met first.
    static char majority_class(std::span<const char> samples);
    /// One 14 x 14 disc picture; `size_factor` 0.7 draws it at 70 % of its size.
    static Image disc(double phase, double size_factor = 1.0);

    /// The six pictures in the order they are written.
    static std::vector<Picture> pictures();
    /// The first user argument after "--", or "." (the working folder).
    static std::string output_folder(const CommandLine& args);
    /// Writes the six pictures into `folder`. False, with an error line, when one cannot be
    /// written (the others are still tried).
    static bool write_pictures(const std::string& folder);
};

}  // namespace tarvik
