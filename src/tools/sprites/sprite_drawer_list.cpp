/*
 * Builds the full set of drawers in one function and hands it over as a vector that owns them.
 * Each entry is made as a plain value of its concrete class and moved to the heap by one small
 * helper; classes that cover several pictures are entered once per kind, often in a loop. Nothing
 * is drawn here: the entries only fix which class, name and arguments each picture gets. As the
 * kinds are listed by hand, a new one stays out of the art until it is added here.
 */
#include "tools/sprites/sprite_drawer_list.h"

#include "tools/sprites/art_palette.h"
#include "tools/sprites/drawers/base_backdrop_drawer.h"
#include "tools/sprites/drawers/bog_crawler_drawer.h"
#include "tools/sprites/drawers/bog_part_drawer.h"
#include "tools/sprites/drawers/boss_effect_drawer.h"
#include "tools/sprites/drawers/color_map_art.h"
#include "tools/sprites/drawers/color_map_drawer.h"
#include "tools/sprites/drawers/decor_grain_drawer.h"
#include "tools/sprites/drawers/dog_drawer.h"
#include "tools/sprites/drawers/drone_drawer.h"
#include "tools/sprites/drawers/enemy_sign_art.h"
#include "tools/sprites/drawers/enemy_soldier_drawer.h"
#include "tools/sprites/drawers/explosion_drawer.h"
#include "tools/sprites/drawers/flame_puff_drawer.h"
#include "tools/sprites/drawers/helicopter_drawer.h"
#include "tools/sprites/drawers/hostage_drawer.h"
#include "tools/sprites/drawers/hut_decor_drawer.h"
#include "tools/sprites/drawers/impact_drawer.h"
#include "tools/sprites/drawers/jungle_backdrop_drawer.h"
#include "tools/sprites/drawers/knife_slash_drawer.h"
#include "tools/sprites/drawers/level_thumbnail_drawer.h"
#include "tools/sprites/drawers/menu_backdrop_drawer.h"
#include "tools/sprites/drawers/menu_icon_art.h"
#include "tools/sprites/drawers/menu_icon_drawer.h"
#include "tools/sprites/drawers/menu_logo_drawer.h"
#include "tools/sprites/drawers/military_truck_drawer.h"
#include "tools/sprites/drawers/mini_tank_drawer.h"
#include "tools/sprites/drawers/muzzle_flash_drawer.h"
#include "tools/sprites/drawers/pickup_drawer.h"
#include "tools/sprites/drawers/player_legs_drawer.h"
#include "tools/sprites/drawers/player_torso_drawer.h"
#include "tools/sprites/drawers/prop_art.h"
#include "tools/sprites/drawers/ruins_backdrop_drawer.h"
#include "tools/sprites/drawers/scrap_crawler_drawer.h"
#include "tools/sprites/drawers/scrap_crawler_part_drawer.h"
#include "tools/sprites/drawers/scrap_crawler_shot_drawer.h"
#include "tools/sprites/drawers/sniper_drawer.h"
#include "tools/sprites/drawers/storm_gunship_beam_drawer.h"
#include "tools/sprites/drawers/storm_gunship_drawer.h"
#include "tools/sprites/drawers/storm_gunship_ordnance_drawer.h"
#include "tools/sprites/drawers/storm_gunship_part_drawer.h"
#include "tools/sprites/drawers/swamp_creature_drawer.h"
#include "tools/sprites/drawers/tank_drawer.h"
#include "tools/sprites/drawers/tile_strip_drawer.h"
#include "tools/sprites/drawers/turret_drawer.h"
#include "tools/sprites/drawers/vine_decor_drawer.h"
#include "tools/sprites/drawers/weapon_picture_drawer.h"
#include "tools/sprites/weapon_sprite_painter.h"

namespace tarvik {

// Each call builds a fresh, independent set. The order of entries carries no meaning: random
// numbers are seeded from a drawer's name, so entries can be moved or inserted without changing
// other art. What must hold is that no two entries report the same name().
std::vector<std::unique_ptr<SpriteDrawer>> all_sprite_drawers() {
    namespace art = color_map_art;
    using P = ArtPalette;
    using W = WeaponSpritePainter;
    std::vector<std::unique_ptr<SpriteDrawer>> drawers;
    // Takes the drawer by value, so decltype(drawer) is its concrete class and make_unique builds
    // the whole object instead of slicing it to SpriteDrawer. The pointer converts to the base
    // type on push_back, and the base's virtual destructor makes deleting through it correct. A
    // drawer class has to be movable or copyable to be passed here.
    const auto add = [&](auto drawer) {
        drawers.push_back(std::make_unique<decltype(drawer)>(std::move(drawer)));
    };
    // Shortens the entries made of a single colour map: the inner braces turn the one map into a
    // list of one, and the name "default", 5.0f and true are the same for all of them. Pictures
    // with more than one map or another number spell out the ColorMapDrawer themselves.
    const auto still = [](const char* name, ColorMapDrawer::Rows rows) {
        return ColorMapDrawer(name, {rows}, "default", 5.0f, true);
    };

    // The soldier and the knife's slash.
    add(PlayerLegsDrawer());
    add(PlayerTorsoDrawer());
    add(KnifeSlashDrawer());

    // The enemies and their signs.
    add(EnemySoldierDrawer(EnemySoldierDrawer::Kind::SOLDIER));
    add(EnemySoldierDrawer(EnemySoldierDrawer::Kind::ELITE));
    add(DogDrawer());
    add(SniperDrawer());
    add(DroneDrawer());
    add(TankDrawer());
    add(TurretDrawer());
    add(HelicopterDrawer());
    add(still("enemies/alert_sign", enemy_sign_art::ALERT_SIGN));
    add(still("enemies/panic_sign", enemy_sign_art::PANIC_SIGN));

    // The level-2 boss: its hull, the parts that break apart from it, what it swings and throws.
    add(ScrapCrawlerDrawer());
    add(ScrapCrawlerPartDrawer(ScrapCrawlerPartDrawer::Kind::GUN));
    add(ScrapCrawlerPartDrawer(ScrapCrawlerPartDrawer::Kind::MORTAR));
    add(ScrapCrawlerPartDrawer(ScrapCrawlerPartDrawer::Kind::ARMOR));
    add(ScrapCrawlerShotDrawer(ScrapCrawlerShotDrawer::Kind::WRECKING_BALL));
    add(ScrapCrawlerShotDrawer(ScrapCrawlerShotDrawer::Kind::SHELL));
    add(ScrapCrawlerShotDrawer(ScrapCrawlerShotDrawer::Kind::RUBBLE));
    // The first level's bosses: each body, its breakable guns and every small actor apart.
    using FX = BossEffectDrawer::Kind;
    add(SwampCreatureDrawer());
    add(BogCrawlerDrawer());
    add(BogPartDrawer(BogPartDrawer::Kind::GATLING));
    add(BogPartDrawer(BogPartDrawer::Kind::MORTAR));
    // Ten kinds give ten drawers. C++ does not walk an enum by itself, so a new kind of boss
    // effect has to be written into this list as well.
    for (const FX kind :
         {FX::ACID_GLOB, FX::ACID_GLOW, FX::BUBBLES, FX::GATLING_ROUND, FX::MORTAR_SHELL,
          FX::SHOCKWAVE, FX::BLAST, FX::WARNING_LIGHT, FX::STEAM, FX::CORE_LIGHT}) {
        add(BossEffectDrawer(kind));
    }
    // The storm gunship, its breakable parts apart from its hull, and what it drops.
    add(StormGunshipDrawer());
    add(StormGunshipPartDrawer(StormGunshipPartDrawer::Part::NOSE_GUN));
    add(StormGunshipPartDrawer(StormGunshipPartDrawer::Part::ROCKET_POD));
    add(StormGunshipPartDrawer(StormGunshipPartDrawer::Part::BAY));
    add(StormGunshipBeamDrawer());
    add(StormGunshipOrdnanceDrawer(StormGunshipOrdnanceDrawer::Kind::BOMB));
    add(StormGunshipOrdnanceDrawer(StormGunshipOrdnanceDrawer::Kind::ROCKET));

    // The mini tank; its barrel turns, so it is a picture of its own.
    add(MiniTankDrawer());
    // Uses the two-argument form, so it does not get the "default", 5.0f and true that still
    // passes on.
    add(ColorMapDrawer("vehicles/mini_tank_cannon", art::TANK_CANNON));

    // Shots. Grenades, casings and shells spin by their node's rotation.
    add(still("projectiles/bullet", art::BULLET));
    add(still("projectiles/heavy_bullet", art::HEAVY_BULLET));
    add(still("projectiles/pellet", art::PELLET));
    // Two maps in one entry, the rocket and its flicker, and 12.0f in place of 5.0f are why this
    // one does not go through still.
    add(ColorMapDrawer("projectiles/rocket", {art::ROCKET, art::ROCKET_FLICKER}, "default", 12.0f,
                       true));
    add(FlamePuffDrawer());
    add(ColorMapDrawer("projectiles/laser_beam", art::LASER_BEAM));
    add(still("projectiles/tank_shell", art::TANK_SHELL));
    add(still("projectiles/tank_lob", art::TANK_LOB));
    add(still("projectiles/grenade", art::GRENADE));
    add(still("weapons/casing", art::CASING));

    // Muzzle flashes, impacts and blasts.
    add(MuzzleFlashDrawer("fx/muzzle_flash", 12, 8));
    add(MuzzleFlashDrawer("fx/muzzle_flash_large", 20, 14));
    add(ImpactDrawer("fx/bullet_impact", 12, {P::HOT_WHITE, P::FLAME_YELLOW, P::FLAME_RED}));
    // The laser's impact uses the same class as the bullet's with its own three palette colours,
    // and its name is under projectiles/ rather than fx/.
    add(ImpactDrawer("projectiles/laser_impact", 14, {P::LASER_CORE, P::LASER, P::LASER_DEEP}));
    add(ExplosionDrawer());

    // Pickups.
    add(PickupDrawer("pickups/armor", art::ARMOR_PICKUP));
    add(PickupDrawer("pickups/grenades", art::GRENADE_PICKUP));
    add(PickupDrawer("pickups/weapon_crate", art::WEAPON_CRATE));

    // Hostages and their thanks.
    add(HostageDrawer());
    add(ColorMapDrawer("hostages/thanks_bubble", prop_art::THANKS_BUBBLE));

    // Props to break, and score bonuses that catch the eye like pickups.
    add(ColorMapDrawer("props/crate", prop_art::CRATE));
    add(ColorMapDrawer("props/metal_crate", prop_art::METAL_CRATE));
    add(ColorMapDrawer("props/explosive_barrel", prop_art::EXPLOSIVE_BARREL));
    // The class, not the path, decides how a picture is made: these three are named under props/
    // but use PickupDrawer, unlike the crates and the barrel above.
    add(PickupDrawer("props/fruit", prop_art::FRUIT));
    add(PickupDrawer("props/ration", prop_art::RATION));
    add(PickupDrawer("props/golden_idol", prop_art::GOLDEN_IDOL));

    // Weapon icons for the HUD and the weapon pickups.
    add(ColorMapDrawer("weapons/pistol_icon", art::PISTOL_ICON));
    add(ColorMapDrawer("weapons/heavy_machine_gun_icon", art::HEAVY_MACHINE_GUN_ICON));
    add(ColorMapDrawer("weapons/shotgun_icon", art::SHOTGUN_ICON));
    add(ColorMapDrawer("weapons/flamethrower_icon", art::FLAMETHROWER_ICON));
    add(ColorMapDrawer("weapons/laser_icon", art::LASER_ICON));
    add(ColorMapDrawer("weapons/rocket_launcher_icon", art::ROCKET_LAUNCHER_ICON));
    add(ColorMapDrawer("weapons/grenade_icon", art::GRENADE_ICON));

    // The special weapons' pictures, exactly as their painter makes them.
    add(WeaponPictureDrawer("spread_shot", &W::spread_shot));
    add(WeaponPictureDrawer("bouncer_ball", &W::bouncer_ball));
    add(WeaponPictureDrawer("spread_gun_icon", &W::spread_icon));
    add(WeaponPictureDrawer("bouncer_icon", &W::bouncer_icon));
    add(WeaponPictureDrawer("disc_blade", &W::disc_sheet));
    add(WeaponPictureDrawer("disc_icon", &W::disc_icon));

    // The menus: the icons of the menu kit, the title's logo and its painted backdrop.
    namespace icons = menu_icon_art;
    add(MenuIconDrawer("play", icons::PLAY));
    add(MenuIconDrawer("gear", icons::GEAR));
    add(MenuIconDrawer("flag", icons::FLAG));
    add(MenuIconDrawer("scroll", icons::SCROLL));
    add(MenuIconDrawer("quit", icons::QUIT));
    add(MenuIconDrawer("back", icons::BACK));
    add(MenuIconDrawer("sound", icons::SOUND));
    add(MenuIconDrawer("pad", icons::PAD));
    add(MenuIconDrawer("screen", icons::SCREEN));
    add(MenuIconDrawer("home", icons::HOME));
    add(MenuIconDrawer("retry", icons::RETRY));
    add(MenuIconDrawer("lock", icons::LOCK));
    add(MenuIconDrawer("star_full", icons::STAR_FULL));
    add(MenuIconDrawer("star_empty", icons::STAR_EMPTY));
    add(MenuIconDrawer("pause", icons::PAUSE));
    add(MenuIconDrawer("life", icons::LIFE));
    add(MenuIconDrawer("switch_on", icons::SWITCH_ON));
    add(MenuIconDrawer("switch_off", icons::SWITCH_OFF));
    // The only menu icon with a third argument, a path of its own; the others leave it out.
    add(MenuIconDrawer("shield", icons::SHIELD, "ui/armor"));
    add(MenuLogoDrawer());
    add(MenuBackdropDrawer());
    // Each level gets two drawers, one per value of the flag, so four ids make eight entries. The
    // flag has to show in the name, since the level id is the same for both. A new level needs its
    // id added here to get its thumbnails.
    for (const char* level : {"level1", "level2", "level3", "test"}) {
        add(LevelThumbnailDrawer(level, false));
        add(LevelThumbnailDrawer(level, true));
    }

    // The levels' scenery: the tile strips the builders read, the backdrop bands back to
    // front, and the decor textures.
    add(TileStripDrawer(TileStripDrawer::Level::JUNGLE));
    add(TileStripDrawer(TileStripDrawer::Level::RUINS));
    add(TileStripDrawer(TileStripDrawer::Level::MILITARY));
    using Jungle = JungleBackdropDrawer::Band;
    // Back to front is only a reading order; the position in this list does not set how bands are
    // layered.
    for (Jungle band : {Jungle::SKY, Jungle::FAR, Jungle::PIER}) add(JungleBackdropDrawer(band));
    using Ruins = RuinsBackdropDrawer::Band;
    for (Ruins band : {Ruins::SKY, Ruins::FAR, Ruins::MID, Ruins::NEAR}) {
        add(RuinsBackdropDrawer(band));
    }
    using Base = BaseBackdropDrawer::Band;
    // This list starts at FAR and has no SKY, unlike the jungle and the ruins.
    for (Base band : {Base::FAR, Base::MID, Base::BARRACKS, Base::WALL}) {
        add(BaseBackdropDrawer(band));
    }
    using Hut = HutDecorDrawer::Part;
    for (Hut part : {Hut::WALL, Hut::THATCH, Hut::STILT}) add(HutDecorDrawer(part));
    // All items in the braces must be of one enum type for the loop's list to be deduced, so parts
    // of different drawers cannot share a loop.
    for (auto part : {VineDecorDrawer::Part::STEM, VineDecorDrawer::Part::TIP}) {
        add(VineDecorDrawer(part));
    }
    add(DecorGrainDrawer());
    using Truck = MilitaryTruckDrawer::Kind;
    for (Truck kind : {Truck::CARGO, Truck::TANKER, Truck::JEEP}) add(MilitaryTruckDrawer(kind));
    // The vector leaves by move or is built in place; it could not be copied, because its
    // unique_ptr elements cannot be.
    return drawers;
}

}  // namespace tarvik
