// GroundArt: the ground atlas command, `tarvik_ground_art -- <assets-staging dir>`. It draws the
// three levels' ground atlases in the ground painter's layout from cut-outs of the art packs in
// the staging folder and from generated pixels, writes them into the data folder and copies the
// packs' attribution files beside them. One seeded generator per atlas makes every choice, so
// the same packs always give the same bytes.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/core/rng.h"
#include "engine/platform/platform_fwd.h"
#include "engine/render/image.h"

namespace tarvik {

class GroundArt {
public:
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_FAILED = 1;

    /// Reads the packs under `staging` and writes under `out_root` (the data folder).
    GroundArt(std::filesystem::path staging, std::filesystem::path out_root);

    /// The whole command; returns the exit code.
    static int run(const CommandLine& args);
    /// Builds the three atlases in level order; false when any step failed (the others are
    /// still built).
    bool build_all();

    bool level1();
    bool level2();
    bool level3();

private:
    /// The parts the paved levels share, their colour ramps given by the recipe.
    struct Paving {
        std::vector<Image> slabs;
        std::vector<Color> earth;
        std::vector<Image> debris;
        int lip = 0;
        Color joint;
        std::vector<Image> cracks;
    };
    struct Puddle {
        Color deep, mid, light;
    };
    struct Masonry {
        std::vector<Color> tones;
        Color mortar, plaster;
        int block_w = 0, block_h = 0;
        double holes = 0.0;
    };

    // The frame: the atlas being built and the files it comes from and goes to. A failed
    // step logs one line and marks the atlas failed; the atlas is then not written.
    void new_atlas(uint64_t seed, int terrains = 1);
    Image load(const std::string& relative);
    void save(const std::string& project_path);
    void license(const std::string& pack, const std::string& project_folder);
    /// The sheet's 16-px cell (x, y); a transparent tile when it lies outside the sheet.
    Image tile(const Image& sheet, int cx, int cy, const char* what);
    /// A region of a loaded picture; a transparent picture of its size when it lies outside.
    Image cut(const Image& picture, const ImageRect& rect, const char* what);
    void put(const Image& picture, int col, int row);
    Image cell(int col, int row) const;
    /// False (with a line) when a list the recipe indexes came out empty.
    bool require(std::span<const Image> list, const char* what);
    void fail() { _failed = true; }
    /// Ends an atlas: saves it unless a step failed.
    bool finish(const std::string& project_path);

    // The row recipes, drawn into the current block.
    std::vector<Image> tufts(std::span<const Color> ramp, bool green);
    void edges(Color rim, const Image* rock_l = nullptr, const Image* rock_r = nullptr);
    void draw_lip(Image& top, std::span<const Image> slabs, int lip, Color joint);
    void paved_tops(const Paving& paving, bool broken);
    void soils(std::span<const Color> earth_ramp, std::span<const Image> debris, double density);
    void debris_details(std::span<const Image> tuft_list, std::span<const Image> rubble,
                        std::span<const Image> bricks, const Puddle& puddle);
    void masonry(const Image& grain, const Masonry& kind, std::span<const Image> coping);
    void blank_row(int row);

    std::filesystem::path _src;
    std::filesystem::path _out;
    Rng _rng;
    Image _atlas;
    int _base_row = 0;
    bool _failed = false;
};

}  // namespace tarvik
