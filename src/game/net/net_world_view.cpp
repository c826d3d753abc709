/*
 * Buffers the track states of each entity from incoming snapshots and draws them at a server time
 * slightly in the past, so that there are usually two samples to blend between. For a snapshot,
 * accept() has to run first: it moves the pair of ticks that read_entities() uses to bridge gaps,
 * and the clock estimate that rendering depends on. For a drawn frame, render_time() gives the
 * tick that pose_frame() and pose_entities() take as `at`. Both look for the samples around it and
 * hand the result to the camera frame or the drawables.
 */
#include "game/net/net_world_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/drawable.h"
#include "engine/scene/node.h"
#include "game/components/prediction_component.h"
#include "game/core/camera_frame.h"
#include "game/net/net_registry.h"
#include "game/wire/net_protocol.h"
#include "game/wire/net_snapshot.h"

namespace tarvik {

namespace {

using States = NetWorldView::States;

constexpr double SNAPSHOT_INTERVAL =
    static_cast<double>(NetProtocol::SNAPSHOT_EVERY) / NetProtocol::TICK_RATE;

// A track missing on either side is held at `from`, and the result is as long as the shorter list.
// The weight is passed on unclamped, since pose_entities() uses values above 1 to extrapolate.
States blend(const States& from, const States& to, float weight) {
    States out;
    const size_t n = std::min(from.size(), to.size());
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        if (!from[i] || !to[i]) {
            out.push_back(from[i]);
            continue;
        }
        out.emplace_back(NetCodec::lerp_track(*from[i], *to[i], weight));
    }
    return out;
}

// From tick 100 to 103, 101.5 gives 0.5 and 104.5 gives 1.5. The lower bound of 1 avoids a
// division by zero when both ends are the same sample.
float weight_of(double at, int64_t from, int64_t to) {
    return static_cast<float>((at - static_cast<double>(from)) /
                              static_cast<double>(std::max<int64_t>(to - from, 1)));
}

}  // namespace

bool NetWorldView::is_predicted(const Node* node) {
    if (node == nullptr) return false;
    const auto* component =
        dynamic_cast<const PredictionComponent*>(node->get_node(PredictionComponent::NODE_NAME));
    return component != nullptr;
}

// The pointer leads into the map and dangles once forget() or reset() erases the entry.
const std::deque<NetWorldView::Sample>* NetWorldView::samples_of(int64_t id) const {
    auto it = _samples.find(id);
    return it == _samples.end() ? nullptr : &it->second;
}

// With now = 10, an offset of 5, a delay of 0.1 and 60 ticks a second, this is 14.9 × 60 = tick
// 894.
double NetWorldView::render_tick(double now) const {
    return (now + _clock_offset - interp_delay) * NetProtocol::TICK_RATE;
}

// The ticks return to -1 so that accept() takes any tick from 0 on, even if the former level had
// reached a higher one.
void NetWorldView::reset() {
    _states.clear();
    _samples.clear();
    _frame_samples.clear();
    _newest_tick = -1;
    _previous_tick = -1;
    _clock_ready = false;
    _starving = false;
}

// --- reading a snapshot ----------------------------------------------------------------------

bool NetWorldView::accept(int64_t tick, double now) {
    // Late or repeated: what it says is older than what is shown already.
    if (tick <= _newest_tick) return false;
    ++snapshots_received;
    // Must be saved before the next line overwrites it: _push_sample() needs the tick of the
    // snapshot before this one.
    _previous_tick = _newest_tick;
    _newest_tick = tick;
    _update_clock(tick, now);
    return true;
}

void NetWorldView::clear_names() {
    _names.clear();
}

// The next record of this id starts from empty states, so it yields no sample until each of its
// tracks has come in again.
void NetWorldView::forget(int64_t id) {
    _states.erase(id);
    _samples.erase(id);
}

// The offset is server time minus client time: tick 600 at 60 a second, arriving at 4.0 s, gives
// 6.0. An arrival 50 ms late gives 5.95 and pulls the estimate down by only 0.001; one 50 ms early
// raises it by 0.005.
void NetWorldView::_update_clock(int64_t tick, double at) {
    const double offset = static_cast<double>(tick) / NetProtocol::TICK_RATE - at;
    if (!_clock_ready || std::abs(offset - _clock_offset) > CLOCK_RESET) {
        _clock_offset = offset;
        _clock_ready = true;
    } else {
        // A snapshot delayed in transit gives a smaller offset: follow the fastest arrivals.
        const double rate = offset > _clock_offset ? 0.10 : 0.02;
        _clock_offset += rate * (offset - _clock_offset);
    }
    // The first arrival has no predecessor to measure a gap from. After that, jitter is a running
    // average of how far the gaps stray from the snapshot interval.
    if (_last_arrival > 0.0) {
        _jitter += 0.10 * (std::abs(at - _last_arrival - SNAPSHOT_INTERVAL) - _jitter);
    }
    _last_arrival = at;
    // With an interval of 0.05 s and a jitter of 0.01 s the target is 0.075 + 0.03 = 0.105 s,
    // before the clamp. The delay covers a twentieth of the way per snapshot, as a sudden change
    // would make the shown motion jump.
    const double target = std::clamp(SNAPSHOT_INTERVAL * 1.5 + 3.0 * _jitter,
                                     NetProtocol::INTERP_MIN, NetProtocol::INTERP_MAX);
    interp_delay += 0.05 * (target - interp_delay);
}

void NetWorldView::read_frame(const NetSnapshot& snapshot, CameraFrame* frame) {
    if (!snapshot.has_frame) return;
    FrameSample sample;
    sample.tick = snapshot.tick;
    sample.position = snapshot.frame_position;
    // No lock travels as a huge value and is kept as infinity, which the frame reads as none.
    sample.right_lock = snapshot.right_lock < NetSnapshot::NO_LOCK
                            ? static_cast<double>(snapshot.right_lock)
                            : std::numeric_limits<double>::infinity();
    _frame_samples.push_back(sample);
    while (_frame_samples.size() > MAX_FRAME_SAMPLES) _frame_samples.pop_front();
    if (frame != nullptr) {
        frame->apply_latest_state(CameraFrame::NetState{sample.position, sample.right_lock});
    }
}

void NetWorldView::read_entities(const NetSnapshot& snapshot, const NetRegistry& registry,
                                 int64_t own) {
    // Order matters: tracks refer to names by their position in this table.
    _names.insert(_names.end(), snapshot.names.begin(), snapshot.names.end());
    for (const NetSnapshot::Entity& record : snapshot.entities) {
        const int64_t id = record.id;
        // Copied before the merge because _push_sample() compares the track counts before and
        // after.
        const States old_states = _states[id];
        States states = old_states;
        states.resize(record.track_count);
        size_t next = 0;
        for (size_t i = 0; i < states.size() && next < record.tracks.size(); ++i) {
            // Only tracks whose mask bit is set are in the record, packed together. With three
            // tracks and mask 101 in binary, its first goes to track 0 and its second to track 2,
            // while track 1 keeps its former state.
            if ((record.mask >> i) & 1u) states[i] = record.tracks[next++];
        }
        // Stored before the registry check, so that an id not registered yet has a base for later
        // partial records.
        _states[id] = states;
        // The own player's records are kept but never posed: its prediction shows it.
        if (id == own || !registry.has(static_cast<int>(id))) continue;
        _push_sample(id, snapshot.tick, old_states, states);
    }
}

void NetWorldView::_push_sample(int64_t id, int64_t tick, const States& old_states,
                                const States& states) {
    for (const std::optional<NetCodec::TrackState>& state : states) {
        if (!state) return;  // waits until every track has been received once
    }
    std::deque<Sample>& list = _samples[id];
    // Left out of the snapshots in between, the entity did not change: its move is blended
    // over the last snapshot interval only.
    if (!list.empty() && _previous_tick >= 0 && list.back().tick < _previous_tick &&
        old_states.size() == states.size()) {
        // If the last sample is of tick 100, the previous snapshot of 109 and this one of 112, the
        // old state is repeated at 109. Otherwise the move would be spread over ticks 100 to 112.
        list.push_back(Sample{_previous_tick, list.back().tracks});
    }
    list.push_back(Sample{tick, states});
    max_entities = std::max<int64_t>(max_entities, static_cast<int64_t>(_samples.size()));
    while (list.size() > MAX_SAMPLES) list.pop_front();
}

// --- the render ------------------------------------------------------------------------------

std::optional<double> NetWorldView::render_time(double now) {
    if (!_clock_ready) return std::nullopt;
    double at = render_tick(now);
    const int64_t newest = _newest_tick;
    const double limit =
        static_cast<double>(newest) + NetProtocol::EXTRAPOLATE_MAX * NetProtocol::TICK_RATE;
    const bool starving = at > static_cast<double>(newest + NetProtocol::SNAPSHOT_EVERY);
    // Counted only on the change into starvation, so a long gap counts once however many frames it
    // lasts.
    if (starving && !_starving) ++starvations;
    _starving = starving;
    return std::min(at, limit);
}

void NetWorldView::pose_frame(double at, CameraFrame* frame) const {
    if (_frame_samples.empty() || frame == nullptr) return;
    // The outermost samples are the fallback when no pair encloses `at`: the weight then falls
    // below 0 or above 1, and the clamp picks the oldest or the newest position.
    const FrameSample* from = &_frame_samples.front();
    const FrameSample* to = &_frame_samples.back();
    for (size_t i = 0; i + 1 < _frame_samples.size(); ++i) {
        const FrameSample& a = _frame_samples[i];
        const FrameSample& b = _frame_samples[i + 1];
        if (static_cast<double>(a.tick) <= at && at <= static_cast<double>(b.tick)) {
            from = &a;
            to = &b;
            break;
        }
    }
    // Never extrapolated: before the oldest it shows the oldest, after the newest the newest.
    const float weight = std::clamp(weight_of(at, from->tick, to->tick), 0.0f, 1.0f);
    const Vector2 position = from->position + (to->position - from->position) * weight;
    // The lock is taken whole from the later sample, because blending two infinities would give
    // NaN.
    frame->apply_net_state(CameraFrame::NetState{position, to->right_lock});
}

// Samples that the render time has passed are dropped at the end of each turn, but two always stay
// if there were two, since extrapolation needs a pair to take its direction from.
void NetWorldView::pose_entities(double at, const NetRegistry& registry) {
    for (auto& [id, list] : _samples) {
        const NetRegistry::Entry* entry = registry.entry(static_cast<int>(id));
        if (entry == nullptr || !entry->node || is_predicted(entry->node.get()) || list.empty())
            continue;
        const bool smooth = entry->interpolate;
        States states;
        const Sample& first = list.front();
        const Sample& last = list.back();
        // Holding a lone sample here also guarantees the branches below at least two.
        if (list.size() == 1 || at <= static_cast<double>(first.tick)) {
            states = first.tracks;
        } else if (at > static_cast<double>(last.tick)) {
            // Past the newest sample only an entity of the newest snapshot moves on.
            if (!smooth || last.tick != _newest_tick) {
                // An entity absent from the newest snapshot has stopped changing, so it is held
                // rather than carried on.
                states = last.tracks;
            } else {
                // Samples at 597 and 600 drawn at 603 give a weight of 2, continuing the last move
                // at the same pace. How far this goes is bounded by the limit in render_time().
                const Sample& before = list[list.size() - 2];
                states = blend(before.tracks, last.tracks, weight_of(at, before.tick, last.tick));
            }
        } else {
            for (size_t i = 0; i + 1 < list.size(); ++i) {
                const Sample& from = list[i];
                const Sample& to = list[i + 1];
                if (static_cast<double>(from.tick) <= at && at <= static_cast<double>(to.tick)) {
                    // Without interpolation the earlier state is held until `at` has passed the
                    // later sample's tick.
                    states = smooth
                                 ? blend(from.tracks, to.tracks, weight_of(at, from.tick, to.tick))
                                 : from.tracks;
                    break;
                }
            }
        }
        // The sample and the registry entry may differ in track count; only tracks present in both
        // are posed.
        const size_t n = std::min(states.size(), entry->tracks.size());
        for (size_t i = 0; i < n; ++i) {
            Drawable* item = entry->tracks[i].get();
            if (item != nullptr && states[i])
                NetCodec::apply_track(*item, *states[i], i == 0, _names);
        }
        while (list.size() > 2 && static_cast<double>(list[1].tick) <= at) list.pop_front();
    }
}

}  // namespace tarvik
