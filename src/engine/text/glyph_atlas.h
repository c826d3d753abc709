// GlyphAtlas: one picture holding the rasterised glyphs of a font, packed with stb_rect_pack.
// The picture starts small and grows downward as glyphs arrive, up to a fixed bound; its
// texture is refreshed only when something was added since the last draw, so a frame that
// draws known text costs no upload.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/render/image.h"
#include "engine/render/render_fwd.h"

struct stbrp_context;
struct stbrp_node;

namespace tarvik {

class GlyphAtlas {
public:
    static constexpr int WIDTH = 1024;
    static constexpr int INITIAL_HEIGHT = 128;
    /// The atlas never grows past this (8 MiB of RGBA); later glyphs are drawn as blanks.
    static constexpr int MAX_HEIGHT = 2048;
    /// Transparent pixels kept around each glyph so filtering never picks up a neighbour.
    static constexpr int PADDING = 1;

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    /// Copies a coverage bitmap (one byte per pixel, 0..255, `width` bytes per row) into the
    /// atlas as white with that alpha. Returns its place, or nothing once the atlas is full.
    std::optional<ImageRect> add(int width, int height, std::span<const uint8_t> coverage);

    const Image& image() const { return _image; }
    /// The atlas as a texture, refreshed with the glyphs added since the last call.
    const Texture* texture();
    bool is_full() const { return _full; }

private:
    void _grow_to(int needed_height);

    Image _image;
    std::unique_ptr<stbrp_context> _packer;
    std::vector<stbrp_node> _nodes;
    std::shared_ptr<Texture> _texture;
    bool _dirty = true;
    bool _full = false;
};

}  // namespace tarvik
