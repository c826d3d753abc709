#include "game/weapons/weapon_muzzle_flash.h"

#include <array>

#include "engine/render/animated_sprite.h"
#include "engine/render/canvas.h"

namespace tarvik {

// The fixed seed gives the same run of sizes for the same order of draws.
Rng WeaponMuzzleFlash::_rng{0xf1a5u};

WeaponMuzzleFlash::WeaponMuzzleFlash() {
    lifetime = 0.05;
    scale_with_effects = false;
    set_z_index(DRAW_ORDER);
}

void WeaponMuzzleFlash::bind(ClassBuilder<WeaponMuzzleFlash>& b) {
    b.property("length", &WeaponMuzzleFlash::length)
        .property("width", &WeaponMuzzleFlash::width)
        .property("color", &WeaponMuzzleFlash::color)
        .property("core_color", &WeaponMuzzleFlash::core_color)
        .property("draw_placeholder", &WeaponMuzzleFlash::draw_placeholder);
}

void WeaponMuzzleFlash::_start() {
    const float s = _rng.randf_range(MIN_SCALE, MAX_SCALE);
    set_scale(Vector2(s, s));
    if (auto* sprite = get_node_as<AnimatedSprite>("Sprite");
        sprite != nullptr && sprite->has_animation("flash")) {
        sprite->play("flash");
    }
}

void WeaponMuzzleFlash::_draw(Canvas& canvas) {
    if (!draw_placeholder) return;
    const auto l = static_cast<float>(length);
    const auto w = static_cast<float>(width);
    // The flame points along +x, so rotating the node aims it. The last point notches the back
    // edge: with length 7 and width 4 it sits at (1.4, 0), where the core circle of radius 1.2 is
    // then centred.
    const std::array<Vector2, 6> flame = {Vector2(0.0f, -w / 2.0f), Vector2(0.45f * l, -w / 4.0f),
                                          Vector2(l, 0.0f),         Vector2(0.45f * l, w / 4.0f),
                                          Vector2(0.0f, w / 2.0f),  Vector2(0.2f * l, 0.0f)};
    canvas.draw_colored_polygon(flame, color);
    canvas.draw_circle(Vector2(0.2f * l, 0.0f), 0.3f * w, core_color);
}

}  // namespace tarvik
