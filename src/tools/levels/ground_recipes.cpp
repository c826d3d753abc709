// The three levels' atlases: the jungle's grassy soil, the ruined town's broken paving over
// brick masonry, and the base's cracked concrete over concrete blocks.
#include "engine/core/log.h"
#include "tools/levels/ground_art.h"
#include "tools/levels/ground_layout.h"
#include "tools/levels/ground_pixels.h"

namespace tarvik {

using namespace ground_pixels;

namespace {

// Both constants come from GroundLayout, so the recipes follow a change there only in part. The
// source rectangles and the table of eight surface columns in level1 are written out by hand for
// 16-px tiles and eight variants.
constexpr int T = GroundLayout::TILE_SIZE;
constexpr int COLS = GroundLayout::VARIANTS;

constexpr const char* FOREST_BAND =
    "tilesets/forest_land_sorrin/Forest Land Assets Pack/Tiles/Tiles 02.png";
constexpr const char* PLATFORM_GROUP =
    "tilesets/platform_assets_sorrin/Assets Package/Tiles/Tiles Group 01.png";
constexpr const char* WAR_TILESET = "tilesets/war_tileset_quillane/Tileset/warTileset_16x16.png";
constexpr const char* RUINED_CITY = "tilesets/ruined_city_lunsett/the_city/ruined_city.png";
constexpr const char* FOREST_PACK = "tilesets/forest_land_sorrin";
constexpr const char* GRASS_PACK = "tilesets/exclusion_zone_tileset_plexmoor";
constexpr const char* CITY_PACK = "tilesets/ruined_city_lunsett";

// Keeps the colours in the order written. The recipes pick tones by position and the ramps run
// from first to last, so each list has to stay dark to light.
std::vector<Color> hexes(std::initializer_list<uint32_t> values) {
    std::vector<Color> colours;
    for (const uint32_t v : values) colours.push_back(hex(v));
    return colours;
}

}  // namespace

// The random draws form one sequence through the whole recipe. Adding, removing or moving a call
// that takes _rng changes the pixels of whatever is drawn after it, even in unrelated rows.
bool GroundArt::level1() {
    using L = GroundLayout;
    new_atlas(101);
    const Image band = load(FOREST_BAND);
    const Image group = load(PLATFORM_GROUP);
    // The sampled strip starts at y 176, the last row of the surface tiles cut below (161 to 176).
    // The soil tones are built around the colour the turf ends in, so the rows underneath carry on
    // from it.
    const Color root = avg(cut(band, {60, 176, 200, 2}, "the forest band"));
    const std::vector<Color> earth_ramp = {darken(root, 0.15), root,          lighten(root, 0.1),
                                           hex(0x4a3b22),      hex(0x65512f), hex(0x86703f)};
    const std::vector<Color> greens = hexes({0x26300e, 0x44561a, 0x6f8424, 0x9aa83a, 0xc2c252});
    // The rock under the soil, where the plateau stands as a cliff; the cliff face of the tile
    // strip is drawn in the same tones and seams, so the two join into one rock.
    const std::vector<Color> rock =
        hexes({0x1c1915, 0x322d26, 0x453e33, 0x524a3d, 0x5d5445, 0x7a6e58, 0x998b6e});

    // These are the three soil tones above root, so a pebble stands out against the sub soil (base
    // 1, root itself) and against the darker fill (base 0).
    const Color pebble_ramp[] = {earth_ramp[2], earth_ramp[3], earth_ramp[4]};
    std::vector<Image> pebbles;
    for (const int x : {97, 132, 169}) {
        const Image patch = cut(group, {x, 54, 32, 26}, "the platform group");
        // The dark tone's luma is about 0.112, so the threshold is about 0.142 and anything up to
        // that counts as background. A shape needs at least 3 pixels and may be at most 6 px on a
        // side, a limit the detail tiles rely on when they set two pebbles next to each other.
        for (const Image& blob : blobs(patch, luma(hex(0x2b1422)) + 0.03, 3, 6)) {
            pebbles.push_back(ramp(blob, pebble_ramp));
        }
    }
    // The detail loop takes remainders by pebbles.size(), so an empty list must be caught before
    // it. The early exit still goes through finish, whose result becomes the recipe's.
    if (!require(pebbles, "pebbles")) return finish("levels/level1/jungle_ground.png");

    // Counted in 16-px steps from x 49 of the band: variant 3 uses step 5 and is cut at x = 49 +
    // 80 = 129.
    const int surface[COLS] = {0, 2, 3, 5, 7, 8, 10, 12};
    for (int i = 0; i < COLS; ++i) {
        put(cut(band, {49 + 16 * surface[i], 161, T, T}, "the forest band"), i, L::ROW_TOP);
        // The windows start 11 px apart, at x 98, 109 and so on up to 175. Neighbouring variants
        // therefore share 5 px of grass but begin at different blades. The remainder would first
        // wrap at i = 8, one past the last column.
        const Image blades =
            ramp(cut(group, {98 + (11 * i) % 88, 38, T, 6}, "the platform group"), greens);
        Image tip = blank();
        // The blades are 6 px high, so they fill rows 10 to 15 and the rest of the tile stays
        // transparent.
        stamp(tip, blades, 0, T - blades.height());
        // Variants 6 and 7 are the ends of a stretch of grass, ragged on the left and on the
        // right. The transparent rim means that no outline is drawn along the cut.
        if (i == 6) tip = carve(_rng, tip, -1, {0, 0, 0, 0}, true, 3);
        if (i == 7) tip = carve(_rng, tip, 1, {0, 0, 0, 0}, true, 3);
        put(tip, i, L::ROW_TIPS);
    }
    for (int i = 0; i < COLS; ++i) {
        // At 0.22 specks per pixel a tile gets about 56 specks on root. The fill below gets about
        // 41 on the tone 15 percent darker, so the ground grows darker and calmer with depth.
        Image sub = earth(_rng, earth_ramp, 0.22, 1);
        scatter(_rng, sub, pebbles, 2 + static_cast<int>(_rng.randi_range(0, 2)), 2, 14);
        put(sub, i, L::ROW_SUB);
        Image fill = earth(_rng, earth_ramp, 0.16, 0);
        scatter(_rng, fill, pebbles, static_cast<int>(_rng.randi_range(1, 2)), 0, 15);
        put(fill, i, L::ROW_FILL);
        // The rock list holds exactly the seven tones that strata needs; with one fewer this whole
        // row would come out transparent.
        put(strata(_rng, rock, greens[2]), i, L::ROW_DEEP);
    }
    // With no range given, each strip is stretched over the soil ramp by its own darkest and
    // brightest pixels, so the grey rock of the sheet takes on the soil's colours.
    const Image rock_l = ramp(cut(group, {96, 81, 8, 32}, "the platform group"), earth_ramp);
    const Image rock_r = ramp(cut(group, {194, 81, 8, 32}, "the platform group"), earth_ramp);
    edges(darken(earth_ramp[0], 0.5), &rock_l, &rock_r);
    // Below the soil a face open to the air shows the rock of the body behind it.
    const auto rock_face = [&](int column, int side) {
        // Works on a copy of a tile already in the atlas, so ROW_DEEP has to be filled before the
        // first call. The rim is the crack tone, the darkest of the rock.
        return carve(_rng, cell(column, L::ROW_DEEP), side, rock[0], false, 2);
    };
    put(rock_face(1, -1), L::EDGE_FILL_L, L::ROW_EDGE);
    put(rock_face(1, 1), L::EDGE_FILL_R, L::ROW_EDGE);
    // Open on both sides: the left is carved first, then the right of that result. At most 2 px go
    // from each side, so at least 12 px of rock remain in every row.
    put(carve(_rng, rock_face(2, -1), 1, rock[0], false, 2), L::EDGE_FILL_LR, L::ROW_EDGE);

    const std::vector<Image> tuft_list = tufts(greens, true);
    if (!require(tuft_list, "grass tufts")) return finish("levels/level1/jungle_ground.png");
    // Cells 0 to 3 each hold one tuft, repeating when there are fewer than four. Cells 4 and 5
    // pair pebble i with pebble i + 3: with five pebbles, cell 4 shows numbers 4 and 2.
    for (int i = 0; i < 6; ++i) {
        Image detail = blank();
        if (i < 4) {
            stamp_bottom(detail, tuft_list[static_cast<size_t>(i) % tuft_list.size()]);
        } else {
            const Image& a = pebbles[static_cast<size_t>(i) % pebbles.size()];
            const Image& b = pebbles[static_cast<size_t>(i + 3) % pebbles.size()];
            // Pebbles are at most 6 px wide, so the first stays within columns 3 to 8 and the
            // second within 9 to 14, and they cannot overlap.
            stamp(detail, a, 3, T - a.height());
            stamp(detail, b, 9, T - b.height());
        }
        put(detail, i, L::ROW_DETAIL);
    }
    const Color deep = hex(0x2b3f2c), mid = hex(0x496a4c), light = hex(0x9fb98a);
    put(puddle(deep, mid, light, 10), 6, L::ROW_DETAIL);
    put(puddle(deep, mid, light, 12), 7, L::ROW_DETAIL);

    if (!finish("levels/level1/jungle_ground.png")) return false;
    license(FOREST_PACK, "assets/tilesets/forest_land_sorrin");
    license(GRASS_PACK, "assets/tilesets/exclusion_zone_tileset_plexmoor");
    // Read after the licence calls, so a failure recorded at any point up to here makes the recipe
    // report false.
    return !_failed;
}

bool GroundArt::level2() {
    const char* out = "assets/tilesets/ruins_ground.png";
    new_atlas(202, 2);
    const Image war = load(WAR_TILESET);
    const Image city = load(RUINED_CITY);
    const std::vector<Color> earth_ramp =
        hexes({0x1c170e, 0x2a2214, 0x3a2f1c, 0x4f4128, 0x6a5733, 0x8a7445});
    const std::vector<Color> slab =
        hexes({0x2a2316, 0x5c4f31, 0x7f6d45, 0xa08a58, 0xbea76b, 0xdccb98});
    const std::vector<Color> brick = hexes({0x4a3324, 0x62442c, 0x7a5636});

    std::vector<Image> slabs;
    const int slab_cells[][2] = {{1, 0}, {1, 1}, {1, 3}, {0, 3}, {2, 2}, {4, 1}};
    for (const auto& [cx, cy] : slab_cells) {
        // A fixed range gives equal brightness the same tone in all six cells: luma 0.45 lies
        // halfway between 0.1 and 0.8 and lands mid-ramp everywhere. The two city cuts below are
        // stretched by their own range instead.
        slabs.push_back(ramp(tile(war, cx, cy, "the war tileset"), slab, 0.1, 0.8));
    }
    for (const int x : {66, 82})
        slabs.push_back(ramp(cut(city, {x, 0, T, T}, "the ruined city"), slab));

    const Color rubble_ramp[] = {slab[1], slab[2], slab[3]};
    std::vector<Image> rubble;
    const int rubble_cells[][2] = {{4, 2}, {1, 2}, {2, 1}};
    for (const auto& [cx, cy] : rubble_cells) {
        // Pieces of 6 pixels or more, up to 9 px on a side. The outline then adds a pixel all
        // round, so debris can reach 11 px.
        for (const Image& blob : blobs(tile(war, cx, cy, "the war tileset"), 0.25, 6, 9)) {
            rubble.push_back(outline(ramp(blob, rubble_ramp), slab[0]));
        }
    }
    std::vector<Image> bricks;
    const int brick_cells[][2] = {{3, 1}, {3, 3}, {4, 1}};
    for (const auto& [cx, cy] : brick_cells) {
        const Image sheet_cell = tile(war, cx, cy, "the war tileset");
        for (int k = 0; k < 2; ++k) {
            // Two 6 by 4 pieces per cell, at (2, 3) and (8, 7), which touch only at a corner.
            // Outlined, each is 8 by 6.
            const Image piece = cut(sheet_cell, {2 + 6 * k, 3 + 4 * k, 6, 4}, "a war tileset cell");
            bricks.push_back(outline(ramp(piece, brick), hex(0x221a12)));
        }
    }
    if (!require(rubble, "rubble pieces")) return finish(out);
    std::vector<Image> debris = rubble;
    // Three cells with two pieces each always give six bricks, so these two entries exist. Both
    // come from cell (3, 1).
    debris.push_back(bricks[0]);
    debris.push_back(bricks[1]);

    paved_tops({slabs, earth_ramp, debris, 8, slab[0], {}}, true);
    soils(earth_ramp, debris, 0.2);
    edges(darken(earth_ramp[0], 0.4));
    const std::vector<Image> tuft_list =
        tufts(hexes({0x3b3a1c, 0x5d5a2a, 0x858040, 0xa89f58}), false);
    debris_details(tuft_list, rubble, bricks, {hex(0x22201a), hex(0x4a4a3c), hex(0xa8a68c)});

    // Moved only once the terrain is complete: the masonry is the one part drawn with this base
    // row, so nothing of the terrain may come after it.
    _base_row = GroundLayout::TERRAIN_ROWS;
    // Leaves out a 2-px border, so the edges of the source tile do not show up in the grain.
    const Image grain =
        cut(tile(war, 1, 1, "the war tileset"), {2, 2, 12, 12}, "a war tileset cell");
    masonry(
        grain,
        {hexes({0x54402c, 0x6c5538, 0x846a46, 0x9a8052}), hex(0x2a2016), hex(0xa8956a), 8, 4, 0.12},
        slabs);

    if (!finish(out)) return false;
    license(GRASS_PACK, "assets/tilesets/exclusion_zone_tileset_plexmoor");
    license(CITY_PACK, "assets/tilesets/ruined_city_lunsett");
    return !_failed;
}

bool GroundArt::level3() {
    const char* out = "assets/tilesets/military_ground.png";
    new_atlas(303, 2);
    const Image war = load(WAR_TILESET);
    const std::vector<Color> earth_ramp =
        hexes({0x1b1813, 0x26221a, 0x332d22, 0x464030, 0x5e5842, 0x7a7458});
    const std::vector<Color> concrete =
        hexes({0x302c24, 0x57554a, 0x6d6b5b, 0x848269, 0x9d9a80, 0xb8b29b});

    std::vector<Image> slabs;
    const int slab_cells[][2] = {{4, 3}, {5, 2}, {0, 0}, {0, 2}};
    for (const auto& [cx, cy] : slab_cells) {
        slabs.push_back(ramp(tile(war, cx, cy, "the war tileset"), concrete, 0.1, 0.75));
    }
    std::vector<Image> cracks;
    // Drawn before any tile, so changing the number or height of the cracks also changes all the
    // random detail that follows.
    for (int n = 0; n < 6; ++n) cracks.push_back(crack(_rng, concrete[0], 9));

    const Color rubble_ramp[] = {earth_ramp[3], earth_ramp[4], concrete[2]};
    std::vector<Image> rubble;
    const int rubble_cells[][2] = {{5, 1}, {4, 2}};
    for (const auto& [cx, cy] : rubble_cells) {
        for (const Image& blob : blobs(tile(war, cx, cy, "the war tileset"), 0.25, 6, 8)) {
            rubble.push_back(outline(ramp(blob, rubble_ramp), concrete[0]));
        }
    }
    if (!require(rubble, "rubble pieces")) return finish(out);

    paved_tops({slabs, earth_ramp, rubble, 11, concrete[0], cracks}, true);
    soils(earth_ramp, rubble, 0.28);
    edges(darken(earth_ramp[0], 0.4));
    const std::vector<Image> tuft_list =
        tufts(hexes({0x343620, 0x525530, 0x767a42, 0x9a9a5a}), false);
    debris_details(tuft_list, rubble, {}, {hex(0x1e1d18), hex(0x44443a), hex(0xa09e8a)});

    _base_row = GroundLayout::TERRAIN_ROWS;
    const Image grain =
        cut(tile(war, 5, 0, "the war tileset"), {2, 2, 12, 12}, "a war tileset cell");
    // The outer tones are pulled down a little. The four still run dark to light, and the last
    // stays below the plain concrete[3], which is passed separately.
    const std::vector<Color> tones = {darken(concrete[1], 0.1), concrete[1], concrete[2],
                                      darken(concrete[3], 0.08)};
    masonry(grain, {tones, concrete[0], concrete[3], 16, 8, 0.06}, slabs);

    if (!finish(out)) return false;
    license(GRASS_PACK, "assets/tilesets/exclusion_zone_tileset_plexmoor");
    return !_failed;
}

}  // namespace tarvik
