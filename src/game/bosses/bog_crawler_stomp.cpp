/*
 * Runs the stomp as a loop of two timed stages that share the base's timer, with _raising telling
 * which one is on. enter takes the number of stomps from the current phase and starts the first
 * raise; when the timer ends, _stomp drops the hull and sends the shockwaves. The wait after it
 * leads to another raise while stomps are left, otherwise to Idle.
 */
#include "game/bosses/bog_crawler_stomp.h"

#include <algorithm>

#include "engine/core/math.h"
#include "game/bosses/bog_crawler.h"
#include "game/services/haptic_manager.h"

namespace tarvik {

void BogCrawlerStomp::bind(ClassBuilder<BogCrawlerStomp>& b) {
    b.property("raise_height", &BogCrawlerStomp::raise_height)
        .property("recover_time", &BogCrawlerStomp::recover_time);
}

void BogCrawlerStomp::enter(const Dictionary& /*msg*/) {
    BogCrawler* c = crawler();
    if (!c) return;
    _stomps_left = c->by_phase_i(c->stomp_waves_by_phase);
    _begin_raise();
}

// Leaving in the middle of a raise would otherwise keep the hull in the air and the steam on.
void BogCrawlerStomp::exit() {
    BogCrawler* c = crawler();
    if (!c) return;
    _show_steam(false);
    c->set_global_position({c->global_position().x, c->ground_y});
}

void BogCrawlerStomp::_begin_raise() {
    BogCrawler* c = crawler();
    _raising = true;
    timer = c->telegraph_time();
    _show_steam(true);
    c->tremble(timer, 1.0);
    c->play_anim("stomp_raise");
    _sound("boss_steam");
}

void BogCrawlerStomp::_stomp() {
    BogCrawler* c = crawler();
    _raising = false;
    c->set_global_position({c->global_position().x, c->ground_y});
    _show_steam(false);
    c->play_anim("stomp");
    _sound("boss_stomp");
    _shake(5.0f, 0.3f);
    HapticManager::request(c->graph(), "boss_stomp");
    c->emit_shockwaves();
    --_stomps_left;
    timer = _stomps_left > 0 ? c->stomp_wave_interval : recover_time;
}

void BogCrawlerStomp::physics_update(double delta) {
    BogCrawler* c = crawler();
    if (!c) return;
    if (_raising) {
        // The timer counts down, so t climbs from 0 to 1: with a raise_height of 8 and half the
        // time left, the hull is 4 px above ground_y.
        const double t = 1.0 - std::clamp(timer / std::max(c->telegraph_time(), 0.01), 0.0, 1.0);
        c->set_global_position(
            {c->global_position().x,
             c->ground_y - static_cast<float>(math::round_half_away(raise_height * t))});
        if (tick(delta)) _stomp();
        return;
    }
    if (!tick(delta)) return;
    if (_stomps_left > 0) {
        _begin_raise();
    } else {
        machine()->transition_to("Idle");
    }
}

}  // namespace tarvik
