// NetAckReconciler without a network: ack bodies handed to the prediction of the body they
// name and how each correction is counted, what an ack block may hold that is skipped, and the
// own soldier without a prediction shifted from its recorded positions. The predicted body is a
// small walker that moves 2 px per step along its stick and agrees with the server only where
// it stands exactly, so a correction can be shorter than the prediction's tolerance.
#include "game/net/net_ack_reconciler.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/render/transformable.h"
#include "engine/scene/scene_graph.h"
#include "game/components/prediction_component.h"
#include "game/core/player_input.h"
#include "game/core/predicted_body.h"

namespace tarvik {
namespace {

constexpr uint32_t RIGHT = 127u << PlayerInput::AXIS_X_SHIFT;
constexpr int64_t OWN = 1;
constexpr int64_t TANK = 40000;

struct Walker : Transformable, PredictedBody {
    uint32_t net_input_frame() const override { return RIGHT; }
    Dictionary capture_net_state() const override {
        return Dictionary{{"position", global_position()}};
    }
    bool net_state_matches(const Dictionary& predicted, const Dictionary& authoritative,
                           double /*tolerance*/) override {
        return predicted.get("position").to_vector2() == authoritative.get("position").to_vector2();
    }
    void apply_net_state(const Dictionary& state) override {
        set_global_position(state.get("position").to_vector2());
    }
    void replay_step(PlayerInput& input, double) override {
        set_global_position(global_position() + Vector2{input.move_axis() * 2.0f, 0.0f});
    }
};

Array body(int64_t id, float x, bool guessed = false) {
    Dictionary state{{"position", Vector2{x, 0.0f}}};
    if (guessed) state.set("inputs_guessed", true);
    return Array{id, state};
}

struct Acks : ::testing::Test {
    void SetUp() override {
        tank = graph.root()->add_child(std::make_unique<Walker>());
        prediction = PredictionComponent::attach(*tank, nullptr);
        soldier = graph.root()->add_new_child<Transformable>();
        graph.step_frame(0.0);
        nodes = {{OWN, soldier}, {TANK, tank}};
        reconciler.own_acked = [this](int64_t tick, const Dictionary&) { heard.push_back(tick); };
    }
    /// The tank walks ticks 1..n, 2 px each, as its live steps would.
    void walk(int64_t n) {
        for (int64_t tick = 1; tick <= n; ++tick) {
            tank->set_global_position(tank->global_position() + Vector2{2.0f, 0.0f});
            prediction->record(tick, RIGHT);
        }
    }
    void read(int64_t ack_tick, const Array& bodies) {
        reconciler.read(
            ack_tick, bodies, OWN,
            [this](int64_t id) {
                auto it = nodes.find(id);
                return it == nodes.end() ? nullptr : it->second;
            },
            soldier);
    }

    SceneGraph graph;
    Walker* tank = nullptr;
    PredictionComponent* prediction = nullptr;
    Transformable* soldier = nullptr;
    std::map<int64_t, Node*> nodes;
    NetAckReconciler reconciler;
    std::vector<int64_t> heard;
};

TEST_F(Acks, HandsEachBodyToItsPredictionAndSortsTheCorrections) {
    walk(10);
    // The first mismatch is the server's: nothing was in step yet.
    read(2, Array{body(TANK, 7.0f)});
    EXPECT_EQ(reconciler.acks, 1);
    EXPECT_EQ(reconciler.overrides, 1);
    EXPECT_EQ(reconciler.corrections, 0);
    // In step now: at tick 4 the walker stood at 11 for the server too.
    read(4, Array{body(TANK, 11.0f)});
    EXPECT_EQ(reconciler.acks, 2);
    EXPECT_EQ(reconciler.corrections, 0);
    // 3 px off: a misprediction.
    read(6, Array{body(TANK, 18.0f)});
    EXPECT_EQ(reconciler.corrections, 1);
    EXPECT_EQ(reconciler.corrections_over_half_px, 1);
    EXPECT_NEAR(reconciler.correction_error_sum, 3.0, 1e-4);
    EXPECT_NEAR(reconciler.max_correction, 3.0, 1e-4);
    // 0.3 px off: counted, but not as one over the tolerance.
    read(7, Array{body(TANK, 20.3f)});
    EXPECT_EQ(reconciler.corrections, 2);
    EXPECT_EQ(reconciler.corrections_over_half_px, 1);
    EXPECT_NEAR(reconciler.max_correction, 3.0, 1e-4);
    // The server guessed the inputs: its decision, however far off.
    read(8, Array{body(TANK, 40.0f, true)});
    EXPECT_EQ(reconciler.overrides, 2);
    EXPECT_EQ(reconciler.corrections, 2);
    // A repeated tick reaches the prediction, which ignores it.
    read(8, Array{body(TANK, 90.0f)});
    EXPECT_EQ(reconciler.acks, 6);
    EXPECT_EQ(reconciler.corrections, 2);
    EXPECT_TRUE(heard.empty()) << "only the own soldier's body is heard";
}

TEST_F(Acks, SkipsWhatIsNoBodyOfThisClient) {
    walk(4);
    const Array malformed{
        Variant(5),
        Array{TANK},
        Array{TANK, 3},
        Array{TANK + 1, Dictionary{{"position", Vector2{}}}},
        Array{"tank", Dictionary{}},
    };
    read(2, malformed);
    EXPECT_EQ(reconciler.acks, 0);
    read(-1, Array{body(TANK, 99.0f), body(OWN, 99.0f)});
    EXPECT_EQ(reconciler.acks, 0) << "no input applied yet";
    EXPECT_TRUE(heard.empty());
    EXPECT_FLOAT_EQ(tank->global_position().x, 8.0f);
}

TEST_F(Acks, ShiftsTheOwnSoldierWithoutAPredictionOnlyPastTwoPixels) {
    for (int64_t tick = 1; tick <= 10; ++tick) {
        soldier->set_global_position({static_cast<float>(tick), 0.0f});
        reconciler.record_position(tick, soldier->global_position());
    }
    struct Case {
        int64_t tick;
        float server_x;
        float moved;
    };
    for (const Case& c : {
             Case{5, 7.0f, 0.0f},   // 2 px: left alone
             Case{5, 7.5f, 2.5f},   // 2.5 px: shifted, and every later position with it
             Case{7, 9.5f, 0.0f},   // where the shifted history already has it
             Case{60, 99.0f, 0.0f}  // a tick not recorded
         }) {
        SCOPED_TRACE(c.tick);
        const float before = soldier->global_position().x;
        read(c.tick, Array{body(OWN, c.server_x)});
        EXPECT_NEAR(soldier->global_position().x - before, c.moved, 1e-4f);
    }
    EXPECT_EQ(reconciler.corrections, 1);
    EXPECT_EQ(reconciler.corrections_over_half_px, 1);
    EXPECT_NEAR(reconciler.max_correction, 2.5, 1e-4);
    EXPECT_EQ(heard, (std::vector<int64_t>{5, 5, 7, 60}));
    EXPECT_EQ(reconciler.acks, 0) << "no prediction was handed anything";
}

TEST_F(Acks, KeepsTheLastHundredAndTwentyEightPositions) {
    for (int64_t tick = 1; tick <= 200; ++tick) reconciler.record_position(tick, {0.0f, 0.0f});
    read(72, Array{body(OWN, 10.0f)});
    EXPECT_EQ(reconciler.corrections, 0) << "tick 72 is gone";
    read(73, Array{body(OWN, 10.0f)});
    EXPECT_EQ(reconciler.corrections, 1);
    reconciler.clear_history();
    read(150, Array{body(OWN, 30.0f)});
    EXPECT_EQ(reconciler.corrections, 1);
}

}  // namespace
}  // namespace tarvik
