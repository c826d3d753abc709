/*
 * Makes death animations out of a single upright picture by turning, squashing, tinting and
 * erasing it, so no body needs its own death art. The turning and squashing helpers return new
 * images of the same size, which lets the frames share the cell of the sheet. Where a frame is
 * outlined, that comes as its last step, so the line is neither turned nor squashed with the body;
 * for this reason the upright picture should come without one.
 */
#include "tools/sprites/drawers/enemy_death_frames.h"

#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "tools/sprites/art_palette.h"
#include "tools/sprites/pixel_painter.h"

namespace tarvik {

namespace {

using P = ArtPalette;

float deg(float degrees) {
    return math::deg_to_rad(degrees);
}

Image blank_like(const Image& image) {
    return Image(image.width(), image.height());
}

// The feet point of the upright picture is the pivot and lands on `to`, so moving `to` slides the
// turned body as a whole.
Image turned(const Image& upright, Vector2 feet, float degrees, Vector2 to) {
    Image frame = blank_like(upright);
    PixelPainter(frame).rotated(upright, feet, deg(degrees), to);
    return frame;
}

// The image squashed toward its bottom edge to `share` of its height.
Image squashed(const Image& src, float share) {
    // Each target row looks up its source row, measured from the bottom edge. With a height of 24
    // and a share of 0.5, row 23 takes row 23, row 12 takes row 1, and row 11 would need row -1
    // and stays empty. The share must be above zero.
    Image out = blank_like(src);
    const int h = src.height();
    for (int y = 0; y < h; ++y) {
        const float from = static_cast<float>(h) - (static_cast<float>(h - y) - 0.5f) / share;
        // Rounding down matters just above the body: -0.67 becomes -1 and is skipped, where a
        // plain cast would give 0 and repeat the top row.
        const int sy = static_cast<int>(std::floor(from));
        if (sy < 0 || sy >= h) continue;
        for (int x = 0; x < src.width(); ++x) out.set_pixel(x, y, src.get_pixel(x, sy));
    }
    return out;
}

void flames(Image& frame, Rng& rng, int top, int bottom, int left, int right) {
    PixelPainter p(frame);
    for (int i = 0; i < 9; ++i) {
        // Position and radius come from the shared generator in a fixed order, so an added or
        // removed draw changes all the flames after it.
        const float x = rng.randf_range(static_cast<float>(left), static_cast<float>(right));
        const float y = rng.randf_range(static_cast<float>(top), static_cast<float>(bottom));
        const float r = rng.randf_range(1.2f, 2.6f);
        p.disc({x, y}, r, P::FLAME_ORANGE);
        p.disc({x, y - 0.8f}, r * 0.55f, P::FLAME_YELLOW);
    }
}

}  // namespace

std::vector<Image> EnemyDeathFrames::toppled(const Image& upright, Vector2 feet,
                                             float lying_shift_x) {
    std::vector<Image> frames;
    for (const float tilt : {15.0f, 40.0f, 70.0f, 90.0f}) {
        const Vector2 to = feet + Vector2{lying_shift_x * tilt / 90.0f, -6.0f * tilt / 90.0f};
        // The negative angle tips a body that faces right onto its back. The shift grows with the
        // tilt, to 6 px up at 90 degrees, because a body lying across its feet point would
        // otherwise sink halfway through the floor.
        Image frame = turned(upright, feet, -tilt, to);
        PixelPainter(frame).outline(P::OUTLINE);
        frames.push_back(frame);
    }
    return frames;
}

std::vector<Image> EnemyDeathFrames::blown_up(const Image& upright, Vector2 feet) {
    std::vector<Image> frames;
    const float spins[] = {-40.0f, -130.0f, -220.0f, -300.0f};
    const float lifts[] = {8.0f, 12.0f, 10.0f, 5.0f};
    Image charred = upright;
    PixelPainter(charred).tint(P::CHARRED, 0.7f);
    // The spin turns about the middle of the body, 40 percent of the height above the feet, since
    // a body in the air no longer pivots on the floor.
    const Vector2 centre{feet.x, feet.y - static_cast<float>(upright.height()) * 0.4f};
    for (int i = 0; i < 4; ++i) {
        Image frame = blank_like(upright);
        PixelPainter p(frame);
        // Half of each lift is applied, so the flight peaks at 6 px in the second frame.
        p.rotated(charred, centre, deg(spins[i]), centre + Vector2{0.0f, -lifts[i] * 0.5f});
        p.fade(1.0f);
        p.outline(P::OUTLINE);
        frames.push_back(frame);
    }
    // The heap that is left, with a wisp of smoke.
    Image heap = squashed(charred, 0.3f);
    PixelPainter hp(heap);
    hp.disc({feet.x - 2.0f, feet.y - 9.0f}, 2.0f, P::SMOKE);
    hp.disc({feet.x + 1.0f, feet.y - 12.0f}, 1.5f, P::SMOKE);
    // Outlining after the smoke gives the puffs an edge too.
    hp.outline(P::OUTLINE);
    frames.push_back(heap);
    return frames;
}

std::vector<Image> EnemyDeathFrames::burnt(const Image& upright, Vector2 feet, uint64_t seed) {
    // One generator runs through all the frames, so the flames differ from frame to frame but
    // repeat for the same seed.
    Rng rng(seed);
    std::vector<Image> frames;
    const int w = upright.width();
    const float shares[] = {1.0f, 0.85f, 0.65f, 0.45f, 0.3f};
    const float darkness[] = {0.35f, 0.55f, 0.75f, 0.85f, 0.9f};
    for (int i = 0; i < 5; ++i) {
        Image frame = squashed(upright, shares[i]);
        PixelPainter p(frame);
        p.tint(P::CHARRED, darkness[i]);
        // This is the top of the squashed body: at a height of 24 and a share of 0.45 it is row
        // 13, so the flames start between rows 15 and 22.
        const int top = static_cast<int>(feet.y - static_cast<float>(upright.height()) * shares[i]);
        // The flames go on after the tint, so they stay bright, and the last frame has none,
        // leaving only ash. They spread around the middle of the picture, not feet.x, so the body
        // has to be centred in it.
        if (i < 4) flames(frame, rng, top + 2, static_cast<int>(feet.y) - 2, w / 2 - 7, w / 2 + 7);
        p.outline(P::OUTLINE);
        frames.push_back(frame);
    }
    return frames;
}

std::vector<Image> EnemyDeathFrames::cut_down(const Image& upright, Vector2 feet, bool falls_over) {
    std::vector<Image> frames;
    for (const float share : {0.9f, 0.75f, 0.6f}) {
        // A body that falls over stops at the 0.75 kneeling frame and goes on to three falling
        // ones, five in all; otherwise 0.6 ends a set of three.
        if (falls_over && share < 0.7f) break;
        Image frame = squashed(upright, share);
        PixelPainter(frame).outline(P::OUTLINE);
        frames.push_back(frame);
    }
    if (!falls_over) return frames;
    // The kneeling body is squashed afresh because the frame above already carries its outline.
    const Image knees = squashed(upright, 0.75f);
    for (const float tilt : {35.0f, 70.0f, 90.0f}) {
        const Vector2 to = feet + Vector2{-14.0f * tilt / 90.0f, -6.0f * tilt / 90.0f};
        // The positive angle falls forward, the opposite way to toppled(), and the shift of up to
        // 14 px back makes room for the body in front of the feet.
        Image frame = turned(knees, feet, tilt, to);
        PixelPainter(frame).outline(P::OUTLINE);
        frames.push_back(frame);
    }
    return frames;
}

std::vector<Image> EnemyDeathFrames::rolled_over(const Image& upright, Vector2 feet) {
    std::vector<Image> frames;
    for (const float tilt : {12.0f, 25.0f}) {
        Image frame = turned(upright, feet, -tilt, feet);
        PixelPainter(frame).outline(P::OUTLINE);
        frames.push_back(frame);
    }
    // On its back: the picture upside down, its back on the floor.
    Image flipped = blank_like(upright);
    const int h = upright.height();
    // The height stands for "no row found yet", which also ends the outer loop, as the break
    // leaves only the inner one.
    int top = h;
    for (int y = 0; y < h && top == h; ++y) {
        for (int x = 0; x < upright.width(); ++x) {
            if (upright.get_pixel(x, y).a > 0.0f) {
                top = y;
                break;
            }
        }
    }
    const int bottom = static_cast<int>(feet.y) - 1;
    for (int y = top; y <= bottom; ++y) {
        // Mirrors the rows between the body's top and the floor: with top 2 and bottom 23, row 2
        // goes to 23 and row 23 to 2. Flipping the whole picture instead would leave the empty
        // rows above the body as a gap beneath its back.
        const int to = bottom - (y - top);
        for (int x = 0; x < upright.width(); ++x) flipped.set_pixel(x, to, upright.get_pixel(x, y));
    }
    Image lying = squashed(flipped, 0.8f);
    PixelPainter(lying).outline(P::OUTLINE);
    frames.push_back(lying);
    return frames;
}

std::vector<Image> EnemyDeathFrames::dissolved(const Image& upright) {
    std::vector<Image> frames;
    const float glow[] = {0.5f, 0.75f, 0.9f, 1.0f};
    const float alpha[] = {1.0f, 0.85f, 0.55f, 0.25f};
    for (int i = 0; i < 4; ++i) {
        Image frame = upright;
        PixelPainter p(frame);
        p.tint(P::LASER, glow[i]);
        // A quarter of the lines goes at each step, the rest glows on.
        for (int y = 0; y < frame.height(); ++y) {
            // Step i clears i rows out of every four: none at first, then rows 0, 4, 8 and so on,
            // and three of four in the last frame.
            if (y % 4 >= i) continue;
            for (int x = 0; x < frame.width(); ++x) frame.set_pixel(x, y, Color(0, 0, 0, 0));
        }
        // The rows that remain also turn more transparent, down to a quarter. No outline is added,
        // as it would draw dark edges around each strip of light.
        p.fade(alpha[i]);
        frames.push_back(frame);
    }
    return frames;
}

}  // namespace tarvik
