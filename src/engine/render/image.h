// Image: a picture in memory, 8-bit RGBA, rows top to bottom. Textures keep one; the content
// tools paint and compose pictures with it and write them as PNG files whose bytes depend only
// on the pixels, so generated art is reproducible.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/variant.h"

namespace tarvik {

/// A rectangle of whole pixels.
struct ImageRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ImageRect&) const = default;
};

class Image {
public:
    /// Largest width or height accepted, in pixels.
    static constexpr int MAX_DIMENSION = 8192;
    /// Largest pixel count accepted (64 MiB of RGBA), so a hostile file header cannot make a
    /// huge allocation.
    static constexpr int64_t MAX_PIXELS = int64_t{1} << 24;
    static constexpr int CHANNELS = 4;

    Image() = default;
    /// A picture of the given size filled with transparent black; an empty image (with an
    /// error line) when the size is not within 0..MAX_DIMENSION and MAX_PIXELS.
    Image(int width, int height);
    Image(int width, int height, Color fill);

    int width() const { return _width; }
    int height() const { return _height; }
    Vector2 size() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }
    bool is_empty() const { return _width == 0 || _height == 0; }
    /// RGBA bytes, row after row, width * 4 bytes per row.
    const std::vector<uint8_t>& data() const { return _pixels; }
    uint8_t* pixel_data() { return _pixels.data(); }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < _width && y < _height; }

    /// The pixel's colour (components 0..1); transparent black outside the picture.
    Color get_pixel(int x, int y) const;
    /// Packed 0xRRGGBBAA; 0 outside the picture.
    uint32_t get_pixel_rgba32(int x, int y) const;
    /// Writes one pixel, components clamped to 0..1; writes outside the picture are dropped.
    void set_pixel(int x, int y, Color color);
    void set_pixel_rgba32(int x, int y, uint32_t rgba);

    void fill(Color color);
    /// Fills the part of `rect` that lies inside the picture.
    void fill_rect(const ImageRect& rect, Color color);
    /// Copies `src_rect` of `src` to `dest` (its top-left corner) as it is, alpha included;
    /// both rectangles are clipped to their pictures.
    void blit_rect(const Image& src, const ImageRect& src_rect, int dest_x, int dest_y);
    /// Composites `src_rect` of `src` over this picture at `dest` ("source over").
    void blend_rect(const Image& src, const ImageRect& src_rect, int dest_x, int dest_y);
    /// Mirrors left to right.
    void flip_x();
    /// Mirrors top to bottom.
    void flip_y();
    /// A copy of `rect` (clipped) as a new picture.
    Image get_region(const ImageRect& rect) const;
    /// Whether every pixel of `rect` has full alpha: false for a rectangle that is empty or
    /// reaches past the picture (outside it is transparent).
    bool is_opaque(const ImageRect& rect) const;

    /// Decodes a PNG file's bytes into RGBA8 (grey, palette and 16-bit pictures are converted).
    /// Returns false, leaving the image empty and `error` set, for anything else or a picture
    /// beyond the size limits.
    bool load_png_from_memory(std::span<const uint8_t> bytes, std::string* error = nullptr);
    /// Reads and decodes a PNG file from anywhere on the file system; logs on failure.
    bool load_png_file(const std::string& file);
    /// Encodes as an RGBA PNG. The same pixels always give the same bytes.
    Bytes save_png_to_memory() const;
    /// Writes a PNG file (creating missing folders); logs and returns false on failure.
    bool save_png_file(const std::string& file) const;

    bool operator==(const Image& o) const {
        return _width == o._width && _height == o._height && _pixels == o._pixels;
    }

private:
    size_t _offset(int x, int y) const {
        return (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) *
               CHANNELS;
    }
    /// Clips a copy of `src_rect` from `src` to `dest`; false when nothing is left.
    bool _clip(const Image& src, ImageRect& src_rect, int& dest_x, int& dest_y) const;

    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
};

}  // namespace tarvik
