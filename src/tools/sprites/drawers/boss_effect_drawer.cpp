/*
 * Maps each boss effect to a name, a frame painter and its timing through effect_of, which both
 * name and draw consult. Most painters only describe how frame number f differs from the others;
 * frames_of supplies the blank pictures and collects the results. Within a frame the larger shapes
 * come first, because the later, smaller ones must stay visible on top of them.
 */
#include "tools/sprites/drawers/boss_effect_drawer.h"

#include <vector>

#include "tools/sprites/art_palette.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

using P = ArtPalette;

constexpr Color ACID{0.6f, 1.0f, 0.25f};
constexpr Color ACID_DEEP{0.3f, 0.75f, 0.1f};
constexpr Color ACID_GLOW{0.7f, 1.0f, 0.3f, 0.55f};
constexpr Color BUBBLE{0.7f, 0.85f, 0.6f, 0.9f};
constexpr Color SWAMP_FOAM{0.45f, 0.6f, 0.35f, 0.8f};
constexpr Color SHELL{0.32f, 0.34f, 0.28f};
constexpr Color WAVE{0.95f, 0.85f, 0.55f, 0.9f};
constexpr Color WAVE_EDGE{0.7f, 0.55f, 0.3f, 0.85f};
constexpr Color WARNING{1.0f, 0.2f, 0.1f};
constexpr Color STEAM{0.92f, 0.94f, 0.96f, 0.75f};
constexpr Color CORE{1.0f, 0.35f, 0.1f, 0.9f};

using Frames = std::vector<Image>;

/// `count` frames of `w` x `h` pixels, frame `f` painted by `paint(p, f)`.
template <class Paint>
Frames frames_of(int count, int w, int h, Paint paint) {
    Frames frames;
    for (int f = 0; f < count; ++f) {
        Image image(w, h);
        PixelPainter p(image);
        // The painter works on `image` itself, so the frame may only be stored after this call.
        paint(p, f);
        frames.push_back(image);
    }
    return frames;
}

// The blob wobbles between radii of 4.5 by 4 and 4 by 4.5.
Frames acid_glob() {
    return frames_of(2, 12, 12, [](PixelPainter& p, int f) {
        p.ellipse({6.0f, 6.0f},
                  {4.5f - static_cast<float>(f) * 0.5f, 4.0f + static_cast<float>(f) * 0.5f},
                  ACID_DEEP);
        p.disc({5.0f, 5.0f}, 2.5f, ACID);
        p.pixel(4, 4, P::WHITE);
        p.outline(P::OUTLINE);
    });
}

// The translucent halo shrinks from 11 by 9 to 9 by 8 around a steady centre. It has no outline,
// which would give the glow a hard edge.
Frames acid_glow() {
    return frames_of(2, 24, 20, [](PixelPainter& p, int f) {
        p.ellipse({12.0f, 10.0f},
                  {11.0f - static_cast<float>(f) * 2.0f, 9.0f - static_cast<float>(f)}, ACID_GLOW);
        p.ellipse({12.0f, 10.0f}, {6.0f, 5.0f}, ACID);
        p.disc({12.0f, 10.0f}, 2.5f, P::WHITE);
    });
}

Frames bubbles() {
    return frames_of(3, 48, 16, [](PixelPainter& p, int f) {
        p.ellipse({24.0f, 13.0f}, {22.0f, 3.0f}, SWAMP_FOAM);
        for (int b = 0; b < 5; ++b) {
            const float x = 6.0f + static_cast<float>(b) * 9.0f;
            // Each bubble climbs 3 px per frame and starts again from the bottom after the third:
            // the first goes through y 11, 8 and 5. Adding b puts neighbours at different heights.
            const float y = 11.0f - static_cast<float>((b + f) % 3) * 3.0f;
            p.disc({x, y}, 2.0f + static_cast<float>((b + f) % 2), BUBBLE);
            p.pixel(static_cast<int>(x) - 1, static_cast<int>(y) - 1, P::WHITE);
        }
    });
}

Frames gatling_round() {
    Image image(10, 6);
    PixelPainter p(image);
    p.rect(1, 2, 8, 2, P::FLAME_YELLOW);
    p.rect(1, 2, 3, 2, P::HOT_WHITE);
    p.outline(P::FLAME_RED);
    return {image};
}

Frames mortar_shell() {
    return frames_of(2, 12, 12, [](PixelPainter& p, int f) {
        p.disc({6.0f, 6.0f}, 4.0f, SHELL);
        p.rect(4, 4, 2, 2, P::GUN_LIGHT);
        // The spark jumps from the right side to the left, so the shell seems to spin.
        p.pixel(f == 0 ? 9 : 2, 6, P::FLAME_ORANGE);
        p.outline(P::OUTLINE);
    });
}

Frames shockwave() {
    return frames_of(2, 24, 16, [](PixelPainter& p, int f) {
        // The crest rises from y 10 to y 8, while the base stays on the cell's bottom edge.
        const float h = 6.0f + static_cast<float>(f) * 2.0f;
        const Vector2 wave[4] = {
            {1.0f, 16.0f}, {8.0f, 16.0f - h}, {16.0f, 16.0f - h + 2.0f}, {23.0f, 16.0f}};
        p.polygon(wave, WAVE_EDGE);
        p.ellipse({12.0f, 14.0f}, {8.0f, h * 0.5f}, WAVE);
    });
}

Frames blast() {
    return frames_of(5, 40, 40, [](PixelPainter& p, int f) {
        // The radius grows through 6, 9.5, 13 and 16.5; at 20, the last frame is faded smoke of
        // radius 16, which still fits the 40 px cell.
        const float r = 6.0f + static_cast<float>(f) * 3.5f;
        if (f < 4) {
            p.disc({20.0f, 20.0f}, r, P::FLAME_RED);
            p.disc({20.0f, 20.0f}, r * 0.75f, P::FLAME_ORANGE);
            p.disc({20.0f, 19.0f}, r * 0.45f, f < 2 ? P::HOT_WHITE : P::FLAME_YELLOW);
        } else {
            p.disc({20.0f, 18.0f}, r * 0.8f, P::SMOKE);
            p.fade(0.6f);
        }
    });
}

// One lit and one dark frame at 8 per second give four flashes a second.
Frames warning_light() {
    return frames_of(2, 12, 12, [](PixelPainter& p, int f) {
        if (f == 0) {
            p.disc({6.0f, 6.0f}, 5.5f, Color(1.0f, 0.3f, 0.15f, 0.5f));
            p.disc({6.0f, 6.0f}, 3.0f, WARNING);
            p.pixel(5, 5, P::WHITE);
        } else {
            p.disc({6.0f, 6.0f}, 3.0f, Color(0.5f, 0.1f, 0.05f));
        }
        p.outline(P::OUTLINE);
    });
}

Frames steam() {
    return frames_of(3, 40, 32, [](PixelPainter& p, int f) {
        for (int puff = 0; puff < 4; ++puff) {
            // A puff rises 7 px and grows by 1 px of radius per step. The four puffs are a step
            // apart, so each frame has one at y 28, 21, 14 and 7.
            const float y = 28.0f - static_cast<float>((puff + f) % 4) * 7.0f;
            const float x = 14.0f + static_cast<float>(puff % 2) * 12.0f;
            p.disc({x, y}, 4.0f + static_cast<float>((puff + f) % 4), STEAM);
        }
    });
}

// Only the outer glow pulses, from radius 12 to 10.5.
Frames core_light() {
    return frames_of(2, 32, 32, [](PixelPainter& p, int f) {
        p.disc({16.0f, 16.0f}, 12.0f - static_cast<float>(f) * 1.5f, CORE);
        p.disc({16.0f, 16.0f}, 7.0f, P::FLAME_YELLOW);
        p.disc({16.0f, 16.0f}, 3.0f, P::HOT_WHITE);
    });
}

/// A kind's sprite name, its frames and how they play.
struct Effect {
    const char* name = "bosses/unknown";
    // Null means there is nothing to draw.
    Frames (*frames)() = nullptr;
    float fps = 10.0f;
    bool loop = true;
};

// Values left out keep the defaults of Effect: the acid glob plays at 10 frames per second and
// loops. The blast alone turns looping off.
Effect effect_of(BossEffectDrawer::Kind kind) {
    using Kind = BossEffectDrawer::Kind;
    switch (kind) {
        case Kind::ACID_GLOB:
            return {"bosses/acid_glob", acid_glob};
        case Kind::ACID_GLOW:
            return {"bosses/acid_glow", acid_glow, 12.0f};
        case Kind::BUBBLES:
            return {"bosses/swamp_bubbles", bubbles, 6.0f};
        case Kind::GATLING_ROUND:
            return {"bosses/gatling_round", gatling_round};
        case Kind::MORTAR_SHELL:
            return {"bosses/mortar_shell", mortar_shell, 12.0f};
        case Kind::SHOCKWAVE:
            return {"bosses/shockwave", shockwave, 14.0f};
        case Kind::BLAST:
            return {"bosses/boss_blast", blast, 12.0f, false};
        case Kind::WARNING_LIGHT:
            return {"bosses/warning_light", warning_light, 8.0f};
        case Kind::STEAM:
            return {"bosses/boss_steam", steam, 8.0f};
        case Kind::CORE_LIGHT:
            return {"bosses/core_light", core_light, 6.0f};
    }
    return {};
}

}  // namespace

std::string BossEffectDrawer::name() const {
    return effect_of(_kind).name;
}

void BossEffectDrawer::draw(SpriteSheetBuilder& sheet) const {
    const Effect effect = effect_of(_kind);
    // A kind outside the enum has no painter, so the sheet is left untouched instead of calling a
    // null pointer.
    if (!effect.frames) return;
    const Frames frames = effect.frames();
    // The first frame sets the cell size for all, so a painter must return at least one frame and
    // keep all its frames the same size.
    sheet.set_cell_size(frames.front().width(), frames.front().height());
    sheet.add_animation_frames("default", frames, effect.fps, effect.loop);
}

}  // namespace tarvik
