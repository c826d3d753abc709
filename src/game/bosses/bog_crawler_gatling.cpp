/*
 * Picks a firing line at random on entry, shows it by moving the gun, and later fires along that
 * same line. exit() takes back both the warning light and the gun's height, whether or not the
 * burst came.
 */
#include "game/bosses/bog_crawler_gatling.h"

#include "game/bosses/arena_boss_part.h"
#include "game/bosses/bog_crawler.h"

namespace tarvik {

void BogCrawlerGatling::bind(ClassBuilder<BogCrawlerGatling>& b) {
    b.property("recover_time", &BogCrawlerGatling::recover_time);
}

void BogCrawlerGatling::enter(const Dictionary& /*msg*/) {
    BogCrawler* c = crawler();
    if (!c) return;
    _high = c->rng.randf() < 0.5f;
    _fired = false;
    timer = c->telegraph_time();
    c->set_gatling_line(_high);
    if (ArenaBossPart* gun = c->gatling_part()) gun->show_telegraph(true);
    c->play_anim("gatling_aim");
    _sound("boss_gatling_spin");
}

void BogCrawlerGatling::exit() {
    BogCrawler* c = crawler();
    if (!c) return;
    if (ArenaBossPart* gun = c->gatling_part()) gun->show_telegraph(false);
    c->reset_gatling_line();
}

void BogCrawlerGatling::physics_update(double delta) {
    BogCrawler* c = crawler();
    if (!c) return;
    ArenaBossPart* gun = c->gatling_part();
    if (!_weapon_fires(gun, delta, _fired)) return;
    gun->show_telegraph(false);
    c->fire_gatling(_high);
    // The timer is reused to wait out the burst: with the defaults, 6 shots at 0.09 s plus 0.5 s
    // make 1.04 s in phase 1.
    timer = c->gatling_interval * c->by_phase_i(c->gatling_burst_by_phase) + recover_time;
}

}  // namespace tarvik
