// The registered drawers as a whole: every sheet draws without a fault, the same bytes come out
// on every run (pinned by a hash per sheet), the art checked into data/ is what they draw now,
// and the frame sets hold the animations the game plays.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/core/string_hash.h"
#include "engine/platform/file_system.h"
#include "engine/register_engine_classes.h"
#include "engine/render/sprite_frames.h"
#include "engine/render/texture.h"
#include "engine/resource/resource_loader.h"
#include "tools/sprites/drawers/player_torso_drawer.h"
#include "tools/sprites/sprite_drawer_list.h"
#include "tools/sprites/sprite_tool.h"

namespace tarvik {
namespace {

// Draws the full list into memory and returns the file bytes by path. A failed render is recorded
// but does not stop the caller, so the tests below still go on to name the particular sheets that
// differ or are missing. Each call draws everything again.
SpriteFiles render_all() {
    SpriteFiles files;
    EXPECT_TRUE(SpriteTool::render(all_sprite_drawers(), files));
    return files;
}

// The path of a drawer's art under the data folder, without extension: its folder and name.
std::string art_path(const std::string& name) {
    // The folder has to come from the drawer because it differs between sheets: "player/legs" lies
    // at "assets/player/legs", but "level1/jungle_tiles" at "levels/level1/jungle_tiles".
    for (const auto& drawer : all_sprite_drawers()) {
        if (drawer->name() == name) return drawer->folder() + "/" + name;
    }
    // Reached for a name that no drawer has, such as a pinned sheet whose drawer was removed. The
    // path then serves only as a key to look up, and sheet_hash copes with finding nothing there.
    return "assets/" + name;
}

// One hash over a sheet's picture and, when it has one, its frame set.
uint64_t sheet_hash(const SpriteFiles& files, const std::string& name) {
    // The hash starts from the FNV-1a basis and is handed on from file to file, so a single value
    // covers both the picture and the frame set.
    uint64_t hash = FNV1A_64_BASIS;
    const std::string path = art_path(name);
    // The order is part of the value: with the frame set first, the hash of each sheet that has
    // one would change. The encoded file bytes are hashed, not the pixels, so a different PNG
    // encoding of the same picture also gives a new value.
    for (const std::string& suffix : {std::string(".png"), std::string("_frames.json")}) {
        const auto it = files.find(path + suffix);
        // An absent file is skipped, because a plain picture has no frame set. When neither file
        // is there the result is the bare basis, so a sheet that vanished shows up as a mismatch
        // in its row and not as a crash.
        if (it != files.end()) hash = fnv1a_64_bytes(it->second.data(), it->second.size(), hash);
    }
    return hash;
}

// Checks in both directions: each row must match what is drawn now, and each registered drawer
// must have a row. Removing a drawer fails the first loop and adding one without a row fails the
// second.
TEST(SpriteDrawers, EverySheetMatchesItsPinnedHash) {
    // The name is the drawer's own, without folder or extension, since art_path adds the folder
    // and sheet_hash the endings.
    struct Case {
        const char* name;
        uint64_t hash;
    };
    // A change of art changes these on purpose: regenerate the assets and update the value.
    const Case cases[] = {
        {"player/legs", 0x617130eb48f222faull},
        {"player/torso", 0xb003bf16c36766adull},
        {"player/knife_slash", 0x637bdb072f5de521ull},
        {"enemies/soldier", 0x5aa5736e25462942ull},
        {"enemies/elite_soldier", 0x3af572c32d5ecd15ull},
        {"enemies/dog", 0x54c67f833826e6afull},
        {"enemies/sniper", 0x4515d21bf8ce8de6ull},
        {"enemies/drone", 0xc9ae6cb7a78de246ull},
        {"enemies/tank", 0x3406e1ac0d057d41ull},
        {"enemies/turret", 0x5c8e631ba121b83ull},
        {"enemies/helicopter", 0xed835a8836b98533ull},
        {"enemies/alert_sign", 0xf979e03e183a302bull},
        {"enemies/panic_sign", 0x5f8be1ab1fb25fceull},
        {"bosses/scrap_crawler", 0x37bc41085fa38000ull},
        {"bosses/scrap_crawler_gun", 0x5723cd85fd4cd792ull},
        {"bosses/scrap_crawler_mortar", 0x67529393de323303ull},
        {"bosses/scrap_crawler_armor", 0xc5e819aba1bd3ec9ull},
        {"bosses/wrecking_ball", 0xdcf88bdb96b088d2ull},
        {"bosses/boss_shell", 0x198d81ae9b7e1494ull},
        {"bosses/boss_rubble", 0xf0173da13ddd2a63ull},
        {"bosses/swamp_creature", 0xde424091629f0eedull},
        {"bosses/bog_crawler", 0x25ec74e0e683f289ull},
        {"bosses/bog_gatling", 0x6844e180b015c9b6ull},
        {"bosses/bog_mortar", 0xce963129fc92be3ull},
        {"bosses/acid_glob", 0xdb606a50959d201cull},
        {"bosses/acid_glow", 0xca6d2747278e689dull},
        {"bosses/swamp_bubbles", 0xc887146eb2f80dafull},
        {"bosses/gatling_round", 0x1af65ef9f3838c35ull},
        {"bosses/mortar_shell", 0x1bf70c532b4dfb22ull},
        {"bosses/shockwave", 0xa5cf05a1fdfa7340ull},
        {"bosses/boss_blast", 0x9e98245ecd73997aull},
        {"bosses/warning_light", 0xf5db5bfb47910089ull},
        {"bosses/boss_steam", 0xdb0b5efa66476018ull},
        {"bosses/core_light", 0x5c642ab564937f1cull},
        {"bosses/storm_gunship", 0x5ff71df906a4b66dull},
        {"bosses/storm_gunship_nose_gun", 0x3962e6f83c48fb79ull},
        {"bosses/storm_gunship_rocket_pod", 0x4c9c4430a172f6bbull},
        {"bosses/storm_gunship_bay", 0x5aaa2c311275ee6dull},
        {"bosses/storm_gunship_beam", 0x97e9e1ce7371b5e5ull},
        {"bosses/storm_gunship_bomb", 0xb8bcc2bcfc15b2cdull},
        {"bosses/storm_gunship_rocket", 0x72dc8ee2665f4e56ull},
        {"vehicles/mini_tank", 0xd4147de21bc8ec52ull},
        {"vehicles/mini_tank_cannon", 0xb94c39d53ea52f7aull},
        {"projectiles/bullet", 0x6a1670ae23c7591dull},
        {"projectiles/heavy_bullet", 0x2ee48aade2a07497ull},
        {"projectiles/pellet", 0xd8739c742b9b5a83ull},
        {"projectiles/rocket", 0x853b157a0f6641e2ull},
        {"projectiles/flame", 0x3d1f1aec1c644096ull},
        {"projectiles/laser_beam", 0x415b4598235241fdull},
        {"projectiles/tank_shell", 0x6496535031157cfcull},
        {"projectiles/tank_lob", 0x95879bb9dc4f4adfull},
        {"projectiles/grenade", 0x192be34ed88259d1ull},
        {"weapons/casing", 0x303453b61e605ddcull},
        {"fx/muzzle_flash", 0x93cac1fb95ac0465ull},
        {"fx/muzzle_flash_large", 0xbf9d8e745642c7cdull},
        {"fx/bullet_impact", 0xc279fed9d0de9ed1ull},
        {"projectiles/laser_impact", 0xfd78815164455cd0ull},
        {"fx/explosion", 0xa29b80f90e5ba075ull},
        {"pickups/armor", 0x9fe23527099a9a2cull},
        {"pickups/grenades", 0xdf99df01bce649dfull},
        {"pickups/weapon_crate", 0x7961cf276a8fb653ull},
        {"hostages/hostage", 0x6bc91d626bc5bd29ull},
        {"hostages/thanks_bubble", 0x2c742205da30860cull},
        {"props/crate", 0xe03af695c4ac8978ull},
        {"props/metal_crate", 0x4eb3b17fb2f32117ull},
        {"props/explosive_barrel", 0xe4aa988e5d0a1f4bull},
        {"props/fruit", 0xf7564128fbe8a3d6ull},
        {"props/ration", 0x26b618568f33a977ull},
        {"props/golden_idol", 0xe7019917f5698caeull},
        {"weapons/pistol_icon", 0xc5a64c9d63387d01ull},
        {"weapons/heavy_machine_gun_icon", 0xd2c5cefffa9d0a63ull},
        {"weapons/shotgun_icon", 0xe6507eb898f28811ull},
        {"weapons/flamethrower_icon", 0x3f5f2c02334428e8ull},
        {"weapons/laser_icon", 0x42bff6df61b8b565ull},
        {"weapons/rocket_launcher_icon", 0x44905cc37f1f144dull},
        {"weapons/grenade_icon", 0xc2f0ede39ba05807ull},
        {"weapons/spread_shot", 0x66115295b143dc4aull},
        {"weapons/bouncer_ball", 0xd69fc56e72f44b00ull},
        {"weapons/spread_gun_icon", 0x16138876d5d5abb9ull},
        {"weapons/bouncer_icon", 0x4e52cca33219d73eull},
        {"weapons/disc_blade", 0x412802d195677beull},
        {"weapons/disc_icon", 0xc1cd2631d6992bc4ull},
        {"ui/icons/play", 0x10c4771fd43a4346ull},
        {"ui/icons/gear", 0x8cf358536a53c7f2ull},
        {"ui/icons/flag", 0xbc351c950f3441aeull},
        {"ui/icons/scroll", 0x8c426a6c9c19b1e2ull},
        {"ui/icons/quit", 0x30ec06044675b442ull},
        {"ui/icons/back", 0xc34ffe24a1e4181aull},
        {"ui/icons/sound", 0xc15de107388c7507ull},
        {"ui/icons/pad", 0xad47284efc31806aull},
        {"ui/icons/screen", 0xf29d4aca17e282eeull},
        {"ui/icons/home", 0x12d1c2901093304dull},
        {"ui/icons/retry", 0xdf86eee1faae1530ull},
        {"ui/icons/lock", 0xa88530f9ef0d9b71ull},
        {"ui/icons/star_full", 0xd215fcc40ad3b646ull},
        {"ui/icons/star_empty", 0xd41f0a9bfbd26bbull},
        {"ui/icons/pause", 0xd2a25bab842947bbull},
        {"ui/icons/life", 0xce377a11afd4819aull},
        {"ui/icons/switch_on", 0x89d929fab88e4d3cull},
        {"ui/icons/switch_off", 0x50f79d1d8715a624ull},
        {"ui/armor/shield", 0xa347193251dcbd82ull},
        {"ui/logo", 0xa05b79446948b836ull},
        {"ui/menu_backdrop", 0x7c0cacd52c4f654dull},
        {"ui/levels/level1", 0xc91bc4c972c9fa71ull},
        {"ui/levels/level1_small", 0xfefef0d32dbbdd0aull},
        {"ui/levels/level2", 0x569af0d9dd9c3156ull},
        {"ui/levels/level2_small", 0x9a160595542fe5e8ull},
        {"ui/levels/level3", 0x468690ac7d1b3805ull},
        {"ui/levels/level3_small", 0xfbc41daa6620a398ull},
        {"ui/levels/test", 0x64b0c81c0f8bc63full},
        {"ui/levels/test_small", 0x2aef188137046056ull},
        {"level1/jungle_tiles", 0x3095f516d86d407bull},
        {"tilesets/ruins_tiles", 0x7cc8861834336cull},
        {"tilesets/military_tiles", 0xdf5fc4d5a2a80b41ull},
        {"backgrounds/jungle_tile_scene_velloc/level1_sky", 0x3731960bfd4f8a51ull},
        {"backgrounds/jungle_tile_scene_velloc/level1_far", 0xb8d6891a2050fdd2ull},
        {"backgrounds/swamp_pier_sorrin/level1_pier", 0xd93eb9a959228d74ull},
        {"backgrounds/war_backgrounds_plexmoor/level2_sky", 0xbc46cfde2cd05422ull},
        {"backgrounds/war_backgrounds_plexmoor/level2_far", 0xbbd4a1d37479b61full},
        {"backgrounds/war_backgrounds_plexmoor/level2_mid", 0x983e793a98597058ull},
        {"backgrounds/war_backgrounds_plexmoor/level2_near", 0x603717820f777143ull},
        {"backgrounds/legacy_tesvarin/level3_far", 0x77c9902ef885de5bull},
        {"backgrounds/legacy_tesvarin/level3_mid", 0x75c92169894e9be2ull},
        {"backgrounds/legacy_tesvarin/level3_near", 0x8e18a09a34c6a1e9ull},
        {"backgrounds/war_backgrounds_plexmoor/level3_wall", 0x1f22a7a80a54bb09ull},
        {"tilesets/war_tileset_quillane/decor_hut_wall", 0x786abfd994578050ull},
        {"tilesets/jungle_tile_scene_velloc/decor_thatch", 0x7af0c6e89a6bbf2eull},
        {"tilesets/jungle_tile_scene_velloc/decor_stilt", 0xb3cb2c4a5a27363cull},
        {"tilesets/jungle_tile_scene_velloc/decor_vine", 0xf7b50325832bfcb2ull},
        {"tilesets/jungle_tile_scene_velloc/decor_vine_tip", 0xc0ea0d767c4db4e3ull},
        {"tilesets/war_tileset_quillane/decor_grain", 0xcf35b4ef3cda7f45ull},
        {"tilesets/military_car_pack_velloc/decor_car2", 0x5f3abadbfd898a07ull},
        {"tilesets/military_car_pack_velloc/decor_car3", 0x72b061dacd1fca1eull},
        {"tilesets/military_car_pack_velloc/decor_car5", 0x94c51095c744b837ull},
    };
    // Drawn once for the whole table; the hashes below are all taken from this one result.
    const SpriteFiles files = render_all();
    std::set<std::string> pinned;
    for (const Case& c : cases) {
        pinned.insert(c.name);
        // On a mismatch the message is the new row, ready to paste into the table. Printing in hex
        // drops leading zeros, which is why some values have fewer than 16 digits, like the 15 of
        // "enemies/turret"; the number is the same.
        EXPECT_EQ(sheet_hash(files, c.name), c.hash)
            << "    {\"" << c.name << "\", 0x" << std::hex << sheet_hash(files, c.name) << "ull},";
    }
    // Every drawer's sheet is pinned.
    for (const auto& drawer : all_sprite_drawers()) {
        // EXPECT lets the loop go on, so one run prints the rows for all the drawers that still
        // lack one.
        EXPECT_TRUE(pinned.count(drawer->name()))
            << "    {\"" << drawer->name() << "\", 0x" << std::hex
            << sheet_hash(files, drawer->name()) << "ull},";
    }
}

// Compares paths and bytes of two renders in the same process. This catches a drawer that keeps
// state between runs, for example a static random generator that carries on where the first run
// left it. A difference between two builds or machines would pass here and is left to the pinned
// hashes.
TEST(SpriteDrawers, TwoRunsGiveTheSameBytes) {
    EXPECT_EQ(render_all(), render_all());
}

// Goes from the rendered files to the disk, so it finds art that is missing or out of date, but
// does not notice a file in the data folder that no drawer makes any longer.
TEST(SpriteDrawers, TheArtInTheDataFolderIsUpToDate) {
    const std::filesystem::path root = ResourceLoader::data_root();
    for (const auto& [relative, bytes] : render_all()) {
        // The keys of the rendered files are relative to the data root and already hold the folder
        // and the extension, so they can be joined to it as they are.
        const FileResult<Bytes> stored = FileSystem::read_bytes((root / relative).string());
        // A missing file ends the test, as there are no stored bytes to compare; a stale one is
        // only recorded, so a single run can list several.
        ASSERT_TRUE(stored.ok()) << relative << " is missing: run tarvik_sprites";
        // Comparing inside EXPECT_TRUE keeps the contents of two large byte arrays out of the
        // failure text, which EXPECT_EQ would print in part.
        EXPECT_TRUE(stored.value == bytes) << relative << " is stale: run tarvik_sprites";
    }
}

// Names must be unique because the rest of the code looks sheets up by them: art_path stops at the
// first drawer with a name, and two drawers with the same name and folder would share one output
// path.
TEST(SpriteDrawers, NamesAreUniqueAndEveryDrawerMakesAFrame) {
    std::set<std::string> names;
    for (const auto& drawer : all_sprite_drawers()) {
        // insert() reports false in its second member when the name is already in the set, so the
        // later of two equal names is the one that fails.
        EXPECT_TRUE(names.insert(drawer->name()).second) << drawer->name();
        // A new map for each drawer, so the picture found below must come from this drawer. With a
        // shared map, one that draws nothing could pass on the file of another.
        SpriteFiles files;
        EXPECT_TRUE(SpriteTool::render_one(*drawer, files)) << drawer->name();
        // Only the picture is required; a sheet without animations has no frame set.
        EXPECT_TRUE(files.count(drawer->folder() + "/" + drawer->name() + ".png"))
            << drawer->name();
    }
}

// The tests on this fixture read the frame sets stored in the data folder and not a fresh render.
// After a change to a drawer they go on testing the old art until the assets are regenerated.
class SpriteDrawerFrames : public ::testing::Test {
protected:
    // The engine classes have to be registered before a frame set is loaded. SetUp runs before
    // each test, so the registration must put up with being repeated within one process.
    void SetUp() override { register_engine_classes(); }

    // Takes a drawer's name and asks the loader for its frame set by a path without extension:
    // "enemies/dog" becomes "assets/enemies/dog_frames". It suits only sheets whose folder is
    // assets. Callers must test the pointer before they use it.
    std::shared_ptr<SpriteFrames> load(const std::string& name) {
        return ResourceLoader::load_as<SpriteFrames>("assets/" + name + "_frames");
    }
};

// The table is a minimum and not a full list: an animation that is in a sheet but not here passes
// unnoticed, while renaming or dropping a listed one in a drawer fails.
TEST_F(SpriteDrawerFrames, ActorsHaveTheAnimationsTheGamePlays) {
    struct Case {
        const char* sheet;
        const char* animation;
        // The flag is held per sheet because the same name can differ between them: "fire" loops
        // for "enemies/turret" but plays once for "enemies/soldier".
        bool loops;
    };
    // The death rows all play once, since a looping death would start over, and the wreck rows all
    // loop. When adding a row, give the sheet by its drawer name, because load() puts the folder
    // and the ending around it.
    const Case cases[] = {
        {"player/legs", "idle", true},
        {"player/legs", "run", true},
        {"player/legs", "jump", false},
        {"player/legs", "fall", true},
        {"player/legs", "crouch_walk", true},
        {"player/legs", "crouch_walk_aim", true},
        {"player/legs", "prone", true},
        {"player/legs", "prone_fire", false},
        {"player/legs", "dead", false},
        {"player/legs", "respawn", false},
        {"player/legs", "knife", false},
        {"player/legs", "knife_2", false},
        {"player/torso", "aim_0", true},
        {"player/torso", "aim_0_fire", false},
        {"player/knife_slash", "default", false},
        {"enemies/soldier", "idle", true},
        {"enemies/soldier", "walk", true},
        {"enemies/soldier", "aim", true},
        {"enemies/soldier", "fire", false},
        {"enemies/soldier", "throw", false},
        {"enemies/soldier", "run", true},
        {"enemies/elite_soldier", "idle", true},
        {"enemies/elite_soldier", "walk", true},
        {"enemies/elite_soldier", "aim", true},
        {"enemies/elite_soldier", "fire", false},
        {"enemies/elite_soldier", "throw", false},
        {"enemies/elite_soldier", "run", true},
        {"enemies/dog", "idle", true},
        {"enemies/dog", "walk", true},
        {"enemies/dog", "growl", true},
        {"enemies/dog", "run", true},
        {"enemies/soldier", "death_bullet", false},
        {"enemies/soldier", "death_explosion", false},
        {"enemies/soldier", "death_fire", false},
        {"enemies/soldier", "death_melee", false},
        {"enemies/soldier", "death_laser", false},
        {"enemies/elite_soldier", "death_bullet", false},
        {"enemies/elite_soldier", "death_explosion", false},
        {"enemies/elite_soldier", "death_fire", false},
        {"enemies/elite_soldier", "death_melee", false},
        {"enemies/elite_soldier", "death_laser", false},
        {"enemies/dog", "death_bullet", false},
        {"enemies/dog", "death_explosion", false},
        {"enemies/dog", "death_fire", false},
        {"enemies/dog", "death_melee", false},
        {"enemies/dog", "death_laser", false},
        {"enemies/sniper", "idle", true},
        {"enemies/sniper", "aim", true},
        {"enemies/sniper", "fire", false},
        {"enemies/sniper", "death_bullet", false},
        {"enemies/sniper", "death_laser", false},
        {"enemies/drone", "fly", true},
        {"enemies/drone", "lock", true},
        {"enemies/drone", "dive", true},
        {"enemies/drone", "death_explosion", false},
        {"enemies/tank", "idle", true},
        {"enemies/tank", "roll", true},
        {"enemies/tank", "tracks", true},
        {"enemies/tank", "barrel", true},
        {"enemies/tank", "wreck", true},
        {"enemies/tank", "death_bullet", false},
        {"enemies/turret", "idle", true},
        {"enemies/turret", "charge", true},
        {"enemies/turret", "fire", true},
        {"enemies/turret", "barrel", true},
        {"enemies/turret", "death_fire", false},
        {"enemies/helicopter", "fly", true},
        {"enemies/helicopter", "bay_open", true},
        {"enemies/helicopter", "rotor", true},
        {"enemies/helicopter", "wreck", true},
        {"enemies/helicopter", "death_explosion", false},
        {"enemies/alert_sign", "default", true},
        {"enemies/panic_sign", "default", true},
        {"bosses/scrap_crawler", "idle", true},
        {"bosses/scrap_crawler_gun", "intact", true},
        {"bosses/scrap_crawler_gun", "wreck", true},
        {"bosses/scrap_crawler_mortar", "intact", true},
        {"bosses/scrap_crawler_mortar", "wreck", true},
        {"bosses/swamp_creature", "idle", true},
        {"bosses/swamp_creature", "spit_charge", true},
        {"bosses/swamp_creature", "death", false},
        {"bosses/bog_crawler", "walk", true},
        {"bosses/bog_crawler", "stomp", false},
        {"bosses/bog_crawler", "death", false},
        {"bosses/bog_gatling", "wreck", true},
        {"bosses/bog_mortar", "wreck", true},
        {"bosses/boss_blast", "default", false},
        {"bosses/storm_gunship", "hull", true},
        {"bosses/storm_gunship", "core_armor", true},
        {"bosses/storm_gunship", "rotor", true},
        {"bosses/storm_gunship", "wreck", true},
        {"bosses/storm_gunship_nose_gun", "intact", true},
        {"bosses/storm_gunship_nose_gun", "wreck", true},
        {"bosses/storm_gunship_rocket_pod", "intact", true},
        {"bosses/storm_gunship_rocket_pod", "wreck", true},
        {"bosses/storm_gunship_bay", "intact", true},
        {"bosses/storm_gunship_bay", "wreck", true},
        {"bosses/storm_gunship_beam", "charge", true},
        {"bosses/storm_gunship_beam", "fire", true},
        {"bosses/storm_gunship_bomb", "default", true},
        {"bosses/storm_gunship_rocket", "default", true},
        {"vehicles/mini_tank", "idle", true},
        {"vehicles/mini_tank", "move", true},
        {"vehicles/mini_tank", "jump", true},
        {"vehicles/mini_tank", "fall", true},
        {"vehicles/mini_tank", "empty", true},
        {"vehicles/mini_tank", "destroyed", true},
        {"fx/muzzle_flash", "flash", false},
        {"fx/muzzle_flash_large", "flash", false},
        {"fx/bullet_impact", "default", false},
        {"fx/explosion", "default", false},
        {"projectiles/flame", "default", true},
        {"projectiles/laser_impact", "default", false},
        {"projectiles/grenade", "default", true},
        {"pickups/armor", "default", true},
        {"hostages/hostage", "tied", true},
        {"hostages/hostage", "thank", true},
        {"hostages/hostage", "run", true},
        {"props/fruit", "default", true},
    };
    for (const Case& c : cases) {
        // Adds the sheet and animation, such as "enemies/dog walk", to any failure in this pass;
        // the checks below carry no text of their own.
        SCOPED_TRACE(std::string(c.sheet) + " " + c.animation);
        const auto frames = load(c.sheet);
        // A sheet that fails to load ends the whole test, because the pointer is used next. The
        // rows after it are then not checked, so fix the first failure before trusting the list to
        // be complete.
        ASSERT_TRUE(frames);
        // Having the name is not enough: the animation must hold at least one frame to show.
        EXPECT_GT(frames->frame_count(c.animation), 0);
        EXPECT_EQ(frames->loops(c.animation), c.loops);
    }
}

// Each aim pose needs a twin with "_fire" after its name. The loop samples the two ends and the
// poses around the middle, and the total count below covers the rest.
TEST_F(SpriteDrawerFrames, TorsoHasEveryAimPoseWithItsFirePose) {
    const auto frames = load("player/torso");
    ASSERT_TRUE(frames);
    // 'u' marks a negative angle, 'd' a positive one, and zero has no letter. The digits are the
    // size of the angle in the units that pose_name takes.
    const char* names[] = {"aim_u900", "aim_u825", "aim_u75", "aim_0",
                           "aim_d75",  "aim_d450", "aim_d900"};
    for (const char* name : names) {
        EXPECT_TRUE(frames->has_animation(name)) << name;
        EXPECT_TRUE(frames->has_animation(std::string(name) + "_fire")) << name;
    }
    // Steps of 75 from -900 to 900 make 25 poses, and a fire twin for each makes 50. Changing the
    // step or adding any other animation to the torso changes this number.
    EXPECT_EQ(frames->animation_names().size(), 50u);
    // Checks that the function which builds the names agrees with the names stored in the sheet,
    // one for each sign: -75 gives "aim_u75" and 450 gives "aim_d450". If the two drifted apart, a
    // name built at run time would match no animation.
    EXPECT_EQ(PlayerTorsoDrawer::pose_name(-75), "aim_u75");
    EXPECT_EQ(PlayerTorsoDrawer::pose_name(450), "aim_d450");
}

// Walks each frame of each animation in the stored sets and holds its region against the size of
// the texture it is cut from. A frame set and a picture from different runs could disagree here.
TEST_F(SpriteDrawerFrames, EveryFrameLiesInsideItsSheet) {
    for (const auto& drawer : all_sprite_drawers()) {
        const std::string name = drawer->name();
        // Plain pictures have no frame set and are passed over. Without this check the load below
        // would fail for each icon and end the test.
        if (!ResourceLoader::exists(drawer->folder() + "/" + name + "_frames")) continue;
        SCOPED_TRACE(name);
        const auto frames = load(name);
        ASSERT_TRUE(frames);
        for (const std::string& animation : frames->animation_names()) {
            for (int f = 0; f < frames->frame_count(animation); ++f) {
                const Texture* texture = frames->frame_texture(animation, f);
                // Must stop here on null, since the texture's width and height are read just
                // below.
                ASSERT_NE(texture, nullptr) << animation;
                const Rect2 r = frames->frame_region(animation, f);
                // An empty region would pass the two edge checks that follow, so the width is
                // tested first.
                EXPECT_GT(r.size.x, 0.0f) << animation;
                // The end of a region is the first coordinate past it, so equality is allowed:
                // with 16 cells of 4 pixels, the last starts at 60 and ends at 64, exactly the
                // width of the sheet.
                EXPECT_LE(r.end().x, static_cast<float>(texture->width())) << animation;
                EXPECT_LE(r.end().y, static_cast<float>(texture->height())) << animation;
            }
        }
    }
}

}  // namespace
}  // namespace tarvik
