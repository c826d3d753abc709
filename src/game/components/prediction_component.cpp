/*
 * Keeps a history of predicted steps and settles it against the server's states. Each physics step
 * appends an entry; reconcile() then either trims the acknowledged ones or rebuilds the later ones
 * by replay. A correction moves the body at once, while _offset holds the visual back and _process
 * shrinks it, running only as long as there is an offset. The target and visual are set before the
 * component joins the tree, because _ready reads the visual's rest position.
 */
#include "game/components/prediction_component.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/physics/kinematic_body.h"
#include "engine/platform/platform.h"
#include "engine/render/transformable.h"
#include "game/core/net_tick.h"
#include "game/core/player_input.h"

namespace tarvik {

PredictionComponent::PredictionComponent() {
    set_name(NODE_NAME);
    set_physics_process_priority(STEP_PRIORITY);
    set_physics_process(true);
}

void PredictionComponent::bind(ClassBuilder<PredictionComponent>& b) {
    b.property("tolerance", &PredictionComponent::tolerance)
        .property("smoothing_time", &PredictionComponent::smoothing_time)
        .property("snap_distance", &PredictionComponent::snap_distance)
        .property("history_size", &PredictionComponent::history_size);
}

PredictionComponent* PredictionComponent::attach(Transformable& target, Transformable* visual) {
    if (dynamic_cast<PredictedBody*>(&target) == nullptr) {
        Log::warning("PredictionComponent: %s cannot be predicted", target.name().c_str());
        return nullptr;
    }
    auto made = std::make_unique<PredictionComponent>();
    made->_target = &target;
    made->_visual = visual;
    return target.add_child(std::move(made));
}

void PredictionComponent::restore_floor_contact(KinematicBody& body, bool on_floor) {
    body.restore_floor_contact(on_floor);
}

PredictedBody* PredictionComponent::_body() const {
    return dynamic_cast<PredictedBody*>(_target.get());
}

void PredictionComponent::_ready() {
    if (Transformable* visual = _visual.get()) _rest = visual->position();
    set_process(false);
}

void PredictionComponent::_physics_process(double /*delta*/) {
    if (PredictedBody* body = _body()) record(NetTick::of(this), body->net_input_frame());
}

void PredictionComponent::record(int64_t tick, uint32_t frame) {
    PredictedBody* body = _body();
    if (body == nullptr) return;
    _history.push_back({tick, frame, body->capture_net_state()});
    while (static_cast<int>(_history.size()) > std::max(history_size, 1)) _history.pop_front();
}

int PredictionComponent::_index_of(int64_t tick) const {
    if (_history.empty()) return -1;
    // With a first entry of tick 100, tick 103 is looked for at index 3. If ticks were skipped,
    // the entry there carries another tick and the answer is -1 instead of a wrong state.
    const int64_t i = tick - _history.front().tick;
    if (i < 0 || i >= static_cast<int64_t>(_history.size())) return -1;
    return _history[static_cast<size_t>(i)].tick == tick ? static_cast<int>(i) : -1;
}

bool PredictionComponent::reconcile(int64_t ack_tick, const Dictionary& authoritative) {
    PredictedBody* body = _body();
    Transformable* target = _target.get();
    // Ticks must rise: a repeated or late acknowledgement would pull the body back to an older
    // state.
    if (body == nullptr || target == nullptr || ack_tick <= _last_ack_tick) return false;
    _last_ack_tick = ack_tick;
    const int index = _index_of(ack_tick);
    const bool was_synced = _synced;
    _synced = true;

    if (index >= 0 && body->net_state_matches(_history[static_cast<size_t>(index)].state,
                                              authoritative, tolerance)) {
        // Drops the acknowledged entry too: with ticks 100 to 105 and an ack of 102, 103 to 105
        // remain.
        _history.erase(_history.begin(), _history.begin() + index + 1);
        body->net_acknowledged({_history.begin(), _history.end()});
        return false;
    }

    // Taken before the server's state is applied, to measure the jump left after the replay.
    const Vector2 before = target->global_position();
    const Dictionary no_state;
    // Refers into _history, so it is valid only until _history is replaced below.
    const Dictionary& predicted =
        index >= 0 ? _history[static_cast<size_t>(index)].state : no_state;
    last_overridden = !was_synced || PredictedBody::inputs_guessed(authoritative) ||
                      (index >= 0 && body->net_state_overridden(predicted, authoritative));
    if (Platform::has_env(DEBUG_ENV)) _print_mismatch(ack_tick, predicted, authoritative);

    body->apply_net_state(authoritative);

    // What the server has not acknowledged yet is simulated again from its state. The replay
    // input's previous frame is the acknowledged step's, so a button held across the ack is
    // not pressed anew.
    std::deque<PredictionEntry> pending;
    if (index >= 0) {
        pending.assign(_history.begin() + index + 1, _history.end());
    } else {
        // Without an entry for the acknowledged tick, the later ones are picked by number; the
        // server's state already covers the rest.
        for (const PredictionEntry& entry : _history) {
            if (entry.tick > ack_tick) pending.push_back(entry);
        }
    }
    if (!pending.empty()) {
        const uint32_t acked_frame = index >= 0 ? _history[static_cast<size_t>(index)].frame : 0;
        std::shared_ptr<PlayerInput> input = PlayerInput::from_frame(acked_frame);
        for (PredictionEntry& entry : pending) {
            input->advance(entry.frame);
            body->replay_step(*input, STEP);
            // Replaces the old prediction, so the next acknowledgement is compared with the
            // corrected path.
            entry.state = body->capture_net_state();
        }
    }
    _history = std::move(pending);

    const Vector2 error = before - target->global_position();
    last_error = error.length();
    // Adding the error keeps the visual where it was: if the body jumps from x 110 to 100 with an
    // offset of 3, the new offset is 13 and the visual stays at 113.
    _offset = (_offset + error).length() <= snap_distance ? _offset + error : Vector2{};
    set_process(_offset != Vector2{});
    _place_visual();
    return true;
}

void PredictionComponent::_process(double delta) {
    // Exponential decay makes the fade independent of frame rate. With a smoothing time of 0.1, a
    // frame of 1/60 s keeps e^-0.5, about 0.61 of the offset.
    const double keep = std::exp(-delta * 3.0 / std::max(smoothing_time, 0.001));
    _offset = _offset * static_cast<float>(keep);
    // The decay never reaches zero by itself, so anything shorter than 0.05 px (0.0025 squared) is
    // cleared.
    if (_offset.length_squared() < 0.0025f) {
        _offset = {};
        set_process(false);
    }
    // Also runs after clearing, which puts the visual exactly at rest before processing stops.
    _place_visual();
}

void PredictionComponent::_place_visual() {
    if (Transformable* visual = _visual.get()) visual->set_position(_rest + _offset);
}

void PredictionComponent::_print_mismatch(int64_t ack_tick, const Dictionary& predicted,
                                          const Dictionary& authoritative) const {
    std::string differences;
    // Walks the server's keys only and compares exactly, so it can list differences within the
    // tolerance. Each reads predicted / server.
    for (const auto& [key, value] : authoritative) {
        const Variant mine = predicted.get(key);
        if (mine == value) continue;
        if (!differences.empty()) differences += ", ";
        differences += key.to_string() + ": " + (mine.is_nil() ? "null" : mine.to_string()) +
                       " / " + value.to_string();
    }
    const Transformable* target = _target.get();
    Log::info("prediction mismatch %s tick=%lld %s", target ? target->name().c_str() : "?",
              static_cast<long long>(ack_tick), differences.c_str());
}

}  // namespace tarvik
