/*
 * Builds each atlas in memory from cut-outs of loaded pictures and writes it as a PNG. new_atlas()
 * comes first, since it seeds the generator, sizes the canvas and clears the failure flag; put()
 * then fills cells relative to the current block, and finish() saves. A failing step sets the
 * shared flag and lets the recipe carry on, so one run can report several problems before finish()
 * declines to write. edges() reads cells back out of the atlas, so the top, sub and fill rows must
 * be placed before it runs.
 */
#include "tools/levels/ground_art.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/platform/command_line.h"
#include "engine/platform/file_system.h"
#include "engine/resource/resource_loader.h"
#include "tools/levels/ground_layout.h"
#include "tools/levels/ground_pixels.h"

namespace tarvik {

using namespace ground_pixels;

namespace {

constexpr int T = GroundLayout::TILE_SIZE;
constexpr int COLS = GroundLayout::VARIANTS;
constexpr int ROWS = GroundLayout::TERRAIN_ROWS;
constexpr const char* LICENSE_FILE = "LICENSE_SOURCE.txt";
constexpr const char* GRASS = "tilesets/exclusion_zone_tileset_plexmoor/3 Objects/Grass/%d.png";

// Hue (0..1) of the HSV form of a colour.
double hue(Color c) {
    const double r = c.r, g = c.g, b = c.b;
    const double hi = std::max({r, g, b});
    const double range = hi - std::min({r, g, b});
    // Greys have no hue; leaving here also keeps the divisions below from dividing by zero.
    if (range <= 0.0) return 0.0;
    double h = 0.0;
    if (hi == r) {
        // Negative when blue exceeds green, so reds leaning to magenta are wrapped round at the
        // end: (1, 0, 0.5) gives -0.5, then -0.083 after the division by 6, then 0.917.
        h = std::fmod((g - b) / range, 6.0);
    } else if (hi == g) {
        h = (b - r) / range + 2.0;
    } else {
        h = (r - g) / range + 4.0;
    }
    h /= 6.0;
    return h < 0.0 ? h + 1.0 : h;
}

}  // namespace

GroundArt::GroundArt(std::filesystem::path staging, std::filesystem::path out_root)
    : _src(std::move(staging)), _out(std::move(out_root)) {}

int GroundArt::run(const CommandLine& args) {
    if (args.user_args().empty()) {
        Log::print("usage: -- <assets-staging dir>");
        return EXIT_FAILED;
    }
    GroundArt tool(args.user_args()[0], ResourceLoader::data_root());
    return tool.build_all() ? EXIT_OK : EXIT_FAILED;
}

bool GroundArt::build_all() {
    // Each level runs before the results are joined; calls chained with && would stop at the first
    // failure.
    const bool one = level1();
    const bool two = level2();
    const bool three = level3();
    return one && two && three;
}

void GroundArt::new_atlas(uint64_t seed, int terrains) {
    _rng.set_seed(seed);
    _atlas = Image(COLS * T, ROWS * T * terrains);
    _base_row = 0;
    // The flag belongs to one atlas, so a failure in an earlier one does not keep this one from
    // being written.
    _failed = false;
}

Image GroundArt::load(const std::string& relative) {
    const std::filesystem::path file = _src / relative;
    Image picture;
    if (!picture.load_png_file(file.string())) {
        Log::error("GroundArt: cannot load %s", file.string().c_str());
        fail();
    }
    return picture;
}

void GroundArt::save(const std::string& project_path) {
    const FileStatus status =
        FileSystem::write_bytes((_out / project_path).string(), _atlas.save_png_to_memory());
    Log::print("%s: %s", project_path.c_str(), status ? "OK" : status.error.c_str());
    if (!status) fail();
}

void GroundArt::license(const std::string& pack, const std::string& project_folder) {
    const std::string from = (_src / pack / LICENSE_FILE).string();
    const std::string to = (_out / project_folder / LICENSE_FILE).string();
    const FileResult<Bytes> text = FileSystem::read_bytes(from);
    // A read error is carried on as a status, so the check below reports failed reads and failed
    // writes alike.
    const FileStatus status =
        text ? FileSystem::write_bytes(to, text.value) : FileStatus{text.error};
    if (!status) {
        Log::error("GroundArt: cannot copy %s to %s (%s)", from.c_str(), to.c_str(),
                   status.error.c_str());
        fail();
    }
}

Image GroundArt::cut(const Image& picture, const ImageRect& rect, const char* what) {
    std::optional<Image> part = region(picture, rect);
    if (part) return *part;
    Log::error("GroundArt: the region %dx%d at (%d, %d) lies outside %s (%dx%d)", rect.width,
               rect.height, rect.x, rect.y, what, picture.width(), picture.height());
    fail();
    // At least one pixel each way, even when the requested size was zero or negative.
    return blank(std::max(rect.width, 1), std::max(rect.height, 1));
}

Image GroundArt::tile(const Image& sheet, int cx, int cy, const char* what) {
    return cut(sheet, {cx * T, cy * T, T, T}, what);
}

void GroundArt::put(const Image& picture, int col, int row) {
    const int y = (_base_row + row) * T;
    if (col < 0 || col >= COLS || row < 0 || y + T > _atlas.height()) {
        Log::error("GroundArt: the cell (%d, %d) lies outside the %dx%d atlas", col,
                   _base_row + row, _atlas.width(), _atlas.height());
        fail();
        return;
    }
    // A picture smaller than a tile covers only part of the cell: a 10x6 one goes in the top left
    // corner, and the rest must be transparent, not what an earlier put() left there.
    _atlas.fill_rect({col * T, y, T, T}, {0.0f, 0.0f, 0.0f, 0.0f});
    _atlas.blit_rect(picture, {0, 0, std::min(picture.width(), T), std::min(picture.height(), T)},
                     col * T, y);
}

Image GroundArt::cell(int col, int row) const {
    return _atlas.get_region({col * T, (_base_row + row) * T, T, T});
}

bool GroundArt::require(std::span<const Image> list, const char* what) {
    if (!list.empty()) return true;
    Log::error("GroundArt: no %s came out of the art packs", what);
    fail();
    return false;
}

bool GroundArt::finish(const std::string& project_path) {
    if (_failed) {
        Log::error("GroundArt: %s not written, a step failed", project_path.c_str());
        return false;
    }
    save(project_path);
    // Asked again because save() itself can set the flag.
    return !_failed;
}

void GroundArt::blank_row(int row) {
    for (int i = 0; i < COLS; ++i) put(blank(), i, row);
}

std::vector<Image> GroundArt::tufts(std::span<const Color> colours, bool green) {
    std::vector<Image> list;
    for (int n = 1; n <= 24; ++n) {
        const Image grass = load(format(GRASS, n));
        // Keeps tufts 9 to 16 px wide and at most 12 px high, which fit in one tile.
        if (grass.width() > 16 || grass.height() > 12 || grass.width() < 9) continue;
        const double h = hue(avg(grass));
        // Accepts greens: pure green has hue 0.333, while yellow at 0.167 is dropped. A picture
        // with no fully opaque pixel averages to black, hue 0, and is dropped too.
        if (h > 0.2 && h < 0.55) list.push_back(ramp(grass, colours));
    }
    if (!green) std::reverse(list.begin(), list.end());
    return list;
}

void GroundArt::edges(Color rim, const Image* rock_l, const Image* rock_r) {
    using L = GroundLayout;
    struct Edge {
        int column, source_row, side;
    };
    const Edge one_sided[] = {
        {L::EDGE_TOP_L, L::ROW_TOP, -1},   {L::EDGE_TOP_R, L::ROW_TOP, 1},
        {L::EDGE_SUB_L, L::ROW_SUB, -1},   {L::EDGE_SUB_R, L::ROW_SUB, 1},
        {L::EDGE_FILL_L, L::ROW_FILL, -1}, {L::EDGE_FILL_R, L::ROW_FILL, 1},
    };
    for (const Edge& edge : one_sided) {
        Image copy = cell(1, edge.source_row);
        const Image* rock = edge.side < 0 ? rock_l : rock_r;
        if (rock != nullptr && edge.source_row != L::ROW_TOP && rock->height() > 0) {
            // The rock strip runs on downwards from the sub tile into the fill tile, wrapping at
            // its height: with a 24 px strip, row 8 of the fill tile reads (16 + 8) % 24 = 0.
            const int strip_top = edge.source_row == L::ROW_SUB ? 0 : T;
            const int x0 = edge.side < 0 ? 0 : T / 2;
            for (int y = 0; y < T; ++y) {
                for (int x = 0; x < T / 2; ++x) {
                    // Both sides read the strip's columns 0 to 7; on the right they land in tile
                    // columns 8 to 15.
                    const uint32_t p = rock->get_pixel_rgba32(x, (strip_top + y) % rock->height());
                    if ((p & 0xff) > 127) copy.set_pixel_rgba32(x0 + x, y, p);
                }
            }
        }
        const bool round = edge.source_row == L::ROW_TOP;
        // Carving follows the rock, so the ragged edge and its rim cut through the rock as well.
        put(carve(_rng, copy, edge.side, rim, round, 2), edge.column, L::ROW_EDGE);
    }
    // Tiles open on both sides are carved twice, left then right. The order of these calls fixes
    // which random draws each tile gets, so changing it changes the atlas.
    Image top = carve(_rng, cell(2, L::ROW_TOP), -1, rim, true, 2);
    put(carve(_rng, top, 1, rim, true, 2), L::EDGE_TOP_LR, L::ROW_EDGE);
    Image fill = carve(_rng, cell(2, L::ROW_FILL), -1, rim, false, 2);
    put(carve(_rng, fill, 1, rim, false, 2), L::EDGE_FILL_LR, L::ROW_EDGE);
}

}  // namespace tarvik
