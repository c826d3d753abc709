/*
 * Registers the machine-boss framework and the scrap crawler with ClassDB, all as ClassKind::GAME.
 * The framework's boss, states and attacks come first, then the blast, marker and ground wave, and
 * last the crawler with its ram and slam. The storm gunship builds on the same MachineBoss but has
 * a registration function of its own.
 */
#include "engine/object/class_db.h"
#include "game/bosses/boss_blast.h"
#include "game/bosses/boss_ground_wave.h"
#include "game/bosses/boss_target_marker.h"
#include "game/bosses/machine_boss.h"
#include "game/bosses/machine_boss_aimed_burst.h"
#include "game/bosses/machine_boss_attack.h"
#include "game/bosses/machine_boss_dead_state.h"
#include "game/bosses/machine_boss_dormant_state.h"
#include "game/bosses/machine_boss_idle_state.h"
#include "game/bosses/machine_boss_intro_state.h"
#include "game/bosses/machine_boss_lob_volley.h"
#include "game/bosses/machine_boss_part.h"
#include "game/bosses/machine_boss_salvo.h"
#include "game/bosses/machine_boss_sky_drop.h"
#include "game/bosses/machine_boss_state.h"
#include "game/bosses/scrap_crawler.h"
#include "game/bosses/scrap_crawler_ram.h"
#include "game/bosses/scrap_crawler_slam.h"
#include "game/core/area_classes.h"

namespace tarvik {

void register_machine_boss_classes() {
    ClassDB::register_class<MachineBoss>(ClassKind::GAME);
    ClassDB::register_class<MachineBossPart>(ClassKind::GAME);
    ClassDB::register_class<MachineBossState>(ClassKind::GAME);
    ClassDB::register_class<MachineBossDormantState>(ClassKind::GAME);
    ClassDB::register_class<MachineBossIntroState>(ClassKind::GAME);
    ClassDB::register_class<MachineBossIdleState>(ClassKind::GAME);
    ClassDB::register_class<MachineBossDeadState>(ClassKind::GAME);
    // Base of the sky drop below and of the crawler's ram and slam further down, so it stands
    // ahead of them.
    ClassDB::register_class<MachineBossAttack>(ClassKind::GAME);
    ClassDB::register_class<MachineBossAimedBurst>(ClassKind::GAME);
    ClassDB::register_class<MachineBossLobVolley>(ClassKind::GAME);
    ClassDB::register_class<MachineBossSalvo>(ClassKind::GAME);
    ClassDB::register_class<MachineBossSkyDrop>(ClassKind::GAME);
    ClassDB::register_class<BossBlast>(ClassKind::GAME);
    ClassDB::register_class<BossTargetMarker>(ClassKind::GAME);
    // ScrapCrawlerSlam spawns its waves from a scene and casts the result to this type; an object
    // of another class gets no setup call, hence no side or speed from the slam.
    ClassDB::register_class<BossGroundWave>(ClassKind::GAME);
    ClassDB::register_class<ScrapCrawler>(ClassKind::GAME);
    ClassDB::register_class<ScrapCrawlerRam>(ClassKind::GAME);
    ClassDB::register_class<ScrapCrawlerSlam>(ClassKind::GAME);
}

}  // namespace tarvik
