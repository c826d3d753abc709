// Level 1's plateau as a player sees it: under a cap of soil its body and its open faces are
// layered rock, lighter than the soil and broken by lit ledges, rather than one flat dark mass;
// the rock tiles join side by side whichever variants meet, and the cliff face of the tile
// strip runs on into them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/resource/resource_loader.h"
#include "tools/levels/ground_art.h"
#include "tools/levels/ground_layout.h"
#include "tools/levels/ground_pixels.h"
#include "tools/levels/stand_in_packs.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;
using L = GroundLayout;
constexpr int T = L::TILE_SIZE;
constexpr int CLIFF_COLUMN = 6;  // "R" in the level-1 legend

double luma_at(const Image& image, int x, int y) {
    return ground_pixels::luma(image.get_pixel(x, y));
}

/// Mean and spread of the luma of one tile's opaque pixels.
struct Tone {
    double mean = 0.0;
    double spread = 0.0;
};

Tone tone_of(const Image& image, int column, int row) {
    std::vector<double> values;
    for (int y = row * T; y < (row + 1) * T; ++y) {
        for (int x = column * T; x < (column + 1) * T; ++x) {
            if (ground_pixels::is_opaque(image.get_pixel(x, y)))
                values.push_back(luma_at(image, x, y));
        }
    }
    Tone tone;
    if (values.empty()) return tone;
    for (const double v : values) tone.mean += v;
    tone.mean /= static_cast<double>(values.size());
    for (const double v : values) tone.spread += (v - tone.mean) * (v - tone.mean);
    tone.spread = std::sqrt(tone.spread / static_cast<double>(values.size()));
    return tone;
}

/// At pixel column x of a tile, every seam is a dark crack under a lit (or mossy) ledge.
void expect_seams(const Image& image, int x, int row, const std::string& what) {
    for (const int seam : ground_pixels::STRATA_SEAMS) {
        const double crack = luma_at(image, x, row * T + seam);
        const double ledge = luma_at(image, x, row * T + seam + 1);
        EXPECT_LT(crack + 0.15, ledge) << what << " x " << x << " seam " << seam;
    }
}

class JungleRock : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir() = fs::temp_directory_path() / ("tarvik_jungle_rock_" + std::to_string(::getpid()));
        fs::remove_all(dir());
        LogCapture quiet;
        ASSERT_TRUE(StandInPacks::write((dir() / "staging").string(), StandInPacks::draw()));
        ASSERT_TRUE(GroundArt(dir() / "staging", dir() / "out").level1());
    }
    static void TearDownTestSuite() { fs::remove_all(dir()); }
    static fs::path& dir() {
        static fs::path path;
        return path;
    }
    static Image atlas() {
        Image image;
        EXPECT_TRUE(image.load_png_file((dir() / "out/levels/level1/jungle_ground.png").string()));
        return image;
    }
};

TEST_F(JungleRock, TheBodyBelowTheSoilIsLayeredRockThatJoinsWhicheverVariantsMeet) {
    const Image image = atlas();
    ASSERT_EQ(image.width(), L::VARIANTS * T);
    double soil = 0.0;
    for (int column = 0; column < L::VARIANTS; ++column)
        soil += tone_of(image, column, L::ROW_FILL).mean;
    soil /= L::VARIANTS;
    for (int column = 0; column < L::VARIANTS; ++column) {
        const std::string what = "deep variant " + std::to_string(column);
        const Tone rock = tone_of(image, column, L::ROW_DEEP);
        EXPECT_GT(rock.mean, soil + 0.05) << what << ": rock stands apart from the soil above";
        EXPECT_GT(rock.spread, 0.06) << what << ": not a flat mass";
        // The side columns decide how neighbours meet: the same strata at the same rows.
        expect_seams(image, column * T, L::ROW_DEEP, what);
        expect_seams(image, column * T + T - 1, L::ROW_DEEP, what);
    }
}

TEST_F(JungleRock, FacesOpenToTheAirBelowTheSoilAndTheCliffFaceShowTheSameRock) {
    const Image image = atlas();
    double rock = 0.0;
    for (int column = 0; column < L::VARIANTS; ++column)
        rock += tone_of(image, column, L::ROW_DEEP).mean;
    rock /= L::VARIANTS;
    for (const int edge : {L::EDGE_FILL_L, L::EDGE_FILL_R, L::EDGE_FILL_LR}) {
        EXPECT_NEAR(tone_of(image, edge, L::ROW_EDGE).mean, rock, 0.04) << "edge " << edge;
    }
    // The left face keeps the body's strata on its closed right side, and the right face on
    // its left side.
    expect_seams(image, L::EDGE_FILL_L * T + T - 1, L::ROW_EDGE, "left face");
    expect_seams(image, L::EDGE_FILL_R * T, L::ROW_EDGE, "right face");

    Image strip;
    ASSERT_TRUE(strip.load_png_file(
        (ResourceLoader::data_root() / "levels/level1/jungle_tiles.png").string()));
    EXPECT_NEAR(tone_of(strip, CLIFF_COLUMN, 0).mean, rock, 0.04) << "cliff face";
    // The plateau's body stands to the right of the cliff face.
    expect_seams(strip, CLIFF_COLUMN * T + T - 1, 0, "cliff face");
}

}  // namespace
}  // namespace tarvik
