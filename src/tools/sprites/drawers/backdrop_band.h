// BackdropBand: what tells one band of a level's parallax backdrop from another (its sprite
// name, its size and the scene it paints), so each backdrop drawer holds only its bands and
// their painting, and every band is drawn the same way: one frame, seeded by its name.
#pragma once

namespace tarvik {

class SceneryPainter;
class SpriteSheetBuilder;

struct BackdropBand {
    const char* name = "";
    int width = 480;
    int height = 270;
    void (*paint)(SceneryPainter&) = nullptr;
};

/// The band painted on a fresh picture of its size, its painter seeded by its name, as the
/// sheet's one frame.
void draw_backdrop_band(SpriteSheetBuilder& sheet, const BackdropBand& band);

}  // namespace tarvik
