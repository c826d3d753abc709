/*
 * Adds the chain, the exhaust and the loss of the core armour to the shared boss step. The base
 * step runs first, then the chain is drawn between crane tip and ball, then the next puff is
 * timed. Nodes are looked up by path at each use, and a missing one skips only its own effect.
 */
#include "game/bosses/scrap_crawler.h"

#include <algorithm>

#include "engine/render/line.h"
#include "game/components/hurtbox_component.h"
#include "game/services/events.h"
#include "game/services/services.h"

namespace tarvik {

ScrapCrawler::ScrapCrawler() {
    set_physics_process_priority(STEP_PRIORITY);
}

void ScrapCrawler::bind(ClassBuilder<ScrapCrawler>& b) {
    b.property("exhaust_interval", &ScrapCrawler::exhaust_interval);
}

// Losing the parts can raise the phase but never lower it: with none alive a base of 1 becomes 2,
// while 3 stays 3.
int ScrapCrawler::compute_phase() const {
    const int base = MachineBoss::compute_phase();
    return alive_part_count() == 0 ? std::max(base, 2) : base;
}

void ScrapCrawler::_physics_process(double delta) {
    MachineBoss::_physics_process(delta);
    _draw_chain();
    _puff_exhaust(delta);
}

void ScrapCrawler::_draw_chain() const {
    auto* chain = get_node_as<Line>("Chain");
    const auto* ball = get_node_as<Transformable>("WreckingBall");
    const auto* tip = get_node_as<Transformable>("Visual/CraneTip");
    if (chain == nullptr || ball == nullptr || tip == nullptr) return;
    // World points: the chain line is drawn at the top level.
    chain->set_top_level(true);
    chain->set_position({0.0f, 0.0f});
    chain->points = {tip->global_position(), ball->global_position()};
}

void ScrapCrawler::_puff_exhaust(double delta) {
    if (!is_active || is_dead) return;
    const auto* exhaust = get_node_as<Transformable>("Visual/Exhaust");
    if (exhaust == nullptr) return;
    if (_exhaust.running() && !_exhaust.advance(delta)) return;
    // By default a puff comes every 0.35 s in phase 1 and every 0.175 s in phase 2; the max keeps
    // a phase of 0 from dividing by zero.
    _exhaust.start(exhaust_interval / std::max(phase, 1));
    smoke(exhaust->global_position() +
              Vector2(rng.randf_range(-EXHAUST_SPREAD, EXHAUST_SPREAD), 0.0f),
          EXHAUST_RADIUS);
}

void ScrapCrawler::_on_phase_started(int new_phase) {
    if (new_phase < 3) return;
    auto* armor = get_node_as<Drawable>("Visual/CoreArmor");
    // Hidden armour marks the shedding as done, so a later phase start brings no second blast or
    // announcement.
    if (armor == nullptr || !armor->is_visible()) return;
    armor->set_visible(false);
    const HurtboxComponent* core = hurtbox();
    blast(core ? core->global_position() : global_position(), ARMOR_BLAST_RADIUS, false);
    if (Events* events = Services::of(this).events()) events->announce.emit(CORE_EXPOSED_KEY);
}

}  // namespace tarvik
