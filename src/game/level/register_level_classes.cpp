/*
 * Registers this folder's node classes with the class database in a single call, all of them as
 * game classes.
 */
#include "engine/object/class_db.h"
#include "game/core/area_classes.h"
#include "game/level/boss_arena.h"
#include "game/level/checkpoint.h"
#include "game/level/decor_rects.h"
#include "game/level/forward_camera.h"
#include "game/level/go_zone.h"
#include "game/level/level.h"
#include "game/level/level_sandbox.h"
#include "game/level/player_sandbox.h"
#include "game/level/player_trigger.h"
#include "game/level/sandbox_boss.h"
#include "game/level/sandbox_mortar.h"
#include "game/level/screen_rect_enabler.h"

namespace tarvik {

// A new level class needs its own line here. The classes declare a static bind() that lists their
// properties, even where that list is empty, as in PlayerTrigger.
void register_level_classes() {
    ClassDB::register_class<PlayerSandbox>(ClassKind::GAME);
    ClassDB::register_class<SandboxMortar>(ClassKind::GAME);
    // Level stands ahead of LevelSandbox, and PlayerTrigger ahead of GoZone, so the base is
    // registered by the time its subclass is.
    ClassDB::register_class<Level>(ClassKind::GAME);
    ClassDB::register_class<LevelSandbox>(ClassKind::GAME);
    ClassDB::register_class<ForwardCamera>(ClassKind::GAME);
    ClassDB::register_class<PlayerTrigger>(ClassKind::GAME);
    ClassDB::register_class<GoZone>(ClassKind::GAME);
    ClassDB::register_class<BossArena>(ClassKind::GAME);
    ClassDB::register_class<Checkpoint>(ClassKind::GAME);
    ClassDB::register_class<SandboxBoss>(ClassKind::GAME);
    ClassDB::register_class<ScreenRectEnabler>(ClassKind::GAME);
    ClassDB::register_class<DecorRects>(ClassKind::GAME);
}

}  // namespace tarvik
