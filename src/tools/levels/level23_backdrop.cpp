// Level23Builder: the backdrop (sky and parallax bands) and the decor helpers of the recipes.
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/color_rect.h"
#include "engine/render/gradient_texture.h"
#include "engine/render/image.h"
#include "engine/render/parallax_layer.h"
#include "engine/render/polygon.h"
#include "engine/render/screen_layer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/texture_rect.h"
#include "engine/resource/resource_loader.h"
#include "game/level/decor_rects.h"
#include "tools/levels/level23_builder.h"
#include "tools/levels/level_scene_kit.h"

namespace tarvik {

namespace {

constexpr int BACKGROUND_LAYER = -10;
// Lower than the z index of -2 that assemble() gives the decor, so the bands stay behind it.
constexpr int BAND_Z = -5;
// A bottom row counts as opaque when this share of its pixels is.
constexpr float OPAQUE_ROW_SHARE = 0.9f;

}  // namespace

// Transparent doubles as the answer "no fill" for add_parallax. The mean takes colour only from
// pixels with alpha above one half, and the result is fully opaque whatever their alpha was.
Color Level23Builder::bottom_color(const Image& image) {
    if (image.is_empty()) return Color(0.0f, 0.0f, 0.0f, 0.0f);
    const int y = image.height() - 1;
    double r = 0.0, g = 0.0, b = 0.0;
    int opaque = 0;
    for (int x = 0; x < image.width(); ++x) {
        const Color c = image.get_pixel(x, y);
        if (c.a <= 0.5f) continue;
        r += c.r;
        g += c.g;
        b += c.b;
        ++opaque;
    }
    // Also guards the divisions below: a row without opaque pixels leaves here. In an image 480 px
    // wide, 431 opaque pixels give transparent and 432 give a colour.
    if (static_cast<float>(opaque) < OPAQUE_ROW_SHARE * static_cast<float>(image.width())) {
        return Color(0.0f, 0.0f, 0.0f, 0.0f);
    }
    return Color(static_cast<float>(r / opaque), static_cast<float>(g / opaque),
                 static_cast<float>(b / opaque), 1.0f);
}

// Enough copies to fill the view, rounded up, plus two for scrolling: a texture 320 px wide gives
// 2 + 2 = 4. A width of zero or less gives 1 and avoids the division.
int Level23Builder::band_repeat_count(int texture_width) {
    if (texture_width <= 0) return 1;
    return static_cast<int>(std::ceil(BAND_VIEW_WIDTH / static_cast<float>(texture_width))) + 2;
}

// Floor rather than a plain cast, which would round towards zero: x -10 belongs to chunk -1, not
// to chunk 0.
int Level23Builder::decor_chunk_of(float x) {
    return static_cast<int>(std::floor(x / DECOR_CHUNK_PX));
}

// A missing texture or an empty sky is recorded in the kit and the work goes on, so one run
// reports every such problem. The caller decides from the kit's state whether to save.
void Level23Builder::add_parallax(LevelSceneKit& kit, const std::vector<Color>& sky,
                                  const std::vector<BandRow>& layers) {
    Node& root = kit.root();
    auto* background = kit.add<ScreenLayer>(root, "Background");
    background->layer = BACKGROUND_LAYER;
    auto* gradient_rect = kit.add<TextureRect>(*background, "Sky");
    gradient_rect->fill_view = true;
    gradient_rect->set_stretch_mode(TextureRect::STRETCH_SCALE);
    if (sky.empty()) {
        kit.fail("scene: the sky needs at least one colour");
    } else {
        auto gradient = std::make_shared<GradientTexture>();
        gradient->set_gradient_size({4.0f, 64.0f});
        gradient->set_colors({sky.front(), sky.back()});
        gradient_rect->set_texture(gradient);
    }

    for (const BandRow& row : layers) {
        std::shared_ptr<Texture> texture = ResourceLoader::load_as<Texture>(row.texture);
        if (!texture || texture->width() <= 0) {
            kit.fail("scene: cannot load the band texture " + row.texture);
            continue;
        }
        const int w = texture->width();
        const int h = texture->height();
        auto* band = kit.add<ParallaxLayer>(root, row.name);
        band->scroll_scale = {row.scroll, row.scroll};
        // The repeat distance equals the texture width, so copies join edge to edge; zero means no
        // vertical repeat.
        band->motion_mirroring = {static_cast<float>(w), 0.0f};
        band->set_repeat_times(band_repeat_count(w));
        band->set_z_index(BAND_Z);
        auto* art = kit.add<Sprite>(*band, "Art");
        art->set_texture(texture);
        // With its origin at the top left, the art ends at y = h, exactly where the fill below
        // begins.
        art->centered = false;
        const Color fill_color = bottom_color(texture->image());
        // A band whose bottom row is mostly see-through gets no fill, which would otherwise show
        // as a solid block under it.
        if (fill_color.a < 1.0f) continue;
        auto* fill = kit.add<ColorRect>(*band, "Fill");
        fill->set_position({0.0f, static_cast<float>(h)});
        // The fill reaches down to BG_FILL_BOTTOM: under art 270 px high it is 630 px high.
        fill->size = {static_cast<float>(w), BG_FILL_BOTTOM - static_cast<float>(h)};
        fill->color = fill_color;
    }
}

void Level23Builder::_decor_rect(Rect2 rect, Color color) {
    // Chunked by the left edge alone: a wide rectangle reaches past its chunk whole.
    const int k = decor_chunk_of(rect.position.x);
    DecorChunk& chunk = _chunks[k];
    // Four floats per rectangle, with x relative to the chunk and y unchanged: x 600 goes to chunk
    // 1 as 88. One colour is pushed per rectangle, so the two lists must grow together.
    chunk.rects.insert(chunk.rects.end(), {rect.position.x - DECOR_CHUNK_PX * static_cast<float>(k),
                                           rect.position.y, rect.size.x, rect.size.y});
    chunk.colors.push_back(color);
}

Polygon* Level23Builder::_poly(Node& parent, std::vector<Vector2> points, Color color) {
    // _kit is set only while assemble() runs, so this helper and _decor_sprite belong inside
    // build_decor. They share one counter, which keeps the numbers in their node names distinct.
    auto* polygon = _kit->add<Polygon>(parent, format("Polygon%d", ++_decor_nodes));
    polygon->set_points(std::move(points));
    polygon->color = color;
    return polygon;
}

Sprite* Level23Builder::_decor_sprite(Node& parent, const std::string& texture_path, Vector2 feet) {
    std::shared_ptr<Texture> texture = ResourceLoader::load_as<Texture>(texture_path);
    auto* sprite = _kit->add<Sprite>(parent, format("Sprite%d", ++_decor_nodes));
    if (!texture) {
        _kit->fail("scene: cannot load the decor texture " + texture_path);
        // The sprite is returned without a texture, not as null, so a recipe can go on using the
        // result.
        return sprite;
    }
    sprite->set_texture(texture);
    sprite->centered = false;
    // The feet are the bottom centre of the art, and the corner is rounded to whole pixels: a 33
    // by 40 texture with feet at 100, 224 starts at 83.5, 184 and is placed at 84, 184.
    const Vector2 at = feet - Vector2(static_cast<float>(texture->width()) * 0.5f,
                                      static_cast<float>(texture->height()));
    sprite->set_position({std::round(at.x), std::round(at.y)});
    return sprite;
}

void Level23Builder::_flush_decor(Node& decor) {
    std::shared_ptr<Texture> grain = ResourceLoader::load_as<Texture>(DECOR_GRAIN);
    // The grain is required only when there are rectangles to draw, so a recipe without any does
    // not fail over it.
    if (!grain && !_chunks.empty()) _kit->fail(std::string("scene: cannot load ") + DECOR_GRAIN);
    for (auto& [k, chunk] : _chunks) {
        auto* node = _kit->add<DecorRects>(decor, format("DecorChunk%d", k));
        // Puts back the offset that _decor_rect took from each x. The map is ordered by chunk, so
        // nodes are added from left to right.
        node->set_position({DECOR_CHUNK_PX * static_cast<float>(k), 0.0f});
        node->rects = std::move(chunk.rects);
        node->colors = std::move(chunk.colors);
        node->set_texture(grain);
    }
    _chunks.clear();
}

}  // namespace tarvik
