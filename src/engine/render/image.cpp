/*
 * Holds the pixel work on an in-memory RGBA picture: reading, filling, copying, compositing,
 * mirroring and cutting out regions. Pixels sit in one byte vector addressed through _offset(),
 * which checks nothing, so each operation clips or tests its coordinates first. Copying and
 * compositing share _clip(), and both go through get_region() when source and destination are the
 * same picture. Sizes are fixed at construction here, and a refused size leaves an empty picture
 * on which fills and copies do nothing.
 */
#include "engine/render/image.h"

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"

namespace tarvik {

namespace {

// The product is taken in 64 bits, so it cannot overflow. 8192 x 2048 is exactly the pixel limit
// and passes; 8192 x 2049 does not. A zero side is allowed.
bool size_allowed(int width, int height) {
    return width >= 0 && height >= 0 && width <= Image::MAX_DIMENSION &&
           height <= Image::MAX_DIMENSION && int64_t{width} * int64_t{height} <= Image::MAX_PIXELS;
}

// Shifts rather than a memory copy keep the byte order R, G, B, A on any machine: 0xFF800040 is
// stored as 255, 128, 0, 64.
void put_rgba32(uint8_t* p, uint32_t rgba) {
    p[0] = static_cast<uint8_t>(rgba >> 24);
    p[1] = static_cast<uint8_t>(rgba >> 16);
    p[2] = static_cast<uint8_t>(rgba >> 8);
    p[3] = static_cast<uint8_t>(rgba);
}

// "Source over" on straight (not premultiplied) 8-bit colour, in integers so that every
// machine composes the same bytes.
void blend_pixel(uint8_t* d, const uint8_t* s) {
    const uint32_t sa = s[3];
    if (sa == 0) return;
    if (sa == 255) {
        std::memcpy(d, s, 4);
        return;
    }
    // Each colour is weighted by its share of the resulting alpha. Source alpha 128 over an opaque
    // pixel gives weights 32640 and 32385, total 65025, so red 255 over red 0 becomes 128 and
    // alpha stays 255. Over a fully transparent pixel the old colour has weight 0 and the source
    // comes through unchanged. The largest sum, 255 * 65025, fits in 32 bits.
    const uint32_t da = d[3];
    const uint32_t src_weight = sa * 255;
    const uint32_t dst_weight = da * (255 - sa);
    const uint32_t total = src_weight + dst_weight;  // alpha * 255, never 0 here
    for (int c = 0; c < 3; ++c) {
        const uint32_t num = s[c] * src_weight + d[c] * dst_weight;
        d[c] = static_cast<uint8_t>((num + total / 2) / total);
    }
    d[3] = static_cast<uint8_t>((total + 127) / 255);
}

}  // namespace

Image::Image(int width, int height) {
    if (!size_allowed(width, height)) {
        Log::error("Image: size %dx%d is outside the limits", width, height);
        return;
    }
    _width = width;
    _height = height;
    _pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * CHANNELS, 0);
}

// After a refused size the picture is 0 x 0, so the fill touches nothing.
Image::Image(int width, int height, Color fill_color) : Image(width, height) {
    fill(fill_color);
}

Color Image::get_pixel(int x, int y) const {
    if (!contains(x, y)) return {0.0f, 0.0f, 0.0f, 0.0f};
    const uint8_t* p = &_pixels[_offset(x, y)];
    return Color::rgba8(p[0], p[1], p[2], p[3]);
}

uint32_t Image::get_pixel_rgba32(int x, int y) const {
    if (!contains(x, y)) return 0;
    const uint8_t* p = &_pixels[_offset(x, y)];
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void Image::set_pixel(int x, int y, Color color) {
    set_pixel_rgba32(x, y, color.to_rgba32());
}

void Image::set_pixel_rgba32(int x, int y, uint32_t rgba) {
    if (!contains(x, y)) return;
    put_rgba32(&_pixels[_offset(x, y)], rgba);
}

void Image::fill(Color color) {
    fill_rect({0, 0, _width, _height}, color);
}

void Image::fill_rect(const ImageRect& rect, Color color) {
    const int x0 = std::max(rect.x, 0);
    const int y0 = std::max(rect.y, 0);
    // The far edges are added in 64 bits because x + width may pass the int range. A negative
    // width puts x1 below x0 and the loop does not run. Pixels are replaced, alpha included, not
    // blended.
    const int x1 = static_cast<int>(std::min<int64_t>(int64_t{rect.x} + rect.width, _width));
    const int y1 = static_cast<int>(std::min<int64_t>(int64_t{rect.y} + rect.height, _height));
    const uint32_t rgba = color.to_rgba32();
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) put_rgba32(&_pixels[_offset(x, y)], rgba);
    }
}

bool Image::_clip(const Image& src, ImageRect& r, int& dest_x, int& dest_y) const {
    // Work in 64 bits: rectangles come from callers and may be anywhere.
    int64_t sx = r.x, sy = r.y, w = r.width, h = r.height, dx = dest_x, dy = dest_y;
    if (w <= 0 || h <= 0) return false;
    // Cutting one rectangle's near edge moves the other's by the same amount, so pixels keep their
    // pairing. The source goes first, as it can pull a negative destination inside. With source x
    // -3, width 10 and destination x -5, the first step gives width 7 and destination -2, the
    // second width 5, source 2 and destination 0.
    if (sx < 0) {
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    if (dx < 0) {
        w += dx;
        sx -= dx;
        dx = 0;
    }
    if (dy < 0) {
        h += dy;
        sy -= dy;
        dy = 0;
    }
    // The far edges are cut last, once both starts are final. A start past its picture's end makes
    // the size negative, which is rejected below.
    w = std::min({w, int64_t{src._width} - sx, int64_t{_width} - dx});
    h = std::min({h, int64_t{src._height} - sy, int64_t{_height} - dy});
    if (w <= 0 || h <= 0) return false;
    r = {static_cast<int>(sx), static_cast<int>(sy), static_cast<int>(w), static_cast<int>(h)};
    dest_x = static_cast<int>(dx);
    dest_y = static_cast<int>(dy);
    return true;
}

void Image::blit_rect(const Image& src, const ImageRect& src_rect, int dest_x, int dest_y) {
    ImageRect r = src_rect;
    if (!_clip(src, r, dest_x, dest_y)) return;
    if (&src == this) {
        // Overlapping copy inside one picture: go through a copy of the source region.
        const Image region = get_region(r);
        // The region is a separate picture, so this call takes the memcpy path, where overlapping
        // rows would be undefined. Its rectangle starts at 0, 0 because the region holds just the
        // clipped part.
        blit_rect(region, {0, 0, r.width, r.height}, dest_x, dest_y);
        return;
    }
    const size_t row_bytes = static_cast<size_t>(r.width) * CHANNELS;
    for (int row = 0; row < r.height; ++row) {
        std::memcpy(&_pixels[_offset(dest_x, dest_y + row)],
                    &src._pixels[src._offset(r.x, r.y + row)], row_bytes);
    }
}

void Image::blend_rect(const Image& src, const ImageRect& src_rect, int dest_x, int dest_y) {
    ImageRect r = src_rect;
    if (!_clip(src, r, dest_x, dest_y)) return;
    // Without the copy, an overlapping blend would read pixels it had already blended.
    if (&src == this) {
        const Image region = get_region(r);
        blend_rect(region, {0, 0, r.width, r.height}, dest_x, dest_y);
        return;
    }
    for (int row = 0; row < r.height; ++row) {
        uint8_t* d = &_pixels[_offset(dest_x, dest_y + row)];
        const uint8_t* s = &src._pixels[src._offset(r.x, r.y + row)];
        for (int col = 0; col < r.width; ++col) blend_pixel(d + col * CHANNELS, s + col * CHANNELS);
    }
}

// Swaps pixels in pairs from the edges inward; the middle column of an odd width stays put.
void Image::flip_x() {
    for (int y = 0; y < _height; ++y) {
        for (int x = 0; x < _width / 2; ++x) {
            uint8_t* a = &_pixels[_offset(x, y)];
            uint8_t* b = &_pixels[_offset(_width - 1 - x, y)];
            std::swap_ranges(a, a + CHANNELS, b);
        }
    }
}

void Image::flip_y() {
    const size_t row_bytes = static_cast<size_t>(_width) * CHANNELS;
    for (int y = 0; y < _height / 2; ++y) {
        uint8_t* a = &_pixels[_offset(0, y)];
        uint8_t* b = &_pixels[_offset(0, _height - 1 - y)];
        std::swap_ranges(a, a + row_bytes, b);
    }
}

bool Image::is_opaque(const ImageRect& rect) const {
    // With both opposite corners inside, the whole rectangle is, so the loop below needs no bounds
    // test.
    if (rect.width <= 0 || rect.height <= 0 || !contains(rect.x, rect.y) ||
        !contains(rect.x + rect.width - 1, rect.y + rect.height - 1)) {
        return false;
    }
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        const uint8_t* p = &_pixels[_offset(rect.x, y)];
        for (int x = 0; x < rect.width; ++x, p += CHANNELS) {
            if (p[3] != 255) return false;
        }
    }
    return true;
}

// The result has the clipped size, with no padding for what lay outside: x -2 and width 5 give a
// picture 3 wide that starts at column 0. Nothing left gives an empty picture without an error
// line.
Image Image::get_region(const ImageRect& rect) const {
    const int64_t x0 = std::max<int64_t>(rect.x, 0);
    const int64_t y0 = std::max<int64_t>(rect.y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t{rect.x} + rect.width, _width);
    const int64_t y1 = std::min<int64_t>(int64_t{rect.y} + rect.height, _height);
    if (x1 <= x0 || y1 <= y0) return {};
    const ImageRect r{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                      static_cast<int>(y1 - y0)};
    Image out(r.width, r.height);
    out.blit_rect(*this, r, 0, 0);
    return out;
}

}  // namespace tarvik
