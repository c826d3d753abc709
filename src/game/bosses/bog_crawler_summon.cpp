/*
 * Times the summon in two runs of one timer, first the warning with steam and siren, then a pause
 * after the call, before going back to Idle.
 */
#include "game/bosses/bog_crawler_summon.h"

#include "game/bosses/bog_crawler.h"
#include "game/services/events.h"
#include "game/services/services.h"

namespace tarvik {

void BogCrawlerSummon::enter(const Dictionary& /*msg*/) {
    BogCrawler* c = crawler();
    if (!c) return;
    _done = false;
    timer = c->telegraph_time() + EXTRA_WARNING;
    _show_steam(true);
    c->tremble(timer, 1.0);
    _sound("boss_siren");
    if (Events* events = Services::of(c).events()) events->announce.emit("BOSS_REINFORCEMENTS");
}

void BogCrawlerSummon::exit() {
    _show_steam(false);
}

void BogCrawlerSummon::physics_update(double delta) {
    BogCrawler* c = crawler();
    if (!c || !tick(delta)) return;
    // _done is set at the first timer end, so the second end leaves the state instead of summoning
    // again.
    if (_done) {
        machine()->transition_to("Idle");
        return;
    }
    _done = true;
    c->summon();
    timer = AFTER_TIME;
}

}  // namespace tarvik
