// Level1Builder: the terrain, object tables, backdrop and decor of level 1.
#include "engine/render/color_rect.h"
#include "engine/render/texture.h"
#include "engine/render/texture_rect.h"
#include "engine/resource/resource_loader.h"
#include "tools/levels/level1_builder.h"
#include "tools/levels/level_scene_kit.h"

namespace tarvik {

// Later calls draw over earlier ones, so the base floor comes first and the planks and blocks that
// cross a pit come after its _pit call. Rows count downwards, and a surface lies at its row times
// 16 px: the base floor at row 14 is y 224, raised ground at row 12 is y 192 and the plateau at
// row -6 is y -96. The object tables below are written against these heights, so whatever stands
// on a piece has to move with it.
void Level1Builder::_build_terrain() {
    _ground(0, 479, 14);
    // 30-137: steps, ledges and three swamp pits crossed on planks, ledges and a block.
    _ground(30, 37, 12);
    _put(46, 52, 10, 10, 'L');
    _put(60, 61, 12, 13, 'S');
    _pit(80, 85);
    _put(82, 83, 12, 12, '=');
    _pit(98, 104);
    _put(100, 102, 11, 11, '=');
    _put(105, 107, 12, 12, 'L');
    _put(108, 112, 10, 10, 'L');
    _put(113, 117, 8, 8, 'L');
    _pit(120, 125);
    // Rows 12 to 16 take this block down to the bottom row of the map, through the full depth of
    // the pit.
    _put(122, 123, 12, 16, 'W');
    _put(136, 137, 12, 13, 'S');
    // 150-164: the climb of planks.
    _put(150, 155, 12, 12, '=');
    // Each plank of the climb lies two rows, 32 px, above the one before, from row 12 up to row
    // -4; the plateau at row -6 is one more step of the same height.
    _put(157, 162, 10, 10, '=');
    _put(151, 156, 8, 8, '=');
    _put(158, 163, 6, 6, '=');
    _put(152, 157, 4, 4, '=');
    _put(158, 164, 2, 2, '=');
    _put(152, 157, 0, 0, '=');
    _put(158, 164, -2, -2, '=');
    _put(160, 164, -4, -4, '=');
    // 165-214: the plateau with its cliff face.
    _ground(165, 214, -6);
    // Drawn over the two left columns of the plateau, starting one row below its top so that the
    // walking surface stays whole.
    _put(165, 166, -5, 13, 'R');
    _put(186, 187, -8, -7, 'S');
    _put(200, 204, -9, -9, 'L');
    // 225-280: the huts on stilts and a fourth pit.
    _put(225, 227, 12, 12, '=');
    // The hut floors and roofs drawn here are repeated as columns and rows in the huts table of
    // _build_decor; change both together, or the walls and thatch part from their planks.
    _put(228, 236, 10, 10, '=');
    _put(230, 234, 8, 8, '=');
    _put(250, 258, 12, 12, '=');
    _put(251, 257, 10, 10, '=');
    _pit(262, 266);
    _put(264, 264, 12, 12, '=');
    _put(272, 280, 12, 12, '=');
    _put(273, 279, 10, 10, '=');
    // 318-410: the last stretch.
    _put(318, 322, 12, 12, 'L');
    _put(345, 350, 12, 13, 'S');
    _pit(360, 367);
    _put(363, 364, 12, 16, 'W');
    _put(368, 369, 12, 12, '=');
    _put(370, 378, 10, 10, '=');
    _pit(392, 396);
    _put(394, 394, 12, 12, '=');
    _ground(400, 410, 12);
    // 452-479: the final arena and the end wall.
    _put(452, 454, 12, 12, '=');
    _put(456, 461, 10, 10, '=');
    // Closes the last two of the 480 columns from the top row of the map down to the row above the
    // floor.
    _put(478, 479, -18, 13, 'S');
}

// add_parallax builds its gradient from the first and last entries alone, so a colour added
// between these two would not show.
std::vector<Color> Level1Builder::sky_colors() {
    return {LevelSceneKit::hex("cee1e5"), LevelSceneKit::hex("f2d9a2")};
}

// Rows run from the slowest scroll to the fastest. add_parallax adds the bands in this order and
// gives them one shared z index, so z index does not separate them.
std::vector<BandRow> Level1Builder::background_layers() {
    return {{"Sky", "assets/backgrounds/jungle_tile_scene_velloc/level1_sky.png", 0.03f},
            {"FarJungle", "assets/backgrounds/jungle_tile_scene_velloc/level1_far.png", 0.12f},
            {"SwampPier", "assets/backgrounds/swamp_pier_sorrin/level1_pier.png", 0.3f}};
}

void Level1Builder::_build_decor(LevelSceneKit& kit, Node& decor) {
    const std::shared_ptr<Texture> wall = ResourceLoader::load_as<Texture>(HUT_WALL);
    const std::shared_ptr<Texture> stilt = ResourceLoader::load_as<Texture>(HUT_STILT);
    const std::shared_ptr<Texture> thatch = ResourceLoader::load_as<Texture>(HUT_THATCH);
    // All three textures are checked before any node is made. A missing one ends the decor here,
    // so the vines and posts are left out as well.
    if (!wall || !stilt || !thatch) {
        kit.fail("scene: cannot load the hut textures");
        return;
    }
    const auto tiled = [&](const std::string& name, const std::shared_ptr<Texture>& texture,
                           Rect2 rect) {
        auto* art = kit.add<TextureRect>(decor, name);
        art->set_texture(texture);
        art->set_stretch_mode(TextureRect::STRETCH_TILE);
        art->set_position(rect.position);
        art->size = rect.size;
    };
    const auto stilt_width = static_cast<float>(stilt->width());

    struct Hut {
        int first, last, floor_row, roof_row;
    };
    // First and last column, floor row and roof row of each hut, matching the planks in
    // _build_terrain. The roof planks are narrower than the floor; the art spans the floor's
    // columns.
    const Hut huts[] = {{228, 236, 10, 8}, {250, 258, 12, 10}, {272, 280, 12, 10}};
    int n = 0;
    for (const Hut& hut : huts) {
        ++n;
        const auto x0 = static_cast<float>(TILE * hut.first);
        const auto x1 = static_cast<float>(TILE * (hut.last + 1));
        const auto floor_y = static_cast<float>(TILE * hut.floor_row);
        const auto roof_y = static_cast<float>(TILE * hut.roof_row);
        // The first hut covers columns 228 to 236, so x0 is 3648 and x1, the edge past its last
        // column, is 3792. With its floor at y 160 and its roof at y 128, the wall is 136 by 32 px
        // and starts at x 3652, inset 4 px on both sides, while the thatch overhangs by 6 px.
        tiled(format("Hut%dWall", n), wall, {x0 + 4.0f, roof_y, x1 - x0 - 8.0f, floor_y - roof_y});
        tiled(format("Hut%dThatch", n), thatch,
              {x0 - 6.0f, roof_y - 10.0f, x1 - x0 + 12.0f, 10.0f});
        // Stilts are one texture wide and repeat downwards from the floor to GROUND_Y, so a hut
        // has to stand over floor at row 14; the first hut's are 64 px long.
        tiled(format("Hut%dStiltLeft", n), stilt,
              {x0 + 4.0f, floor_y, stilt_width, GROUND_Y - floor_y});
        tiled(format("Hut%dStiltRight", n), stilt,
              {x1 - 10.0f, floor_y, stilt_width, GROUND_Y - floor_y});
    }

    // The vines measure their room against _map, so the terrain must be drawn before the decor is
    // built.
    _hang_vines(kit, decor);

    n = 0;
    for (const float x : {4900.0f, 7180.0f}) {
        ++n;
        tiled(format("Post%d", n), stilt, {x, 184.0f, stilt_width, 40.0f});
        // The cap spans y 176 to 185 and so overlaps the top of the post, at y 184, by one pixel,
        // leaving no gap between them.
        auto* cap = kit.add<ColorRect>(decor, format("Post%dCap", n));
        cap->set_position({x - 2.0f, 176.0f});
        cap->size = {10.0f, 9.0f};
        cap->color = Color(0.9f, 0.88f, 0.78f, 1.0f);
    }
}

// A row gives the zone's position, then its enemies, all placed to the right of the zone. The y of
// a standing enemy is the top of the tile under it: the sniper at 1700, 192 falls in column 106,
// on the ledge at row 12. Drones and the helicopter hang in open air instead. The zone at 3200,
// -96 lies on the plateau, but its enemies wait beyond the plateau's right edge at x 3440.
std::vector<SpawnZoneRow> Level1Builder::spawn_zones() {
    return {
        {260, 224, {{"soldier", 720, 224}, {"soldier", 770, 224}}},
        {640, 224, {{"dog", 1000, 224}, {"soldier", 1080, 224}, {"soldier", 1160, 224}}},
        {1060, 224, {{"soldier", 1420, 224}, {"dog", 1470, 224}}},
        {1300, 224, {{"sniper", 1700, 192}, {"soldier", 1780, 224}}},
        {1600, 224, {{"drone", 1950, 120}, {"soldier", 2060, 224}}},
        {2010, 224, {{"soldier", 2300, 224}, {"elite_soldier", 2350, 224}, {"dog", 2390, 224}}},
        {2420, 224, {{"soldier", 2490, 128}, {"soldier", 2570, 96}, {"sniper", 2760, -96}}},
        {2660, -96, {{"soldier", 3030, -96}, {"soldier", 3060, -96}, {"turret", 3200, -96}}},
        {3200, -96, {{"dog", 3620, 224}, {"soldier", 3560, 224}, {"drone", 3500, 0}}},
        {3480, 224, {{"soldier", 3850, 224}, {"soldier", 3960, 224}, {"soldier", 3720, 128}}},
        {3750, 224, {{"drone", 4100, 110}, {"drone", 4150, 90}, {"turret", 4070, 160}}},
        {4260,
         224,
         {{"soldier", 4560, 224},
          {"elite_soldier", 4600, 224},
          {"soldier", 4420, 160},
          {"drone", 4500, 100}}},
        {5380, 224, {{"soldier", 5700, 224}, {"elite_soldier", 5740, 224}, {"sniper", 5560, 192}}},
        {5650, 224, {{"helicopter", 6000, 70}, {"soldier", 6100, 224}}},
        {6000, 224, {{"tank", 6460, 192}, {"soldier", 6200, 224}}},
        {6260, 224, {{"tank", 6620, 224}, {"elite_soldier", 6540, 192}, {"dog", 6650, 224}}},
    };
}

std::vector<GoZoneRow> Level1Builder::go_zones() {
    return {{2000, 400, 480}, {4250, 400, 480}, {6250, 400, 480}};
}

// Numbers rise with x. The first checkpoint, in column 152, stands on the floor under the climb.
std::vector<CheckpointRow> Level1Builder::checkpoints() {
    return {{1, 2440, 224}, {2, 4700, 224}, {3, 6780, 224}};
}

// Only the "weapon" rows name a resource. The hostages at 3720 and 4420 stand on hut floors, one
// storey below soldiers placed on the roofs at the same x.
std::vector<HostageRow> Level1Builder::hostages() {
    return {{880, 224, "grenades", ""},
            {2930, -96, "points", ""},
            {3720, 160, "weapon", "resources/weapons/heavy_machine_gun"},
            {4420, 192, "armor", ""},
            {6000, 160, "weapon", "resources/weapons/rocket_launcher"},
            {6700, 224, "weapon", "resources/weapons/shotgun"}};
}

// The "stacked" crate rests on two others and not on a tile: x 308 is midway between 296 and 320,
// and y 200 is 24 px above the floor. Move the three together. The other props take their y from
// the surface under them, such as the idol at 128 on the ledge at row 8.
std::vector<PropRow> Level1Builder::props() {
    return {{"fruit", 200, 224},        {"crate", 296, 224},
            {"crate", 320, 224},        {"crate", 308, 200, "stacked"},
            {"fruit", 530, 192},        {"metal_crate", 640, 224},
            {"ration", 784, 160},       {"barrel", 1004, 224},
            {"barrel", 1030, 224},      {"fruit", 1180, 224},
            {"crate", 1440, 224},       {"fruit", 1696, 192},
            {"fruit", 1760, 160},       {"idol", 1840, 128},
            {"crate", 2100, 224},       {"barrel", 2330, 224},
            {"fruit", 2480, 192},       {"ration", 2600, 32},
            {"crate", 3096, -96},       {"crate", 3120, -96},
            {"fruit", 3260, -144},      {"metal_crate", 3380, -96},
            {"fruit", 3700, 160},       {"ration", 3712, 128},
            {"barrel", 3890, 224},      {"barrel", 3916, 224},
            {"barrel", 3942, 224},      {"fruit", 4050, 192},
            {"metal_crate", 4300, 224}, {"ration", 4460, 160},
            {"fruit", 4800, 224},       {"fruit", 4840, 224},
            {"crate", 5480, 224},       {"fruit", 5580, 192},
            {"ration", 5960, 160},      {"crate", 6150, 224},
            {"barrel", 6446, 192},      {"barrel", 6472, 192},
            {"fruit", 6520, 192},       {"ration", 6900, 224},
            {"crate", 7000, 224},       {"fruit", 7300, 160}};
}

// Weapon rows carry a resource path and a zero; armor and grenades carry an empty path and a
// number.
std::vector<PickupRow> Level1Builder::pickups() {
    return {{"weapon", 1240, 224, "resources/weapons/flamethrower", 0},
            {"armor", 2040, 224, "", 3},
            {"grenades", 2070, 224, "", 5},
            {"weapon", 4900, 224, "resources/weapons/laser", 0},
            {"weapon", 5500, 224, "resources/weapons/spread_gun", 0}};
}

std::vector<VehicleRow> Level1Builder::vehicles() {
    return {{5480, 224}};
}

}  // namespace tarvik
