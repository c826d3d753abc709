/*
 * Registers the arena boss classes with ClassDB in one pass, all of them under ClassKind::GAME.
 * The shared boss, part and state types go first, followed by the swamp creature's group and then
 * the bog crawler's. The function keeps no state of its own and hands nothing back to its caller.
 */
#include "engine/object/class_db.h"
#include "game/bosses/arena_boss.h"
#include "game/bosses/arena_boss_dead_state.h"
#include "game/bosses/arena_boss_dormant_state.h"
#include "game/bosses/arena_boss_part.h"
#include "game/bosses/arena_boss_state.h"
#include "game/bosses/bog_crawler.h"
#include "game/bosses/bog_crawler_charge.h"
#include "game/bosses/bog_crawler_gatling.h"
#include "game/bosses/bog_crawler_idle.h"
#include "game/bosses/bog_crawler_intro.h"
#include "game/bosses/bog_crawler_mortar.h"
#include "game/bosses/bog_crawler_state.h"
#include "game/bosses/bog_crawler_stomp.h"
#include "game/bosses/bog_crawler_summon.h"
#include "game/bosses/swamp_creature.h"
#include "game/bosses/swamp_creature_idle.h"
#include "game/bosses/swamp_creature_intro.h"
#include "game/bosses/swamp_creature_lunge.h"
#include "game/bosses/swamp_creature_spit.h"
#include "game/bosses/swamp_creature_state.h"
#include "game/core/area_classes.h"

namespace tarvik {

// A new class needs two edits in this file: its header among the includes, since the
// register_class template is instantiated with the class here, and a line in the list beside its
// group.
void register_arena_boss_classes() {
    ClassDB::register_class<ArenaBoss>(ClassKind::GAME);
    ClassDB::register_class<ArenaBossPart>(ClassKind::GAME);
    ClassDB::register_class<ArenaBossState>(ClassKind::GAME);
    ClassDB::register_class<ArenaBossDormantState>(ClassKind::GAME);
    ClassDB::register_class<ArenaBossDeadState>(ClassKind::GAME);
    ClassDB::register_class<SwampCreature>(ClassKind::GAME);
    // SwampCreatureState stands ahead of the intro, idle, spit and lunge entries; the bog
    // crawler's block below has the same layout.
    ClassDB::register_class<SwampCreatureState>(ClassKind::GAME);
    ClassDB::register_class<SwampCreatureIntro>(ClassKind::GAME);
    ClassDB::register_class<SwampCreatureIdle>(ClassKind::GAME);
    ClassDB::register_class<SwampCreatureSpit>(ClassKind::GAME);
    ClassDB::register_class<SwampCreatureLunge>(ClassKind::GAME);
    ClassDB::register_class<BogCrawler>(ClassKind::GAME);
    ClassDB::register_class<BogCrawlerState>(ClassKind::GAME);
    ClassDB::register_class<BogCrawlerIntro>(ClassKind::GAME);
    ClassDB::register_class<BogCrawlerIdle>(ClassKind::GAME);
    ClassDB::register_class<BogCrawlerGatling>(ClassKind::GAME);
    ClassDB::register_class<BogCrawlerMortar>(ClassKind::GAME);
    ClassDB::register_class<BogCrawlerStomp>(ClassKind::GAME);
    ClassDB::register_class<BogCrawlerCharge>(ClassKind::GAME);
    ClassDB::register_class<BogCrawlerSummon>(ClassKind::GAME);
}

}  // namespace tarvik
