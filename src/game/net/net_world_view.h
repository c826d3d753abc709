// NetWorldView: what an online client shows of the room server's world between snapshots. It
// keeps every entity's newest track states and a short list of samples of it, and the camera
// frame's samples; estimates the server's clock from the snapshots' arrivals and adapts the
// interpolation delay to their jitter; and on each frame poses the entities and the frame at a
// render time a little behind the server: interpolated, held, or extrapolated a little way.
//
// Two clocks meet here: snapshot ticks and the render time are server ticks; "now" is the
// client's monotonic clock in seconds, given by the caller.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "game/wire/net_codec.h"

namespace tarvik {

class CameraFrame;
class NetRegistry;
class NetSnapshot;
class Node;

class NetWorldView {
public:
    static constexpr size_t MAX_SAMPLES = 8;
    static constexpr size_t MAX_FRAME_SAMPLES = 8;
    /// A clock offset further than this (seconds) from the estimate resets it.
    static constexpr double CLOCK_RESET = 0.25;

    using States = std::vector<std::optional<NetCodec::TrackState>>;

    /// One entity's track states at one server tick; a track not received yet is empty.
    struct Sample {
        int64_t tick = 0;
        States tracks;
    };

    /// True when the node carries a live prediction component (the own soldier, the tank it
    /// drives): such a body is posed by its prediction, never by samples.
    static bool is_predicted(const Node* node);

    /// A new level: empties the buffers and waits for the level's first snapshot to set the
    /// clock. The jitter, the delay, the last arrival, the name table and the counters stay.
    void reset();
    /// Takes the tick of a snapshot arriving at `now`: false, changing nothing, when it is not
    /// newer than the newest one; otherwise counts it and updates the clock and the delay.
    bool accept(int64_t tick, double now);
    /// Keeps the snapshot's camera-frame sample, if it has one, and hands it to `frame` (may be
    /// null) as the server's newest centre.
    void read_frame(const NetSnapshot& snapshot, CameraFrame* frame);
    /// Appends the snapshot's new names to the name table and decodes its entity records; ids
    /// that `registry` holds, other than `own_id` (the own soldier, shown by its prediction),
    /// get a sample.
    void read_entities(const NetSnapshot& snapshot, const NetRegistry& registry, int64_t own_id);
    /// Drops one id's track states and samples.
    void forget(int64_t id);
    /// The name table starts again empty (a new login).
    void clear_names();

    /// The render time at `now`, a fractional server tick.
    double render_tick(double now) const;
    /// The render time at `now`, held to EXTRAPOLATE_MAX past the newest snapshot; counts a
    /// starvation as one begins. Nothing before the clock is ready.
    std::optional<double> render_time(double now);
    /// Poses `frame` (may be null) between its samples at render tick `at`, never past them.
    void pose_frame(double at, CameraFrame* frame) const;
    /// Poses every sampled entity that `registry` still holds and no prediction moves.
    void pose_entities(double at, const NetRegistry& registry);

    /// The samples of an entity; null for none.
    const std::deque<Sample>* samples_of(int64_t id) const;
    /// Seconds.
    double jitter() const { return _jitter; }
    size_t name_count() const { return _names.size(); }

    /// Seconds the render time stays behind the server's clock.
    double interp_delay = 0.1;
    int64_t snapshots_received = 0;
    /// Times the render time began to run more than a snapshot interval past the newest.
    int64_t starvations = 0;
    /// The most entities that had samples at one time.
    int64_t max_entities = 0;

private:
    struct FrameSample {
        int64_t tick = 0;
        Vector2 position;
        /// Infinity for none.
        double right_lock = 0.0;
    };

    void _update_clock(int64_t tick, double at);
    void _push_sample(int64_t id, int64_t tick, const States& old_states, const States& states);

    std::map<int64_t, States> _states;
    std::map<int64_t, std::deque<Sample>> _samples;
    std::deque<FrameSample> _frame_samples;
    std::vector<std::string> _names;
    int64_t _newest_tick = -1;
    int64_t _previous_tick = -1;
    bool _clock_ready = false;
    double _clock_offset = 0.0;
    double _last_arrival = 0.0;
    double _jitter = 0.0;
    bool _starving = false;
};

}  // namespace tarvik
