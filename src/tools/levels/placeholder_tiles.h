// PlaceholderTiles: the placeholder tile command, `tarvik_placeholders -- png | tileset | level`,
// one step per run in that order: the four-tile picture, its tile set (the tileset step loads
// the picture, the level step the set), and the tiles of the test level's "Tiles" layer spliced
// into its saved scene. Every step writes the same bytes each time it runs.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/platform_fwd.h"
#include "engine/render/image.h"

namespace tarvik {

class PlaceholderTiles {
public:
    static constexpr int TILE = 16;
    static constexpr int TILE_COUNT = 4;
    static constexpr const char* PNG_PATH = "assets/tilesets/placeholder_tiles.png";
    static constexpr const char* TILESET_PATH = "assets/tilesets/placeholder_tileset";
    static constexpr const char* TEST_LEVEL_PATH = "levels/test/test_level";
    static constexpr const char* TILES_NODE = "Tiles";
    static constexpr const char* USAGE = "usage: -- png | tileset | level";
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_FAILED = 1;

    /// The 64 x 16 picture: grass-topped dirt, dirt, a one-way plank and a stone block.
    static Image build_png_image();
    /// The test level's 17 rows of 160 cells, top row first.
    static std::vector<std::string> build_test_level_rows();

    /// The steps; each prints "<step>: <result>" and returns the exit code.
    static int build_png();
    static int build_tileset();
    static int build_test_level();
    /// The whole command: the step named by the first user argument, or the usage line and
    /// EXIT_FAILED for any other text or none.
    static int run(const CommandLine& args);
};

}  // namespace tarvik
