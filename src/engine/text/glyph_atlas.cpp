#include "engine/text/glyph_atlas.h"

#include <stb/stb_rect_pack.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace tarvik {

namespace {
// Unused atlas pixels are white and transparent, so filtering at a glyph's edge only fades it.
constexpr Color BLANK{1.0f, 1.0f, 1.0f, 0.0f};
}  // namespace

GlyphAtlas::GlyphAtlas()
    : _image(WIDTH, INITIAL_HEIGHT, BLANK),
      _packer(std::make_unique<stbrp_context>()),
      _nodes(WIDTH) {
    // The packer works on the final height from the start; its skyline fills the top rows
    // first, so the picture only has to cover what has been used.
    stbrp_init_target(_packer.get(), WIDTH, MAX_HEIGHT, _nodes.data(),
                      static_cast<int>(_nodes.size()));
}

GlyphAtlas::~GlyphAtlas() = default;

std::optional<ImageRect> GlyphAtlas::add(int width, int height, std::span<const uint8_t> coverage) {
    if (width <= 0 || height <= 0 || _full) return std::nullopt;
    if (coverage.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) {
        return std::nullopt;
    }
    stbrp_rect rect{};
    rect.w = width + 2 * PADDING;
    rect.h = height + 2 * PADDING;
    if (rect.w > WIDTH || rect.h > MAX_HEIGHT || stbrp_pack_rects(_packer.get(), &rect, 1) == 0 ||
        !rect.was_packed) {
        _full = true;
        Log::error("GlyphAtlas: no room left for a %dx%d glyph; further glyphs are blank", width,
                   height);
        return std::nullopt;
    }
    _grow_to(rect.y + rect.h);

    const ImageRect place{rect.x + PADDING, rect.y + PADDING, width, height};
    uint8_t* pixels = _image.pixel_data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        uint8_t* dst = pixels + (static_cast<size_t>(place.y + y) * WIDTH + place.x) * 4;
        for (int x = 0; x < width; ++x) dst[x * 4 + 3] = src[x];
    }
    _dirty = true;
    return place;
}

const Texture* GlyphAtlas::texture() {
    if (!_texture) {
        _texture = Texture::from_image(_image);
    } else if (_dirty) {
        _texture->set_image(_image);
    }
    _dirty = false;
    return _texture.get();
}

void GlyphAtlas::_grow_to(int needed_height) {
    if (needed_height <= _image.height()) return;
    int height = _image.height();
    while (height < needed_height) height = std::min(height * 2, MAX_HEIGHT);
    Image grown(WIDTH, height, BLANK);
    grown.blit_rect(_image, {0, 0, WIDTH, _image.height()}, 0, 0);
    _image = std::move(grown);
}

}  // namespace tarvik
