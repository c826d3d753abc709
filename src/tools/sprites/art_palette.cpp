/*
 * Builds the letter-to-colour table once, on the first call, and hands every caller the same
 * constant object. Entries that name a constant follow it when it changes; the literal ones stand
 * alone.
 */
#include "tools/sprites/art_palette.h"

namespace tarvik {

const Palette& ArtPalette::letters() {
    // Upper and lower case are different keys: 'c' is the translucent glow at alpha 0.4, 'C' the
    // LASER colour.
    static const Palette palette = {
        {'k', OUTLINE},
        {'d', {0.3f, 0.31f, 0.33f}},
        {'m', {0.46f, 0.48f, 0.5f}},
        {'h', {0.68f, 0.7f, 0.72f}},
        {'H', {0.92f, 0.94f, 0.95f}},
        {'W', WHITE},
        {'o', {0.3f, 0.31f, 0.2f}},
        {'O', {0.44f, 0.45f, 0.28f}},
        {'p', {0.58f, 0.58f, 0.38f}},
        {'r', {0.8f, 0.33f, 0.05f}},
        {'R', {1.0f, 0.58f, 0.12f}},
        {'y', {1.0f, 0.86f, 0.35f}},
        {'Y', {1.0f, 0.97f, 0.7f}},
        {'b', VEST_SHADE},
        {'B', VEST},
        {'L', {0.6f, 0.82f, 1.0f}},
        {'c', {0.35f, 0.95f, 1.0f, 0.4f}},
        {'C', LASER},
        {'e', {0.6f, 0.1f, 0.08f}},
        {'E', {0.92f, 0.22f, 0.16f}},
        {'n', {0.33f, 0.21f, 0.14f}},
        {'w', {0.6f, 0.42f, 0.22f}},
        {'g', {0.16f, 0.42f, 0.2f}},
        {'G', {0.35f, 0.75f, 0.3f}},
        {'s', SKIN},
        {'a', TANK_SHADE},
        {'A', TANK},
        {'Q', TANK_LIGHT},
    };
    return palette;
}

}  // namespace tarvik
