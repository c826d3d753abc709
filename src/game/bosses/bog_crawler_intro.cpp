/*
 * Plays the entrance in two parts, told apart by _roaring: a walk to home that ends on arrival,
 * then a timed roar that hands over to "Idle".
 */
#include "game/bosses/bog_crawler_intro.h"

#include "game/bosses/bog_crawler.h"

namespace tarvik {

void BogCrawlerIntro::bind(ClassBuilder<BogCrawlerIntro>& b) {
    b.property("step_interval", &BogCrawlerIntro::step_interval)
        .property("roar_time", &BogCrawlerIntro::roar_time);
}

void BogCrawlerIntro::enter(const Dictionary& /*msg*/) {
    BogCrawler* c = crawler();
    if (!c) return;
    // The dormant state may have hidden the crawler.
    c->set_visible(true);
    c->set_global_position(
        {c->home.x + static_cast<float>(c->intro_offset), c->global_position().y});
    // No time left means the first heavy step falls on the first frame of the walk.
    _step_left = 0.0;
    _roaring = false;
    c->play_anim("walk");
}

void BogCrawlerIntro::physics_update(double delta) {
    BogCrawler* c = crawler();
    if (!c) return;
    if (_roaring) {
        if (!tick(delta)) return;
        _show_steam(false);
        // Both are switched on only here, after the dormant state turned them off, so the walk and
        // roar stay harmless on both sides.
        c->set_vulnerable(true);
        c->set_contact_active(true);
        machine()->transition_to("Idle");
        return;
    }
    const bool home = c->walk_towards(c->home.x, c->walk_speed, delta);
    _step_left -= delta;
    if (_step_left <= TIME_EPSILON) {
        _step_left = step_interval;
        _shake(2.0f, 0.12f);
        _sound("boss_step");
    }
    if (!home) return;
    _roaring = true;
    timer = roar_time;
    _show_steam(true);
    c->tremble(roar_time, 2.0);
    c->play_anim("roar");
    _sound("boss_roar");
    _shake(3.0f, static_cast<float>(roar_time));
}

}  // namespace tarvik
