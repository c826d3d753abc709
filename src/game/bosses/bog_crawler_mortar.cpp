/*
 * Shows the mortar's warning light, launches one salvo and stays until it is over; exit() puts the
 * light out even if no shell was fired.
 */
#include "game/bosses/bog_crawler_mortar.h"

#include "game/bosses/arena_boss_part.h"
#include "game/bosses/bog_crawler.h"

namespace tarvik {

void BogCrawlerMortar::bind(ClassBuilder<BogCrawlerMortar>& b) {
    b.property("recover_time", &BogCrawlerMortar::recover_time);
}

void BogCrawlerMortar::enter(const Dictionary& /*msg*/) {
    BogCrawler* c = crawler();
    if (!c) return;
    _fired = false;
    timer = c->telegraph_time() + EXTRA_WARNING;
    if (ArenaBossPart* mortar = c->mortar_part()) mortar->show_telegraph(true);
    c->play_anim("mortar_aim");
    _sound("boss_mortar_load");
}

void BogCrawlerMortar::exit() {
    BogCrawler* c = crawler();
    if (!c) return;
    if (ArenaBossPart* mortar = c->mortar_part()) mortar->show_telegraph(false);
}

void BogCrawlerMortar::physics_update(double delta) {
    BogCrawler* c = crawler();
    if (!c) return;
    ArenaBossPart* mortar = c->mortar_part();
    if (!_weapon_fires(mortar, delta, _fired)) return;
    mortar->show_telegraph(false);
    c->fire_mortar();
    // Covers the salvo and the recovery: at the default interval of 0.25 s, two shells take 0.5 s
    // and four take 1 s, with recover_time on top.
    timer = c->mortar_interval * c->by_phase_i(c->mortar_shells_by_phase) + recover_time;
}

}  // namespace tarvik
