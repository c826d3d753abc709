/*
 * Lays out level 3 for the shared builder, on the same grid of 16-unit tiles with the floor's row
 * 14 at y 224. The terrain sets what can be stood on, and the decor dresses the same places: a
 * shelter, a hangar, a stepped hill and the pits. Some decor is computed from columns or from
 * pits(), but much of it, like the spawn, prop and hostage rows, is written as plain coordinates
 * that must be changed by hand when the terrain moves.
 */
#include "tools/levels/build_level3.h"

#include <cmath>

#include "tools/levels/level_scene_kit.h"

namespace tarvik {

namespace {

// Alpha defaults to opaque; the light beams in build_decor pass 0.12 to stay faint.
Color rgb(float r, float g, float b, float a = 1.0f) {
    return Color(r, g, b, a);
}

const Color DARK = rgb(0.16f, 0.18f, 0.17f);
const Color STRIPE = rgb(0.85f, 0.7f, 0.15f);

}  // namespace

std::vector<std::string> BuildLevel3::prewarm_paths() const {
    return {"scenes/bosses/level3_boss/boss_rocket", "scenes/bosses/level3_boss/boss_bomb"};
}

std::vector<Color> BuildLevel3::sky_colors() const {
    return {LevelSceneKit::hex("c9703f"), LevelSceneKit::hex("ead39a")};
}

std::vector<BandRow> BuildLevel3::background_layers() const {
    const std::string legacy = "assets/backgrounds/legacy_tesvarin/";
    // Ordered from far to near, with the last value rising from 0.08 to 0.55. The nearest picture
    // comes from a different folder than the other three.
    return {
        {"FarScaffolds", legacy + "level3_far.png", 0.08f},
        {"MidScaffolds", legacy + "level3_mid.png", 0.2f},
        {"Barracks", legacy + "level3_near.png", 0.35f},
        {"PerimeterWall", "assets/backgrounds/war_backgrounds_plexmoor/level3_wall.png", 0.55f}};
}

void BuildLevel3::build_terrain() {
    const int w = width();
    _ground(0, w - 1, 14);
    _put(24, 26, 13, 13, 'C');
    _put(37, 38, 12, 12, '=');
    // The floor of the shelter drawn in build_decor, at x 640 to 720 and y 160; the plank before
    // it, at row 12, is the step up.
    _put(40, 44, 10, 10, '=');
    _put(60, 61, 12, 13, 'R');
    _put(70, 71, 13, 13, 'C');
    // A solid block three rows high with its top at y 176, where a soldier, a turret and a hostage
    // are placed. The crate just before it serves as a step.
    _put(72, 79, 11, 13, 'B');
    _put(115, 119, 12, 13, 'R');
    _put(128, 131, 12, 13, 'R');
    _put(140, 150, 10, 10, '=');
    _put(137, 139, 12, 12, '=');
    _put(158, 159, 13, 13, 'C');
    // The hangar: roof, side walls open at the bottom, catwalks inside.
    _put(174, 256, 0, 0, 'B');
    // The side walls stop at row 9, which leaves rows 10 to 13 open, a doorway 64 units high above
    // the floor.
    _put(174, 174, 1, 9, 'B');
    _put(256, 256, 1, 9, 'B');
    // The catwalks change height by two rows at a time: 12, 10, 8, 6, then 8, 10, 8, 6. Enemies, a
    // hostage and props use the long ones at y 160 and y 96, so these rows cannot move alone.
    _put(177, 179, 12, 12, '=');
    _put(180, 195, 10, 10, '=');
    _put(196, 198, 8, 8, '=');
    _put(200, 215, 6, 6, '=');
    _put(216, 217, 8, 8, '=');
    _put(218, 232, 10, 10, '=');
    _put(233, 235, 8, 8, '=');
    _put(236, 250, 6, 6, '=');
    _put(205, 208, 12, 13, 'R');
    _put(240, 242, 13, 13, 'C');
    // The stepped hill.
    _ground(268, 279, 12);
    // The hill rises two rows per terrace, from row 12 to row 6, then falls to row 9 and back to
    // the floor. The terrace tops are y 192, 160, 128 and 96, the heights used by the spawns and
    // props placed there.
    _ground(280, 291, 10);
    _ground(292, 303, 8);
    _ground(304, 330, 6);
    _ground(331, 336, 9);
    _put(316, 317, 5, 5, 'C');
    _pit(350, 354);
    // Leaves one open column on either side of the plank.
    _put(351, 353, 11, 11, '=');
    _pit(372, 377);
    // Reaches one column past the pit at both ends, so it bridges the gap completely. A turret, a
    // hostage and a ration are placed on it at y 176.
    _put(371, 378, 11, 11, '=');
    _put(386, 387, 12, 13, 'R');
    _pit(397, 399);
    _put(418, 424, 10, 10, '=');
    _put(415, 417, 12, 12, '=');
    _put(445, 446, 12, 13, 'R');
    _put(457, 459, 12, 12, '=');
    _put(460, 466, 10, 10, '=');
    _put(480, 481, 13, 13, 'C');
    _put(492, 493, 12, 13, 'R');
    _put(505, 507, 13, 13, 'C');
    // The wall that ends the level.
    _put(w - 2, w - 1, -18, 13, 'B');
}

void BuildLevel3::build_decor(Node& decor) {
    Rng rng(DECOR_SEED);
    const auto tile = static_cast<float>(TILE);

    // A fence along the start of the level.
    for (float x = 0.0f; x < 168.0f * tile; x += 48.0f) {
        // The rails are 48 long, the same as the post spacing, so they join into unbroken lines.
        // The 56 sections end at x 2688, short of the hangar at 2784.
        _decor_rect({x, 176.0f, 3.0f, 48.0f}, DARK);
        _decor_rect({x, 180.0f, 48.0f, 1.0f}, rgb(0.35f, 0.37f, 0.36f));
        _decor_rect({x, 196.0f, 48.0f, 1.0f}, rgb(0.35f, 0.37f, 0.36f));
    }

    // A shelter.
    _decor_rect({642.0f, 164.0f, 4.0f, 60.0f}, DARK);
    // The lower posts carry the plank at columns 40 to 44, and the shorter pair further down
    // stands on it and holds up the roof.
    _decor_rect({714.0f, 164.0f, 4.0f, 60.0f}, DARK);
    _poly(decor, {{632.0f, 124.0f}, {680.0f, 110.0f}, {728.0f, 124.0f}}, rgb(0.35f, 0.3f, 0.2f));
    _decor_rect({638.0f, 124.0f, 3.0f, 36.0f}, DARK);
    _decor_rect({717.0f, 124.0f, 3.0f, 36.0f}, DARK);

    // A dark slit in the face of the block at columns 72 to 79, 8 units below its top.
    _decor_rect({1170.0f, 184.0f, 90.0f, 4.0f}, rgb(0.08f, 0.08f, 0.08f));

    const std::string trucks = "assets/tilesets/military_car_pack_velloc/decor_";
    _decor_sprite(decor, trucks + "car2.png", {1730.0f, GROUND_Y});
    _decor_sprite(decor, trucks + "car5.png", {2170.0f, GROUND_Y});
    _decor_sprite(decor, trucks + "car3.png", {2510.0f, GROUND_Y});

    // The hangar's inside: back wall, 21 bays of ribs, beams and lamps, hazard stripes.
    const float hangar_left = 174.0f * tile;
    // Column 256 is the right wall, so its far edge is 257 * 16 = 4112. The back wall starts at y
    // 16, just under the roof tiles of row 0.
    const float hangar_right = 257.0f * tile;
    _decor_rect({hangar_left, 16.0f, hangar_right - hangar_left, GROUND_Y - 16.0f},
                rgb(0.27f, 0.29f, 0.3f));
    // One bay is 64 units wide: a rib, a beam, and a lamp on a short rod. Rod and lamp share the
    // center x + 29, so move them together.
    for (float x = hangar_left; x < hangar_right; x += 64.0f) {
        _decor_rect({x, 16.0f, 4.0f, 208.0f}, rgb(0.22f, 0.24f, 0.25f));
        _decor_rect({x + 4.0f, 24.0f, 60.0f, 2.0f}, rgb(0.22f, 0.24f, 0.25f));
        _decor_rect({x + 28.0f, 26.0f, 2.0f, 12.0f}, DARK);
        _decor_rect({x + 24.0f, 38.0f, 10.0f, 4.0f}, rgb(1.0f, 0.92f, 0.6f));
    }
    // One stripe per tile column, 8 units wide with a gap of 8.
    for (float x = hangar_left; x < hangar_right; x += 16.0f) {
        _decor_rect({x, 212.0f, 8.0f, 6.0f}, STRIPE);
    }

    _poly(decor,
          {{3480.0f, 210.0f},
           {3560.0f, 196.0f},
           {3700.0f, 196.0f},
           {3740.0f, 176.0f},
           {3752.0f, 196.0f},
           {3760.0f, 210.0f}},
          rgb(0.4f, 0.44f, 0.42f));

    // A radar on the hill.
    _decor_rect({5080.0f, 40.0f, 6.0f, 56.0f}, DARK);
    // The dish sits over the top of the mast, whose foot is at y 96, the height of the hilltop at
    // row 6.
    _poly(decor, {{5040.0f, 20.0f}, {5130.0f, 34.0f}, {5110.0f, 50.0f}, {5050.0f, 42.0f}},
          rgb(0.75f, 0.78f, 0.78f));

    // Hazard lips, a dark inside and a red band at every pit.
    for (const auto& [c0, c1] : pits()) {
        // The column pairs include both ends, hence c1 + 1 for the right edge. The pit at 350 to
        // 354 gives x0 = 5600 and x1 = 5680: the lips lie just outside at 5592 and 5680, the dark
        // inside is 80 wide, and the red band is 68 wide after an inset of 6 on both sides.
        const auto x0 = static_cast<float>(TILE * c0);
        const auto x1 = static_cast<float>(TILE * (c1 + 1));
        _decor_rect({x0 - 8.0f, 220.0f, 8.0f, 4.0f}, STRIPE);
        _decor_rect({x1, 220.0f, 8.0f, 4.0f}, STRIPE);
        _decor_rect({x0, 236.0f, x1 - x0, 40.0f}, rgb(0.12f, 0.13f, 0.13f));
        _decor_rect({x0 + 6.0f, 246.0f, x1 - x0 - 12.0f, 6.0f}, rgb(0.85f, 0.2f, 0.15f));
    }

    for (const float x : {7280.0f, 7700.0f, 8120.0f}) {
        // These pillars stand on the floor: 60 + 164 = 224. The stripe caps the top 6 units.
        _decor_rect({x, 60.0f, 40.0f, 164.0f}, rgb(0.36f, 0.38f, 0.36f));
        _decor_rect({x, 60.0f, 40.0f, 6.0f}, STRIPE);
    }

    for (const float x : {2560.0f, 6300.0f, 8000.0f}) {
        // A slanting beam with its point on the floor at x and its wide end, 30 units across, up
        // and to the left at y 0.
        _poly(decor, {{x, 224.0f}, {x - 60.0f, 0.0f}, {x - 30.0f, 0.0f}},
              rgb(1.0f, 1.0f, 0.8f, 0.12f));
    }

    // Runway dashes in the boss arena.
    for (float x = 528.0f * tile; x < 557.0f * tile; x += 48.0f) {
        // Dashes and gaps are both 24 long. From x 8448 to 8912 this makes ten dashes.
        _decor_rect({x, 220.0f, 24.0f, 3.0f}, rgb(0.92f, 0.92f, 0.88f));
    }

    // A control tower.
    _decor_rect({8560.0f, 60.0f, 50.0f, 164.0f}, rgb(0.35f, 0.37f, 0.38f));
    // The cab overhangs the shaft by 12 units on both sides and overlaps its top by 2.
    _decor_rect({8548.0f, 40.0f, 74.0f, 22.0f}, rgb(0.5f, 0.75f, 0.8f));
    _decor_rect({8548.0f, 36.0f, 74.0f, 4.0f}, DARK);

    for (int i = 0; i < 30; ++i) {
        // This loop is the sole user of rng here, so decor added elsewhere leaves the pattern
        // alone. The range depends on width(), so resizing the level shifts the pieces. Rounding
        // puts them on whole units.
        const float x = rng.randf_range(0.0f, static_cast<float>(width()) * tile);
        _decor_rect({std::round(x), 210.0f, 14.0f, 14.0f}, rgb(0.35f, 0.3f, 0.22f));
    }
}

std::vector<SpawnZoneRow> BuildLevel3::spawn_zones() const {
    // Zones are sorted by x, and what they spawn lies ahead of them, at the nearest 80 units away
    // (2300 to 2380). Heights follow the terrain: 160 on planks of row 10, 96 on the hilltop. The
    // helicopter over the hill is at y 0 instead of 60 or 70, because the ground there is 128
    // units higher.
    return {
        {240, 224, {{"soldier", 520, 224}, {"soldier", 560, 224}, {"dog", 600, 224}}},
        {450, 224, {{"sniper", 680, 160}, {"soldier", 800, 224}, {"soldier", 850, 224}}},
        {800,
         224,
         {{"dog", 1070, 224}, {"dog", 1100, 224}, {"soldier", 1200, 176}, {"turret", 1260, 176}}},
        {1100, 224, {{"tank", 1650, 224}, {"soldier", 1500, 224}, {"soldier", 1550, 224}}},
        {1700,
         224,
         {{"helicopter", 2100, 60}, {"soldier", 2000, 224}, {"elite_soldier", 2030, 224}}},
        {2000, 224, {{"tank", 2350, 224}, {"soldier", 2250, 224}, {"dog", 2300, 224}}},
        {2300,
         224,
         {{"sniper", 2380, 160},
          {"tank", 2600, 224},
          {"helicopter", 2650, 70},
          {"soldier", 2580, 224}}},
        {2700, 224, {{"soldier", 2900, 224}, {"soldier", 2950, 224}, {"turret", 3000, 160}}},
        {3000,
         224,
         {{"drone", 3300, 100},
          {"drone", 3350, 80},
          {"elite_soldier", 3300, 96},
          {"soldier", 3400, 224}}},
        {3400,
         224,
         {{"turret", 3600, 160}, {"soldier", 3700, 224}, {"sniper", 3900, 96}, {"dog", 3800, 224}}},
        {3800, 224, {{"soldier", 4050, 224}, {"soldier", 4120, 224}, {"elite_soldier", 4170, 224}}},
        {4100, 224, {{"soldier", 4400, 192}, {"soldier", 4600, 160}, {"sniper", 4800, 128}}},
        {4500, 224, {{"helicopter", 5000, 0}, {"soldier", 4950, 96}, {"dog", 5050, 96}}},
        {4900,
         224,
         {{"drone", 5200, 20},
          {"elite_soldier", 5150, 96},
          {"soldier", 5250, 96},
          {"turret", 5100, 96}}},
        {5200, 224, {{"tank", 5520, 224}, {"soldier", 5450, 224}, {"soldier", 5480, 224}}},
        {5600, 224, {{"turret", 6000, 176}, {"elite_soldier", 5850, 224}, {"soldier", 5800, 224}}},
        {5950,
         224,
         {{"helicopter", 6300, 60},
          {"soldier", 6150, 224},
          {"dog", 6280, 224},
          {"soldier", 6450, 224}}},
        {6300, 224, {{"tank", 6600, 224}, {"elite_soldier", 6550, 224}, {"sniper", 6750, 160}}},
        {6750,
         224,
         {{"soldier", 7100, 224},
          {"soldier", 7170, 224},
          {"dog", 7200, 224},
          {"drone", 7250, 100}}},
        {7100, 224, {{"tank", 7500, 224}, {"helicopter", 7600, 60}, {"turret", 7450, 160}}},
        {7500,
         224,
         {{"tank", 7930, 224},
          {"tank", 8020, 224},
          {"elite_soldier", 7850, 224},
          {"soldier", 7800, 224},
          {"helicopter", 7950, 70}}},
        {7900, 224, {{"soldier", 8250, 224}, {"soldier", 8300, 224}, {"drone", 8200, 100}}},
    };
}

std::vector<GoZoneRow> BuildLevel3::go_zones() const {
    return {{1360, 400, 480}, {2640, 400, 480}, {4960, 400, 480}, {7700, 400, 480}};
}

std::vector<CheckpointRow> BuildLevel3::checkpoints() const {
    // Numbers rise from left to right. The second point lies just before the hill, which begins at
    // x 4288, and the third is close to the weapon pickups and the second vehicle.
    return {{1, 1440, 224}, {2, 4250, 224}, {3, 6900, 224}, {4, 8360, 224}};
}

std::vector<HostageRow> BuildLevel3::hostages() const {
    // The last field names the weapon for "weapon" rows. The heights are those of the surfaces
    // below: 176 for the block at column 72, 96 for a catwalk or the hilltop.
    return {{900, 224, "grenades", ""},     {1240, 176, "weapon", "shotgun"},
            {2300, 160, "points", ""},      {3380, 96, "weapon", "laser"},
            {4500, 160, "armor", ""},       {5280, 96, "weapon", "rocket"},
            {6050, 176, "points", ""},      {7420, 160, "weapon", "hmg"},
            {8390, 224, "weapon", "rocket"}};
}

std::vector<PropRow> BuildLevel3::props() const {
    // Barrels in a group are 26 units apart, as in the three at 998, 1024 and 1050. The ration at
    // (1860, 192) lies on the rubble of columns 115 to 119.
    return {{"barrel", 294, 224},       {"barrel", 320, 224},       {"metal_crate", 460, 224},
            {"ration", 690, 160},       {"barrel", 998, 224},       {"barrel", 1024, 224},
            {"barrel", 1050, 224},      {"metal_crate", 1380, 224}, {"ration", 1860, 192},
            {"barrel", 2174, 224},      {"barrel", 2200, 224},      {"metal_crate", 2420, 224},
            {"ration", 2300 + 60, 160}, {"barrel", 2820, 224},      {"metal_crate", 3080, 224},
            {"barrel", 3360, 224},      {"ration", 3440, 96},       {"idol", 3980, 96},
            {"barrel", 3914, 224},      {"barrel", 3940, 224},      {"metal_crate", 4380, 192},
            {"ration", 4700, 128},      {"barrel", 4994, 96},       {"barrel", 5020, 96},
            {"metal_crate", 5420, 224}, {"barrel", 5760, 224},      {"ration", 6020, 176},
            {"barrel", 6234, 224},      {"barrel", 6260, 224},      {"metal_crate", 6500, 224},
            {"ration", 6720, 160},      {"barrel", 7044, 224},      {"barrel", 7070, 224},
            {"barrel", 7594, 224},      {"barrel", 7620, 224},      {"metal_crate", 8150, 224},
            {"ration", 8330, 224}};
}

std::vector<PickupRow> BuildLevel3::pickups() const {
    // As in level 2, weapon rows carry a name and a count of 0, while grenade and armor rows carry
    // a count.
    return {{"weapon", 1450, 224, "rocket", 0}, {"grenades", 2200, 224, "", 6},
            {"armor", 2230, 224, "", 3},        {"weapon", 4320, 192, "flame", 0},
            {"weapon", 6920, 224, "hmg", 0},    {"weapon", 6890, 224, "spread", 0},
            {"grenades", 8300, 224, "", 5},     {"armor", 8270, 224, "", 3}};
}

std::vector<VehicleRow> BuildLevel3::vehicles() const {
    return {{1620, 224}, {7000, 224}};
}

std::optional<BossRow> BuildLevel3::boss() const {
    // lock_x is the left face of the two-column wall that ends the terrain, so the boss and the
    // last value move with width(). This boss is placed 130 units above the floor, at y 94, while
    // the value after it stays at the floor line.
    const auto lock_x = static_cast<float>((width() - 2) * TILE);
    return BossRow{"scenes/bosses/level3_boss/level3_boss", lock_x - 160.0f, 224.0f - 130.0f,
                   224.0f, lock_x - 480.0f};
}

}  // namespace tarvik
