/*
 * Supplies level 2 to its base builder: terrain in tile columns and rows, decor and object rows in
 * world units. A tile is 16 units and rows grow downward, so floor row 14 is y 224 and the
 * rooftops have negative rows. An object that stands on a plank or roof uses 16 times that row as
 * its y. The code does not tie the two together, so moving a platform means moving the spawns,
 * props, hostages and decor placed on it as well.
 */
#include "tools/levels/build_level2.h"

#include <cmath>

#include "tools/levels/level_scene_kit.h"

namespace tarvik {

namespace {

Color rgb(float r, float g, float b) {
    return Color(r, g, b, 1.0f);
}

}  // namespace

std::vector<std::string> BuildLevel2::prewarm_paths() const {
    return {"scenes/bosses/level2_boss/boss_shell", "scenes/bosses/level2_boss/boss_rubble",
            "scenes/bosses/level2_boss/boss_ground_wave"};
}

std::vector<Color> BuildLevel2::sky_colors() const {
    return {LevelSceneKit::hex("a6cac3"), LevelSceneKit::hex("cde4a1")};
}

std::vector<BandRow> BuildLevel2::background_layers() const {
    const std::string dir = "assets/backgrounds/war_backgrounds_plexmoor/";
    // The rows go from the farthest picture to the nearest, and the last value rises with them
    // from 0.02 to 0.55.
    return {{"Sky", dir + "level2_sky.png", 0.02f},
            {"FarRuins", dir + "level2_far.png", 0.1f},
            {"MidRuins", dir + "level2_mid.png", 0.3f},
            {"NearRuins", dir + "level2_near.png", 0.55f}};
}

void BuildLevel2::build_terrain() {
    const int w = width();
    // The floor comes first, across the full width, because later calls set blocks on it or cut
    // pits into it. Column and row ranges include both ends: 30 to 32 is three columns.
    _ground(0, w - 1, 14);
    _put(30, 32, 12, 13, 'C');
    _put(45, 46, 12, 13, 'R');
    _put(50, 56, 10, 10, '=');
    _put(62, 64, 13, 13, 'C');
    _pit(79, 81);
    _put(86, 87, 11, 11, '=');
    // Two raised stretches at y 128, with columns 100 and 101 open between them. build_decor sets
    // a pillar under each, and spawn_zones places enemies on both.
    _put(88, 99, 8, 8, '-');
    _put(102, 113, 8, 8, '-');
    _pit(116, 121);
    // This plank splits a six-column pit into two gaps of two columns; the pit at 352 to 357 is
    // handled the same way.
    _put(118, 119, 12, 12, '=');
    _put(126, 127, 12, 13, 'R');
    _put(131, 133, 11, 11, '=');
    _put(134, 141, 8, 8, '-');
    _put(146, 147, 13, 13, 'C');
    // The zig-zag climb of four-column planks, every two rows up to row -4.
    for (int i = 0; i <= 8; ++i) {
        // Column 162 stays open between the two stacks. For example, i = 5 gives columns 163 to
        // 166 at row 2, where a soldier spawns at (2640, 32).
        const int x0 = i % 2 == 0 ? 158 : 163;
        _put(x0, x0 + 3, 12 - 2 * i, 12 - 2 * i, '=');
    }
    // Joins the last step, at row -4, to the roof that begins at column 168 on this same row.
    _put(163, 167, -6, -6, '=');
    _ground(168, 190, -6, 'B', 'B');
    _ground(191, 214, -3, 'B', 'B');
    _pit(215, 217);
    _ground(218, 232, -3, 'B', 'B');
    // The way down from the roof at row -3: planks at rows 0, 4, 8 and 11 keep each drop, down to
    // the floor at row 14, to four rows or less.
    _put(233, 236, 0, 0, '=');
    _put(237, 240, 4, 4, '=');
    _put(241, 244, 8, 8, '=');
    _put(245, 248, 11, 11, '=');
    _put(285, 288, 12, 13, 'C');
    // The surface on top of the bus drawn in build_decor: columns 300 to 308 cover x 4800 to 4944,
    // the length of its body. A sniper and a hostage are placed on it at y 176.
    _put(300, 308, 11, 11, '-');
    _put(316, 317, 13, 13, 'R');
    _pit(333, 335);
    _put(342, 344, 10, 10, '=');
    _put(345, 350, 7, 7, '-');
    _pit(352, 357);
    _put(354, 355, 12, 12, '=');
    _put(365, 366, 12, 13, 'C');
    _put(372, 378, 10, 10, '=');
    _pit(381, 383);
    _put(395, 396, 12, 13, 'R');
    _put(399, 401, 12, 12, '=');
    _put(402, 409, 10, 10, '-');
    _put(430, 433, 12, 13, 'C');
    _put(445, 452, 10, 10, '=');
    _put(460, 461, 13, 13, 'R');
    // The wall that ends the level.
    _put(w - 2, w - 1, -18, 13, 'B');
}

// Adds the wall, then a jagged polygon along its top edge, then a grid of windows. The width must
// be at least 12, so that s is not zero when the roof points are divided by it. The roof takes its
// random draws before the windows do, so a change that alters the number of roof points also
// changes the window pattern.
void BuildLevel2::_facade(Node& decor, Rect2 rect, Color color, Rng& rng) {
    const float x = rect.position.x;
    const float y = rect.position.y;
    const float w = rect.size.x;
    const float h = rect.size.y;
    _decor_rect(rect, color);
    const int s = static_cast<int>(std::floor(w / 12.0f));
    std::vector<Vector2> roof{{x, y}};
    // A width of 180 gives s = 15 and so 16 points, 12 units apart, each raised by 0 to 14. The
    // corners added before and after the loop bring the outline back to the wall top.
    for (int i = 0; i <= s; ++i) {
        const float d = rng.randf_range(0.0f, 14.0f);
        roof.emplace_back(x + static_cast<float>(i) * w / static_cast<float>(s), y - d);
    }
    roof.emplace_back(x + w, y);
    _poly(decor, std::move(roof), color);
    const Color dark = rgb(0.12f, 0.1f, 0.12f);
    const Color lit = rgb(0.95f, 0.55f, 0.2f);
    const Color shade = rgb(color.r * 0.65f, color.g * 0.65f, color.b * 0.65f);
    // The margins keep the windows inside the wall. The front at (2510, -110), 180 by 334, gets 14
    // rows from y -100 to 186 and 9 columns from x 2518 to 2662.
    for (float wy = y + 10.0f; wy < y + h - 24.0f; wy += 22.0f) {
        for (float wx = x + 8.0f; wx < x + w - 14.0f; wx += 18.0f) {
            // One draw picks the color: below 0.75 dark, from there to 0.85 lit, otherwise the
            // wall color at 65 percent. About one window in ten is lit.
            const float r = rng.randf_range(0.0f, 1.0f);
            _decor_rect({wx, wy, 8.0f, 10.0f}, r < 0.75f ? dark : (r < 0.85f ? lit : shade));
        }
    }
}

void BuildLevel2::build_decor(Node& decor) {
    Rng rng(DECOR_SEED);
    const Color pillar = rgb(0.42f, 0.4f, 0.38f);
    _decor_rect({16.0f * 92.0f, 136.0f, 16.0f, 88.0f}, pillar);
    _decor_rect({16.0f * 106.0f, 136.0f, 16.0f, 88.0f}, pillar);

    _facade(decor, {2510.0f, -110.0f, 180.0f, 334.0f}, rgb(0.45f, 0.28f, 0.22f), rng);

    for (const float x : {2740.0f, 2860.0f, 3010.0f}) {
        // The feet end at y -96, the top of the roof at row -6.
        _decor_rect({x, -126.0f, 2.0f, 30.0f}, rgb(0.2f, 0.2f, 0.2f));
    }

    // A shed on stilts on the rooftop of row -3.
    _decor_rect({3240.0f, -78.0f, 4.0f, 30.0f}, rgb(0.25f, 0.2f, 0.15f));
    // The stilts end at y -48, the top of row -3, and reach 2 units up into the cabin so that no
    // gap shows.
    _decor_rect({3296.0f, -78.0f, 4.0f, 30.0f}, rgb(0.25f, 0.2f, 0.15f));
    _decor_rect({3232.0f, -118.0f, 76.0f, 42.0f}, rgb(0.45f, 0.32f, 0.2f));
    _poly(decor, {{3228.0f, -118.0f}, {3270.0f, -136.0f}, {3312.0f, -118.0f}},
          rgb(0.3f, 0.22f, 0.15f));

    // A bus.
    _decor_rect({4800.0f, 180.0f, 144.0f, 34.0f}, rgb(0.75f, 0.6f, 0.15f));
    for (const float x : {4808.0f, 4836.0f, 4864.0f, 4892.0f, 4920.0f}) {
        _decor_rect({x, 184.0f, 18.0f, 10.0f}, rgb(0.25f, 0.3f, 0.35f));
    }
    _decor_rect({4815.0f, 214.0f, 16.0f, 10.0f}, rgb(0.1f, 0.1f, 0.1f));
    _decor_rect({4910.0f, 214.0f, 16.0f, 10.0f}, rgb(0.1f, 0.1f, 0.1f));

    for (const float x : {520.0f, 1330.0f, 2230.0f, 4180.0f, 5300.0f, 6160.0f, 7030.0f}) {
        _decor_rect({x, 212.0f, 10.0f, 12.0f}, rgb(1.0f, 0.55f, 0.15f));
        _decor_rect({x + 2.0f, 206.0f, 6.0f, 8.0f}, rgb(1.0f, 0.85f, 0.3f));
    }

    // A ruined tower in the boss arena.
    _poly(decor, {{7900.0f, 224.0f}, {7960.0f, 20.0f}, {8060.0f, 0.0f}, {8120.0f, 224.0f}},
          rgb(0.27f, 0.25f, 0.28f));
    for (int i = 0; i <= 8; ++i) {
        const auto f = static_cast<float>(i);
        // The nine bands are 20 units apart and narrow from 120 to 72, losing 3 at either end per
        // step, so their center stays at x 7990.
        _decor_rect({7930.0f + 3.0f * f, 40.0f + 20.0f * f, 120.0f - 6.0f * f, 3.0f},
                    rgb(0.18f, 0.17f, 0.19f));
    }
}

std::vector<SpawnZoneRow> BuildLevel2::spawn_zones() const {
    // A row holds the position of its zone, then the kind and position of what it spawns. Rows are
    // sorted by x, and the spawns lie to the right of their zone. Ground units take the y of a
    // surface, while drones and the helicopter hang at free heights.
    return {
        {240, 224, {{"soldier", 560, 224}, {"soldier", 610, 224}}},
        {520, 224, {{"sniper", 870, 160}, {"soldier", 960, 224}, {"dog", 1040, 224}}},
        {900, 224, {{"soldier", 1180, 224}, {"drone", 1250, 110}, {"soldier", 1225, 224}}},
        {1150, 224, {{"soldier", 1480, 128}, {"elite_soldier", 1560, 128}, {"soldier", 1700, 224}}},
        {1500, 224, {{"sniper", 1760, 128}, {"dog", 1980, 224}, {"dog", 2010, 224}}},
        {1850, 224, {{"sniper", 2200, 128}, {"soldier", 2080, 224}, {"soldier", 2300, 224}}},
        {2250, 224, {{"soldier", 2480, 224}, {"elite_soldier", 2420, 224}}},
        {2450, 224, {{"soldier", 2560, 128}, {"soldier", 2640, 32}, {"sniper", 2900, -96}}},
        {2720,
         224,
         {{"drone", 3000, -170},
          {"soldier", 3150, -48},
          {"soldier", 3250, -48},
          {"dog", 3350, -48}}},
        {3100, 224, {{"sniper", 3600, -48}, {"elite_soldier", 3550, -48}, {"soldier", 3680, -48}}},
        {3500, 224, {{"soldier", 3900, 224}, {"soldier", 3950, 224}, {"drone", 3850, 60}}},
        {3700,
         224,
         {{"dog", 4250, 224},
          {"dog", 4290, 224},
          {"elite_soldier", 4350, 224},
          {"soldier", 4200, 224}}},
        {4420, 224, {{"turret", 4600, 192}, {"soldier", 4700, 224}, {"sniper", 4870, 176}}},
        {4700, 224, {{"tank", 5150, 224}, {"soldier", 5050, 224}, {"soldier", 5000, 224}}},
        {5150, 224, {{"sniper", 5560, 112}, {"soldier", 5450, 224}, {"dog", 5500, 224}}},
        {5450,
         224,
         {{"drone", 5800, 110},
          {"drone", 5860, 90},
          {"soldier", 5900, 224},
          {"soldier", 5990, 160}}},
        {5850, 224, {{"elite_soldier", 6200, 224}, {"sniper", 6480, 160}, {"soldier", 6250, 224}}},
        {6200, 224, {{"helicopter", 6600, 70}, {"soldier", 6400, 224}, {"turret", 6520, 160}}},
        {6600,
         224,
         {{"soldier", 6980, 224},
          {"elite_soldier", 7020, 224},
          {"dog", 7060, 224},
          {"sniper", 7180, 160}}},
        {7100,
         224,
         {{"soldier", 7450, 224},
          {"soldier", 7500, 224},
          {"drone", 7400, 110},
          {"sniper", 7560, 224}}},
    };
}

std::vector<GoZoneRow> BuildLevel2::go_zones() const {
    return {{4000, 400, 480}, {4900, 400, 480}, {6900, 400, 480}};
}

std::vector<CheckpointRow> BuildLevel2::checkpoints() const {
    // The first checkpoint comes before the climb, which starts at x 2528, and the third before x
    // 7808, the last value in boss().
    return {{1, 2400, 224}, {2, 4450, 224}, {3, 7700, 224}};
}

std::vector<HostageRow> BuildLevel2::hostages() const {
    return {{700, 224, "grenades", ""}, {1700, 128, "weapon", "hmg"},
            {2560, 64, "points", ""},   {3300, -48, "weapon", "shotgun"},
            {4900, 176, "armor", ""},   {6000, 160, "weapon", "rocket"},
            {7200, 160, "points", ""},  {7600, 224, "weapon", "disc"}};
}

std::vector<PropRow> BuildLevel2::props() const {
    // Neighboring crates or barrels are set 26 units apart. Props on planks take the plank's y:
    // the ration at (2640, -32) lies on the climb step at row -2.
    return {{"crate", 376, 224},        {"crate", 402, 224},        {"barrel", 614, 224},
            {"barrel", 640, 224},       {"ration", 860, 160},       {"metal_crate", 1100, 224},
            {"barrel", 1450, 128},      {"ration", 1780, 128},      {"crate", 2054, 224},
            {"crate", 2080, 224},       {"barrel", 2330, 224},      {"ration", 2640, -32},
            {"crate", 2800, -96},       {"barrel", 2950, -96},      {"ration", 3200, -48},
            {"idol", 3700, -48},        {"barrel", 4094, 224},      {"barrel", 4120, 224},
            {"crate", 4500, 224},       {"metal_crate", 4960, 224}, {"barrel", 5240, 224},
            {"ration", 5600, 112},      {"crate", 5780, 224},       {"barrel", 6010, 160},
            {"crate", 6300, 224},       {"barrel", 6694, 224},      {"barrel", 6720, 224},
            {"metal_crate", 7000, 224}, {"ration", 7150, 160},      {"crate", 7420, 224},
            {"ration", 7740, 224}};
}

std::vector<PickupRow> BuildLevel2::pickups() const {
    // Weapon rows name the weapon and leave the count at 0; grenade and armor rows use the count
    // instead.
    return {{"grenades", 2990, -96, "", 5},
            {"armor", 3020, -96, "", 3},
            {"weapon", 4680, 224, "bouncer", 0},
            {"weapon", 4650, 224, "flame", 0},
            {"weapon", 6650, 224, "laser", 0}};
}

std::vector<VehicleRow> BuildLevel2::vehicles() const {
    return {{4100, 224}};
}

std::optional<BossRow> BuildLevel2::boss() const {
    // The left face of the end wall is column 518, so lock_x is 8288, the boss stands at x 8198
    // and the last value is 7808. Both follow width(), as the wall in build_terrain does.
    const auto lock_x = static_cast<float>((width() - 2) * TILE);
    return BossRow{"scenes/bosses/level2_boss/level2_boss", lock_x - 90.0f, 224.0f, 224.0f,
                   lock_x - 480.0f};
}

}  // namespace tarvik
