/*
 * Runs the charge as four steps in a fixed order, one branch of physics_update() per frame. WINDUP
 * and STUNNED end by the timer, DASH and RETURN by arriving at an x, so the timer is set only for
 * the first two.
 */
#include "game/bosses/bog_crawler_charge.h"

#include <algorithm>

#include "game/bosses/bog_crawler.h"

namespace tarvik {

void BogCrawlerCharge::bind(ClassBuilder<BogCrawlerCharge>& b) {
    b.property("backup_distance", &BogCrawlerCharge::backup_distance)
        .property("stunned_time", &BogCrawlerCharge::stunned_time);
}

void BogCrawlerCharge::enter(const Dictionary& /*msg*/) {
    BogCrawler* c = crawler();
    if (!c) return;
    _step = Step::WINDUP;
    timer = c->telegraph_time() + EXTRA_WARNING;
    _show_steam(true);
    c->tremble(timer, 1.5);
    c->play_anim("charge_windup");
    _sound("boss_steam");
}

void BogCrawlerCharge::exit() {
    // Also clears the steam when the state is left before the windup ends.
    _show_steam(false);
}

void BogCrawlerCharge::physics_update(double delta) {
    BogCrawler* c = crawler();
    if (!c) return;
    switch (_step) {
        case Step::WINDUP:
            // By default the 18 px at 40 px/s take 0.45 s, which fits within even the third
            // phase's warning of 0.45 + 0.15 s.
            c->walk_towards(c->home.x + backup_distance, BACKUP_SPEED, delta);
            if (!tick(delta)) return;
            _show_steam(false);
            // If the stop lies right of the crawler it stays where it is, so the dash never runs
            // to the right.
            _stop_x = std::min(c->charge_stop_x(), static_cast<double>(c->global_position().x));
            _step = Step::DASH;
            c->play_anim("charge");
            _sound("boss_charge");
            return;
        case Step::DASH:
            if (!c->walk_towards(_stop_x, c->charge_speed, delta)) return;
            _step = Step::STUNNED;
            timer = stunned_time;
            _shake(4.0f, 0.25f);
            _sound("boss_stomp");
            return;
        case Step::STUNNED:
            if (!tick(delta)) return;
            _step = Step::RETURN;
            c->play_anim("walk");
            return;
        case Step::RETURN:
            if (c->walk_towards(c->home.x, c->walk_speed, delta)) machine()->transition_to("Idle");
            return;
    }
}

}  // namespace tarvik
