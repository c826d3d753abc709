// PredictionComponent: the history it keeps, how an acknowledgement is matched, corrected and
// replayed, how corrections are sorted, and how the display offset hides and smooths them. The
// body is a small walker that moves 2 px per step along its stick and counts jump presses.
#include "game/components/prediction_component.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/transformable.h"
#include "engine/scene/scene_graph.h"
#include "game/core/player_input.h"

namespace tarvik {
namespace {

// Full deflection to the right: move_axis() has to give 1 for this value, as the tests expect x 8
// after four steps of 2 px.
constexpr uint32_t RIGHT = 127u << PlayerInput::AXIS_X_SHIFT;
constexpr uint32_t JUMP = PlayerInput::JUMP;

// Live steps and replayed steps both go through advance(), so the same start and the same inputs
// end in the same place. The remaining members record what the component calls, or hold the answer
// a test wants it to get.
struct Walker : Transformable, PredictedBody {
    uint32_t frame = 0;
    int presses = 0;
    bool override_answer = false;
    int applies = 0;
    std::vector<int64_t> acknowledged;

    // jump_just() depends on the frame before, so the input must already have been advanced to
    // this step's frame. A jump held over several steps counts once.
    void advance(PlayerInput& input) {
        set_global_position(global_position() + Vector2{input.move_axis() * 2.0f, 0.0f});
        if (input.jump_just()) ++presses;
    }
    uint32_t net_input_frame() const override { return frame; }
    Dictionary capture_net_state() const override {
        return Dictionary{{"position", global_position()}, {"presses", int64_t{presses}}};
    }
    // Only the position is compared, with an inclusive bound. A differing press count alone is
    // therefore no mismatch, though the count is still restored with the state.
    bool net_state_matches(const Dictionary& predicted, const Dictionary& authoritative,
                           double tolerance) override {
        return predicted.get("position")
                   .to_vector2()
                   .distance_to(authoritative.get("position").to_vector2()) <= tolerance;
    }
    // Overwrites instead of adding, so a replay counts on from the server's presses. A state
    // without that key resets them to 0.
    void apply_net_state(const Dictionary& state) override {
        ++applies;
        set_global_position(state.get("position").to_vector2());
        presses = static_cast<int>(state.get("presses", int64_t{0}).to_int());
    }
    // The step length is ignored because advance() moves by a fixed distance per step, which keeps
    // the expected replay positions exact.
    void replay_step(PlayerInput& input, double /*delta*/) override { advance(input); }
    // Keeps the ticks of the latest call only.
    void net_acknowledged(const std::vector<PredictionEntry>& pending) override {
        acknowledged.clear();
        for (const PredictionEntry& entry : pending) acknowledged.push_back(entry.tick);
    }
    bool net_state_overridden(const Dictionary&, const Dictionary&) override {
        return override_answer;
    }
};

struct Rig {
    Rig() {
        walker = graph.root()->add_child(std::make_unique<Walker>());
        visual = walker->add_new_child<Transformable>();
        // A resting place other than zero shows that the display offset is added to it: after a
        // correction along x, y must still be -8.
        visual->set_position({0.0f, -8.0f});
        prediction = PredictionComponent::attach(*walker, visual);
        graph.step_frame(0.0);
        live = PlayerInput::from_frame();
    }

    /// One live step with `frame` held, recorded as `tick`.
    void live_step(int64_t tick, uint32_t frame) {
        // The order matters: the input moves to the new frame, the body acts on it, and only then
        // is the tick recorded. An entry thus holds the state after its own input, such as x 8 for
        // tick 4 with the stick held right.
        live->advance(frame);
        walker->frame = frame;
        walker->advance(*live);
        prediction->record(tick, frame);
    }
    std::vector<int64_t> ticks() const {
        std::vector<int64_t> out;
        for (const PredictionEntry& entry : prediction->history()) out.push_back(entry.tick);
        return out;
    }
    static Dictionary at(float x, int presses = 0) {
        return Dictionary{{"position", Vector2{x, 0.0f}}, {"presses", int64_t{presses}}};
    }

    SceneGraph graph;
    Walker* walker = nullptr;
    Transformable* visual = nullptr;
    PredictionComponent* prediction = nullptr;
    std::shared_ptr<PlayerInput> live;
};

TEST(PredictionComponent, AttachesAsTheBodysChildAndRefusesABodyItCannotPredict) {
    Rig rig;
    EXPECT_EQ(rig.prediction->name(), "Prediction");
    EXPECT_EQ(rig.prediction->parent(), rig.walker);
    EXPECT_EQ(rig.prediction->physics_process_priority(), PredictionComponent::STEP_PRIORITY);

    // A Transformable that does not implement PredictedBody gives attach() nothing to capture or
    // replay, so it answers null.
    Transformable plain;
    EXPECT_EQ(PredictionComponent::attach(plain, nullptr), nullptr);
}

TEST(PredictionComponent, HistoryIsBoundedAndMatchingAcksDropWhatTheyAcknowledge) {
    Rig rig;
    rig.prediction->history_size = 4;
    // Six entries into a history of four: the oldest two, ticks 1 and 2, fall out.
    for (int64_t tick = 1; tick <= 6; ++tick) rig.live_step(tick, RIGHT);
    EXPECT_EQ(rig.ticks(), (std::vector<int64_t>{3, 4, 5, 6}));

    // Tick 4 left the walker at x 8: a match removes ticks 3 and 4 and corrects nothing.
    EXPECT_FALSE(rig.prediction->reconcile(4, Rig::at(8.2f)));
    EXPECT_EQ(rig.ticks(), (std::vector<int64_t>{5, 6}));
    EXPECT_EQ(rig.walker->acknowledged, (std::vector<int64_t>{5, 6}));
    // A match leaves the body alone: the server's 8.2 is not copied over the predicted 8.
    EXPECT_EQ(rig.walker->applies, 0);

    // The next ack is found relative to the new first entry.
    EXPECT_FALSE(rig.prediction->reconcile(6, Rig::at(12.0f)));
    EXPECT_TRUE(rig.ticks().empty());
}

TEST(PredictionComponent, AStaleOrRepeatedAckChangesNothing) {
    Rig rig;
    for (int64_t tick = 1; tick <= 3; ++tick) rig.live_step(tick, RIGHT);
    // Agrees with the prediction for tick 2. The two acks after it carry x 90, which would force a
    // correction if their ticks were not already settled.
    EXPECT_FALSE(rig.prediction->reconcile(2, Rig::at(4.0f)));
    EXPECT_FALSE(rig.prediction->reconcile(2, Rig::at(90.0f)));
    EXPECT_FALSE(rig.prediction->reconcile(1, Rig::at(90.0f)));
    EXPECT_EQ(rig.walker->applies, 0);
    EXPECT_EQ(rig.prediction->last_ack_tick(), 2);
}

TEST(PredictionComponent, AMismatchTakesTheServerStateAndReplaysWhatIsPending) {
    Rig rig;
    for (int64_t tick = 1; tick <= 5; ++tick) rig.live_step(tick, RIGHT);
    ASSERT_FLOAT_EQ(rig.walker->global_position().x, 10.0f);

    // The server had the walker 3 px further at tick 3; ticks 4 and 5 are walked again.
    EXPECT_TRUE(rig.prediction->reconcile(3, Rig::at(9.0f)));
    EXPECT_FLOAT_EQ(rig.walker->global_position().x, 13.0f);
    EXPECT_EQ(rig.ticks(), (std::vector<int64_t>{4, 5}));
    // The replay also rewrites the stored states. If tick 5 kept its old x of 10, a later ack
    // agreeing on 13 would be taken for another mismatch.
    EXPECT_FLOAT_EQ(rig.prediction->history().back().state.get("position").to_vector2().x, 13.0f);
    // The distance at the acknowledged tick: 9 from the server against the predicted 6.
    EXPECT_FLOAT_EQ(static_cast<float>(rig.prediction->last_error), 3.0f);
    // The display stays where the body was and slides over from there.
    EXPECT_FLOAT_EQ(rig.prediction->visual_offset().x, -3.0f);
    // The visual is a child of the body, so -3 under a body at 13 still draws it at 10, where it
    // stood before the correction.
    EXPECT_FLOAT_EQ(rig.visual->position().x, -3.0f);
    EXPECT_FLOAT_EQ(rig.visual->position().y, -8.0f);
}

TEST(PredictionComponent, AMismatchOnTheNewestEntryReplaysNothing) {
    Rig rig;
    for (int64_t tick = 1; tick <= 3; ++tick) rig.live_step(tick, RIGHT);
    EXPECT_TRUE(rig.prediction->reconcile(3, Rig::at(20.0f)));
    EXPECT_FLOAT_EQ(rig.walker->global_position().x, 20.0f);
    EXPECT_TRUE(rig.ticks().empty());
}

TEST(PredictionComponent, AReplayContinuesFromTheAcknowledgedFrame) {
    struct Case {
        const char* what;
        int64_t ack_tick;
        int presses_after;
    };
    // Jump is held from tick 2 on. Replaying from the acked tick 2 sees it held already; an ack
    // older than the history replays from frame 0, so the first replayed frame is a new press.
    const Case cases[] = {
        {"acked entry known", 2, 1},
        {"acked entry forgotten", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        // One entry fewer than the four steps, so tick 1 is forgotten while tick 2 is still there.
        rig.prediction->history_size = 3;
        rig.live_step(1, 0);
        for (int64_t tick = 2; tick <= 4; ++tick) rig.live_step(tick, JUMP);
        ASSERT_EQ(rig.ticks(), (std::vector<int64_t>{2, 3, 4}));
        // The walker never left x 0, so 50 is a mismatch and forces the replay. The server state
        // brings one press: replaying ticks 3 and 4 adds none, while replaying 2 to 4 from frame 0
        // adds one.
        rig.prediction->reconcile(c.ack_tick, Rig::at(50.0f, 1));
        EXPECT_EQ(rig.walker->presses, c.presses_after);
    }
}

TEST(PredictionComponent, CorrectionsAreSortedAsOverridesOrMispredictions) {
    struct Case {
        const char* what;
        bool synced_first;
        bool guessed;
        bool hook;
        bool overridden;
    };
    const Case cases[] = {
        {"the first ack", false, false, false, true},
        {"inputs guessed by the server", true, true, false, true},
        {"a server decision", true, false, true, true},
        {"a misprediction", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        for (int64_t tick = 1; tick <= 4; ++tick) rig.live_step(tick, RIGHT);
        // Matches tick 1 exactly, so the first ack is used up without a correction and the next
        // one is judged by the other rules.
        if (c.synced_first) rig.prediction->reconcile(1, Rig::at(2.0f));
        rig.walker->override_answer = c.hook;
        // Far from the predicted x 4 in every case, so a correction always happens and only its
        // sorting differs.
        Dictionary server = Rig::at(30.0f);
        if (c.guessed) server.set("inputs_guessed", true);
        EXPECT_TRUE(rig.prediction->reconcile(2, server));
        EXPECT_EQ(rig.prediction->last_overridden, c.overridden);
    }
}

TEST(PredictionComponent, TheDisplayOffsetSnapsCancelsAndFades) {
    struct Case {
        const char* what;
        std::vector<float> server_x;  ///< the server's x in successive acks of ticks 1, 2, ...
        double smoothing_between;     ///< seconds of display frames between the acks
        float offset_after;
    };
    // In the second case the body jumps to -10, giving an offset of +10, and the jump back takes
    // 10 off again. In the third the +10 first fades to about 2.23, which leaves about -7.77. The
    // exponent 1.5 is 3 x 0.05 / smoothing_time, for a smoothing time of 0.1 s.
    const Case cases[] = {
        {"a 60 px jump is shown at once", {60.0f}, 0.0, 0.0f},
        {"+10 and -10 before any smoothing cancel out", {-10.0f, 0.0f}, 0.0, 0.0f},
        {"smoothing between leaves the remainder",
         {-10.0f, 0.0f},
         0.05,
         10.0f * std::exp(-1.5f) - 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        for (int64_t tick = 1; tick <= 4; ++tick) rig.live_step(tick, 0);
        // The walker stands still, so each ack moves it by the server's x minus its own.
        int64_t tick = 1;
        // The second ack, at x 0, is a mismatch only because the first correction moved the
        // pending entries to -10 as well.
        for (size_t i = 0; i < c.server_x.size(); ++i, ++tick) {
            if (i > 0 && c.smoothing_between > 0.0) rig.graph.step_frame(c.smoothing_between);
            rig.prediction->reconcile(tick, Rig::at(c.server_x[i]));
        }
        EXPECT_NEAR(rig.prediction->visual_offset().x, c.offset_after, 1e-3);
        // The component processes display frames only while there is an offset left to fade.
        EXPECT_EQ(rig.prediction->is_processing(), rig.prediction->visual_offset() != Vector2{});
    }
}

TEST(PredictionComponent, TheOffsetFadesToAboutFivePercentOverTheSmoothingTime) {
    Rig rig;
    rig.live_step(1, 0);
    rig.live_step(2, 0);
    rig.prediction->reconcile(1, Rig::at(-20.0f));
    ASSERT_FLOAT_EQ(rig.prediction->visual_offset().x, 20.0f);
    // Six equal parts each multiply the offset by exp(-0.5), together exp(-3), so about 1 px of
    // the 20 is left however the time is split.
    for (int i = 0; i < 6; ++i) rig.graph.step_frame(rig.prediction->smoothing_time / 6.0);
    EXPECT_NEAR(rig.prediction->visual_offset().x, 20.0f * std::exp(-3.0f), 1e-3);
    for (int i = 0; i < 60; ++i) rig.graph.step_frame(1.0 / 60.0);
    // Exactly zero: decay alone would leave a tiny remainder after these frames, so the offset has
    // to be cut off once it is small.
    EXPECT_EQ(rig.prediction->visual_offset(), Vector2{});
    EXPECT_FALSE(rig.prediction->is_processing());
    EXPECT_FLOAT_EQ(rig.visual->position().x, 0.0f);
}

}  // namespace
}  // namespace tarvik
