// The pixel toolkit of the ground atlas tool: colour arithmetic and the small operations the
// atlas recipes are written in (soil speckle, recolouring by brightness, cut-outs, ragged edges,
// cracks, puddles). Every random choice comes from the caller's generator, in a fixed order, so
// one seed gives the same pixels on every machine.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/rng.h"
#include "engine/render/image.h"

namespace tarvik::ground_pixels {

/// An opaque colour from 0xRRGGBB.
Color hex(uint32_t rgb);
/// 0.299 red + 0.587 green + 0.114 blue.
double luma(Color color);
/// Red, green and blue times 1 - f; alpha kept.
Color darken(Color color, double f);
/// Red, green and blue moved toward white by the fraction f; alpha kept.
Color lighten(Color color, double f);
/// Red, green and blue times f; alpha kept.
Color scaled(Color color, double f);
/// Alpha above one half.
bool is_opaque(Color color);

/// A transparent picture.
Image blank(int width = 16, int height = 16);
/// A copy of `rect`, or nothing when any part of it lies outside the picture: the recipes
/// name their regions by hand, and a shifted region must not pass for art.
std::optional<Image> region(const Image& picture, const ImageRect& rect);
/// Mirrored left to right.
Image mirrored(const Image& picture);

/// Recolours each opaque pixel by its luma, from `lo` (the ramp's first colour) to `hi` (its
/// last); a negative `lo` takes the range from the picture's own opaque pixels. Pixels that are
/// not opaque become transparent black.
Image ramp(const Image& picture, std::span<const Color> colours, double lo = -1.0,
           double hi = -1.0);
/// A copy with red, green and blue times f.
Image shade(const Image& picture, double f);
/// The mean colour of the fully opaque pixels; transparent black when there are none.
Color avg(const Image& picture);

/// Composites `src` over `dst` with its top-left corner at (x, y), only its top `max_h` rows
/// when that is 0 or more; what falls outside `dst` is cut off.
void stamp(Image& dst, const Image& src, int x, int y, int max_h = -1);
/// `stamp` centred on a 16-px tile, standing on its bottom edge.
void stamp_bottom(Image& dst, const Image& src);

/// A 16-px soil tile of `tones[base]` speckled with neighbouring tones; `density` is specks per
/// pixel. Specks wrap around the tile's edges so neighbouring tiles join.
Image earth(Rng& rng, std::span<const Color> tones, double density, int base);
/// The rows at which the cracks between rock strata meet a strata tile's left and right edges.
inline constexpr std::array<int, 2> STRATA_SEAMS{4, 11};
/// The tones a strata tile is drawn in, dark to light: crack, shadow, three rock tones (the
/// middle ones fill the strata), lit ledge, glint.
inline constexpr size_t STRATA_TONES = 7;
/// A 16-px tile of layered rock: two strata split by cracks, each lit along its top edge and
/// streaked along its grain, with slanting crevices and `moss` on some ledges (transparent for
/// none). The cracks meet both side edges at STRATA_SEAMS and wander up to two pixels between
/// them, so any two such tiles join side by side and one above the other. Fewer than
/// STRATA_TONES tones give a transparent tile.
Image strata(Rng& rng, std::span<const Color> tones, Color moss);
/// Stamps `count` randomly chosen (and randomly mirrored) stamps within columns 0-15, their
/// tops between rows y0 and y1 where they fit; nothing happens, and nothing is drawn from the
/// generator, with no stamps.
void scatter(Rng& rng, Image& picture, std::span<const Image> stamps, int count, int y0, int y1);
/// The four-connected shapes of opaque pixels brighter than `threshold`, in scan order, each cut
/// to its bounding box; shapes under `min_px` pixels or beyond `max_size` on a side are dropped.
std::vector<Image> blobs(const Image& picture, double threshold, int min_px, int max_size);
/// The shape grown by a one-pixel outline (corners open), so the picture is 2 px larger.
Image outline(const Image& picture, Color colour);
/// A copy of a 16-px tile with a ragged edge eaten into one side (`side` -1 left, +1 right), at
/// most `max_inset` px deep; `round_top` rounds the upper corner. The first pixel left standing
/// takes `rim` when the rim is not transparent.
Image carve(Rng& rng, const Image& tile, int side, Color rim, bool round_top, int max_inset);
/// A hairline crack, 16 wide and `height` high.
Image crack(Rng& rng, Color colour, int height);
/// A spent casing of three pixels starting at (x, y).
void casing(Image& picture, int x, int y);
/// A flat puddle `width` px wide along the top two rows of a 16-px tile.
Image puddle(Color deep, Color mid, Color light, int width);

}  // namespace tarvik::ground_pixels
