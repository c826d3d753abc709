/*
 * Builds a small placeholder tile picture, a tile set from it and the cells of a test level, one
 * step per run. The steps share no state in memory and hand over through files, so each needs the
 * one before it to have succeeded at least once. Each step's result becomes the exit code.
 */
#include "tools/levels/placeholder_tiles.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/command_line.h"
#include "engine/platform/file_system.h"
#include "engine/render/tile_layer.h"
#include "engine/render/tile_set.h"
#include "engine/resource/resource_loader.h"
#include "tools/levels/ascii_tilemap.h"
#include "tools/levels/level_tile_set.h"

namespace tarvik {

namespace {

constexpr int LEVEL_ROWS = 17;
constexpr int LEVEL_COLUMNS = 160;

/// Fills x0..x1, y0..y1 (inclusive, within tile `tile`) with the opaque colour 0xRRGGBB,
/// byte for byte.
void fill(Image& image, int tile, int x0, int x1, int y0, int y1, uint32_t rgb) {
    const int left = tile * PlaceholderTiles::TILE;
    for (int y = y0; y <= y1; ++y) {
        // The colour moves up one byte and full alpha fills the low one: 0x6b4a2b becomes
        // 0x6b4a2bff.
        for (int x = x0; x <= x1; ++x) image.set_pixel_rgba32(left + x, y, (rgb << 8) | 0xffu);
    }
}

// A rectangle of map cells with both ends included. Nothing checks the bounds later, so rows must
// stay within 0 to 16 and columns within 0 to 159.
struct Fill {
    int row0, row1, col0, col1;
    char c;
};

// The text is only shown; `ok` alone decides the exit code. The flush puts the line out at once
// instead of leaving it in the buffer.
int print_result(const char* step, const std::string& text, bool ok) {
    std::printf("%s: %s\n", step, text.c_str());
    std::fflush(stdout);
    return ok ? PlaceholderTiles::EXIT_OK : PlaceholderTiles::EXIT_FAILED;
}

}  // namespace

Image PlaceholderTiles::build_png_image() {
    constexpr int LAST = TILE - 1;
    Image image(TILE * TILE_COUNT, TILE);
    // 0: grass-topped dirt.
    fill(image, 0, 0, LAST, 0, LAST, 0x6b4a2b);
    // Later fills paint over earlier ones, so the base colour of each tile has to come first.
    fill(image, 0, 0, LAST, 0, 3, 0x5d8a3a);
    fill(image, 0, 0, LAST, 4, 4, 0x3f5f27);
    // 1: dirt with two specks.
    fill(image, 1, 0, LAST, 0, LAST, 0x5a3d23);
    fill(image, 1, 3, 4, 5, 6, 0x4a3019);
    fill(image, 1, 10, 11, 11, 12, 0x4a3019);
    // 2: a one-way plank on two legs; the rest stays clear.
    fill(image, 2, 0, LAST, 0, 3, 0xb08850);
    // Recolours the lowest of the plank's four rows as its darker underside.
    fill(image, 2, 0, LAST, 3, 3, 0x7a5a30);
    fill(image, 2, 2, 3, 4, 8, 0x7a5a30);
    fill(image, 2, 12, 13, 4, 8, 0x7a5a30);
    // 3: a stone block with a darker rim.
    fill(image, 3, 0, LAST, 0, LAST, 0x6e7378);
    // The inner 14 by 14 square leaves a rim one pixel wide.
    fill(image, 3, 1, 14, 1, 14, 0x858b91);
    return image;
}

std::vector<std::string> PlaceholderTiles::build_test_level_rows() {
    static constexpr Fill FILLS[] = {
        {14, 14, 0, 159, 'G'}, {15, 16, 0, 159, '#'}, {14, 16, 36, 38, '.'},
        {14, 16, 66, 69, '.'}, {10, 10, 14, 20, '='}, {7, 7, 22, 27, '='},
        {10, 10, 44, 52, '='}, {11, 11, 64, 71, '='}, {10, 10, 108, 114, '='},
        {12, 13, 56, 59, 'S'}, {11, 11, 82, 88, 'S'}, {0, 13, 158, 159, 'S'},
    };
    std::vector<std::string> rows(LEVEL_ROWS, std::string(LEVEL_COLUMNS, '.'));
    // The fills apply in table order and the last one wins. The ground rows come first so that the
    // '.' entries can cut pits at columns 36 to 38 and 66 to 69; the other way round the ground
    // would close them.
    for (const Fill& f : FILLS) {
        for (int r = f.row0; r <= f.row1; ++r) {
            for (int c = f.col0; c <= f.col1; ++c) {
                rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = f.c;
            }
        }
    }
    return rows;
}

int PlaceholderTiles::build_png() {
    // Empty bytes stand for a failed encoding, and in that case no file is written.
    const Bytes png = build_png_image().save_png_to_memory();
    const std::string file = (ResourceLoader::data_root() / PNG_PATH).string();
    const FileStatus status =
        png.empty() ? FileStatus{"cannot encode the picture"} : FileSystem::write_bytes(file, png);
    if (!status.ok()) {
        Log::error("PlaceholderTiles: cannot write %s (%s)", file.c_str(), status.error.c_str());
        return print_result("png", "Can't write (" + status.error + ")", false);
    }
    // The tileset step of a later run must see the new picture, not a cached one.
    ResourceLoader::forget(PNG_PATH);
    return print_result("png", "OK", true);
}

int PlaceholderTiles::build_tileset() {
    // The builder's code is returned unchanged, with 0 for success as in EXIT_OK.
    return LevelTileSet::build(PNG_PATH, AsciiTilemap::placeholder_legend(), "", TILESET_PATH);
}

int PlaceholderTiles::build_test_level() {
    const std::shared_ptr<TileSet> set = ResourceLoader::load_as<TileSet>(TILESET_PATH);
    if (!set) {
        Log::error("PlaceholderTiles: cannot load the tile set %s", TILESET_PATH);
        return print_result("level", "File not found", false);
    }
    // A working layer outside any scene; only its tile data reaches the saved level.
    TileLayer layer;
    layer.set_tile_set(set);
    AsciiTilemap::paint(layer, build_test_level_rows());
    const TileDataWrite written =
        AsciiTilemap::write_tile_data(TEST_LEVEL_PATH, TILES_NODE, layer.tile_data());
    // A failure is logged with its paths and also printed below as the step's result.
    if (!written.ok()) {
        Log::error("PlaceholderTiles: cannot set the tiles of %s in %s (%s)", TILES_NODE,
                   TEST_LEVEL_PATH, written.text().c_str());
    }
    return print_result("level", written.text(), written.ok());
}

int PlaceholderTiles::run(const CommandLine& args) {
    // A missing argument matches no step and falls through to the usage line. Words after the
    // first are ignored.
    const std::string step = args.user_args().empty() ? "" : args.user_args()[0];
    if (step == "png") return build_png();
    if (step == "tileset") return build_tileset();
    if (step == "level") return build_test_level();
    // Usage goes to stderr, apart from the result lines on stdout.
    std::fprintf(stderr, "%s\n", USAGE);
    return EXIT_FAILED;
}

}  // namespace tarvik
