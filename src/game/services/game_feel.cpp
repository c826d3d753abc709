#include "game/services/game_feel.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_graph.h"
#include "game/core/role.h"
#include "game/services/events.h"
#include "game/services/save_manager.h"
#include "game/services/services.h"

namespace tarvik {

GameFeel::GameFeel() {
    // The end of a hit-stop is checked every frame, the paused game included.
    set_process_mode(ProcessMode::ALWAYS);
    set_process(true);
}

void GameFeel::bind(ClassBuilder<GameFeel>& b) {
    b.property("hit_stop_time_scale", &GameFeel::hit_stop_time_scale)
        .property("reduced_effects_scale", &GameFeel::reduced_effects_scale);
}

void GameFeel::_enter_tree() {
    Services::of(*graph()).attach(this);
}

void GameFeel::_exit_tree() {
    Services::of(*graph()).detach(this);
}

void GameFeel::start(const CommandLine& /*args*/) {
    if (Events* events = Services::of(this).events()) {
        events->hit_stop.connect([this](float duration) { hit_stop(duration); }, this);
    }
}

double GameFeel::effects_scale() const {
    const SaveManager* save = Services::of(this).save_manager();
    if (save != nullptr && save->get_option(REDUCE_EFFECTS_OPTION).to_bool()) {
        return reduced_effects_scale;
    }
    return 1.0;
}

double GameFeel::current_effects_scale(const Node* context) {
    const GameFeel* feel = Services::of(context).game_feel();
    return feel != nullptr ? feel->effects_scale() : 1.0;
}

void GameFeel::hit_stop(double duration) {
    if (Role::of(this).is_online()) return;  // online play has no hit-stop on any peer
    const double real_duration = duration * effects_scale();
    if (!(real_duration > 0.0) || !is_inside_tree()) return;
    graph()->set_time_scale(hit_stop_time_scale);
    // Whole milliseconds, the fraction dropped; overlapping requests do not add up. Durations
    // arrive as float, so the product is read at float precision: 0.7 s is 700 ms, not 699.
    const float milliseconds = static_cast<float>(real_duration * 1000.0);
    const int64_t end = _now_msec() + static_cast<int64_t>(std::floor(milliseconds));
    _hit_stop_end_msec = _hit_stop_running ? std::max(_hit_stop_end_msec, end) : end;
    _hit_stop_running = true;
}

void GameFeel::_process(double /*delta*/) {
    if (!_hit_stop_running || _now_msec() < _hit_stop_end_msec) return;
    _hit_stop_running = false;
    _hit_stop_end_msec = 0;
    // Back to normal speed, not to whatever ran before: a hit-stop never leaves the game slow.
    graph()->set_time_scale(1.0);
}

int64_t GameFeel::_now_msec() const {
    return static_cast<int64_t>(graph()->ticks_msec());
}

}  // namespace tarvik
