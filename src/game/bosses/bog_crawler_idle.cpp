/*
 * Walks home while the pause runs down, then asks the crawler for an attack and enters the state
 * of that name.
 */
#include "game/bosses/bog_crawler_idle.h"

#include <string>

#include "game/bosses/bog_crawler.h"

namespace tarvik {

void BogCrawlerIdle::enter(const Dictionary& /*msg*/) {
    BogCrawler* c = crawler();
    if (!c) return;
    timer = c->by_phase_f(c->idle_time_by_phase);
    c->play_anim("idle");
}

void BogCrawlerIdle::physics_update(double delta) {
    BogCrawler* c = crawler();
    if (!c) return;
    c->walk_towards(c->home.x, c->walk_speed, delta);
    if (!tick(delta)) return;
    const std::string attack = c->get_player() ? c->choose_attack() : std::string();
    if (attack.empty()) {
        timer = RETRY_TIME;
        return;
    }
    // Remembered before the change of state, so that choose_attack() can leave it out next time.
    c->last_attack = attack;
    machine()->transition_to(attack);
}

}  // namespace tarvik
