// GameFeel: freezes the game for a moment on a big hit (hit-stop) by lowering the global time
// scale, and answers the one factor every effect multiplies by: 1 normally, less when the
// player asked for reduced effects. The hit-stop's end is measured on the real-time clock, so
// it ends on time however slow the game runs meanwhile.
#pragma once

#include <cstdint>

#include "game/services/service.h"

namespace tarvik {

class GameFeel : public Service {
    TARVIK_CLASS(GameFeel, Service)

public:
    static constexpr const char* REDUCE_EFFECTS_OPTION = "reduce_effects";

    GameFeel();
    static void bind(ClassBuilder<GameFeel>& b);

    /// Listens for hit-stop requests.
    void start(const CommandLine& args) override;

    /// Global time scale while a hit-stop lasts.
    double hit_stop_time_scale = 0.05;
    /// The effects factor while "reduce_effects" is on.
    double reduced_effects_scale = 0.35;

    /// reduced_effects_scale when the option "reduce_effects" is on (read at every call), else 1.
    double effects_scale() const;
    /// The effects_scale of the GameFeel in the world `context` runs in, or 1 without one
    /// (effects in tests and tools).
    static double current_effects_scale(const Node* context);

    /// What a hit_stop of Events does: ignored online; else slows time until the later of the
    /// running end and now plus the scaled duration.
    void hit_stop(double duration);
    bool is_hit_stopped() const { return _hit_stop_running; }
    /// Real-time clock reading (ms) at which the running hit-stop ends; 0 when none runs.
    int64_t hit_stop_end_msec() const { return _hit_stop_end_msec; }

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;

private:
    int64_t _now_msec() const;

    int64_t _hit_stop_end_msec = 0;
    // Kept apart from the end time: a clock that reads 0 must not make a hit-stop endless.
    bool _hit_stop_running = false;
};

}  // namespace tarvik
