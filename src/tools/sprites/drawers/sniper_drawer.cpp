#include "tools/sprites/drawers/sniper_drawer.h"

#include "engine/core/string_hash.h"
#include "tools/sprites/art_palette.h"
#include "tools/sprites/drawers/enemy_death_frames.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

using P = ArtPalette;

constexpr Color HOOD{0.3f, 0.42f, 0.2f};
constexpr Color HOOD_SHADE{0.2f, 0.3f, 0.13f};
constexpr Color MOTTLE{0.45f, 0.5f, 0.26f};
constexpr Color LENS{0.95f, 0.2f, 0.15f};

/// rifle_drop: how far the rifle's muzzle hangs below the aim line; kick: pulled back.
Image sniper(float rifle_drop, float kick, bool lens, bool outline = true) {
    Image image(SniperDrawer::CELL, SniperDrawer::CELL);
    PixelPainter p(image);
    // Kneeling: the back foot under the hip, the front knee up.
    p.capsule({13.0f, 31.0f}, {9.0f, 38.0f}, 2.2f, HOOD_SHADE);  // back thigh to the knee
    p.capsule({9.0f, 38.0f}, {4.0f, 38.5f}, 1.8f, HOOD_SHADE);   // shin flat on the floor
    p.capsule({15.0f, 31.0f}, {22.0f, 31.0f}, 2.4f, HOOD);       // front thigh
    p.capsule({22.0f, 31.0f}, {23.0f, 38.0f}, 2.0f, HOOD);       // front shin
    p.rect(21, 38, 5, 2, P::BOOTS);
    // Body leaning into the rifle, a hooded head with a dark face cloth.
    p.capsule({14.0f, 30.0f}, {16.0f, 19.0f}, 4.2f, HOOD);
    p.pixel(13, 24, MOTTLE);
    p.pixel(16, 27, MOTTLE);
    p.pixel(12, 20, MOTTLE);
    p.disc({17.0f, 13.5f}, 3.6f, HOOD_SHADE);
    p.rect(18, 13, 3, 2, P::SKIN_SHADE);
    // The long rifle, its scope on top; the forearm holds it.
    const Vector2 butt{11.0f - kick, 17.0f};
    const Vector2 tip{39.0f - kick, 15.0f + rifle_drop};
    p.capsule(butt, tip, 1.0f, P::GUN_DARK);
    p.capsule({16.0f - kick, 14.0f + rifle_drop * 0.2f}, {23.0f - kick, 13.5f + rifle_drop * 0.4f},
              1.0f, P::GUN_MID);
    if (lens)
        p.pixel(static_cast<int>(23.0f - kick), static_cast<int>(13.5f + rifle_drop * 0.4f), LENS);
    p.capsule({17.0f, 21.0f}, {25.0f - kick, 16.5f + rifle_drop * 0.5f}, 1.6f, HOOD_SHADE);
    if (outline) p.outline(P::OUTLINE);
    return image;
}

}  // namespace

void SniperDrawer::draw(SpriteSheetBuilder& sheet) const {
    sheet.set_cell_size(CELL, CELL);
    sheet.add_animation_frames("idle", {sniper(8.0f, 0.0f, false)}, 5.0f, true);
    sheet.add_animation_frames("aim", {sniper(0.0f, 0.0f, true), sniper(0.0f, 0.0f, false)}, 4.0f,
                               true);
    sheet.add_animation_frames("fire", {sniper(-1.0f, 2.0f, true), sniper(0.0f, 1.0f, true)}, 12.0f,
                               false);
    const Image upright = sniper(8.0f, 0.0f, false, false);
    sheet.add_animation_frames("death_bullet", EnemyDeathFrames::toppled(upright, FEET, -4.0f),
                               10.0f, false);
    sheet.add_animation_frames("death_explosion", EnemyDeathFrames::blown_up(upright, FEET), 10.0f,
                               false);
    sheet.add_animation_frames(
        "death_fire", EnemyDeathFrames::burnt(upright, FEET, fnv1a_64(name())), 8.0f, false);
    sheet.add_animation_frames("death_melee", EnemyDeathFrames::cut_down(upright, FEET, true),
                               10.0f, false);
    sheet.add_animation_frames("death_laser", EnemyDeathFrames::dissolved(upright), 24.0f, false);
}

}  // namespace tarvik
