/*
 * Enters the menu, HUD and touch classes in ClassDB, each of them as ClassKind::GAME. One function
 * holds the whole list in three groups: the kit, the front-end screens, and the screens of a level
 * with their touch controls. A class is named by its type as a template argument, so its header
 * has to be included above. The calls pass nothing but that type and the kind, and no screen is
 * put into a scene here.
 */
#include "engine/object/class_db.h"
#include "game/core/area_classes.h"
#include "game/menus/coop_lobby.h"
#include "game/menus/credits_page.h"
#include "game/menus/game_over_screen.h"
#include "game/menus/level_complete_screen.h"
#include "game/menus/level_overlays.h"
#include "game/menus/level_select.h"
#include "game/menus/main_menu.h"
#include "game/menus/menu_background.h"
#include "game/menus/mission_map.h"
#include "game/menus/options_menu.h"
#include "game/menus/pause_menu.h"
#include "game/menus/title_screen.h"
#include "game/ui/hud/frame_bands.h"
#include "game/ui/hud/hud.h"
#include "game/ui/hud/hud_health_bar.h"
#include "game/ui/hud/hud_partner.h"
#include "game/ui/menu_page.h"
#include "game/ui/overlay_screen.h"
#include "game/ui/safe_area.h"
#include "game/ui/safe_area_margin.h"
#include "game/ui/touch/touch_button.h"
#include "game/ui/touch/touch_controls.h"
#include "game/ui/touch/touch_joystick.h"

namespace tarvik {

void register_menu_classes() {
    // The kit.
    ClassDB::register_class<MenuPage>(ClassKind::GAME);
    ClassDB::register_class<OverlayScreen>(ClassKind::GAME);
    ClassDB::register_class<SafeArea>(ClassKind::GAME);
    ClassDB::register_class<SafeAreaMargin>(ClassKind::GAME);
    // The front-end screens.
    ClassDB::register_class<MenuBackground>(ClassKind::GAME);
    // TitleScreen derives from Control and InputListener, not from MenuPage, so it does not rest
    // on the kit above.
    ClassDB::register_class<TitleScreen>(ClassKind::GAME);
    ClassDB::register_class<MainMenu>(ClassKind::GAME);
    ClassDB::register_class<CreditsPage>(ClassKind::GAME);
    ClassDB::register_class<OptionsMenu>(ClassKind::GAME);
    ClassDB::register_class<MissionMap>(ClassKind::GAME);
    ClassDB::register_class<LevelSelect>(ClassKind::GAME);
    ClassDB::register_class<CoopLobby>(ClassKind::GAME);
    // The level's own screens.
    ClassDB::register_class<HudHealthBar>(ClassKind::GAME);
    ClassDB::register_class<FrameBands>(ClassKind::GAME);
    ClassDB::register_class<HudPartner>(ClassKind::GAME);
    ClassDB::register_class<Hud>(ClassKind::GAME);
    // PauseMenu builds an OptionsMenu as its own child page, so that front-end class is in use
    // during a level too.
    ClassDB::register_class<PauseMenu>(ClassKind::GAME);
    ClassDB::register_class<GameOverScreen>(ClassKind::GAME);
    ClassDB::register_class<LevelCompleteScreen>(ClassKind::GAME);
    ClassDB::register_class<LevelOverlays>(ClassKind::GAME);
    ClassDB::register_class<TouchButton>(ClassKind::GAME);
    ClassDB::register_class<TouchJoystick>(ClassKind::GAME);
    ClassDB::register_class<TouchControls>(ClassKind::GAME);
}

}  // namespace tarvik
