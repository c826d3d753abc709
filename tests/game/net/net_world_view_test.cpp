// NetWorldView fed snapshots directly, on a clock of the test's own: entities posed between,
// past and after their samples, held or extrapolated, the clock estimate and the delay that
// follows the jitter, starvations, the camera frame, stale snapshots, bodies left to their
// prediction, and what a new level keeps.
#include "game/net/net_world_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/transformable.h"
#include "engine/scene/scene_graph.h"
#include "game/components/prediction_component.h"
#include "game/core/camera_frame.h"
#include "game/net/net_registry.h"
#include "game/register_game_classes.h"
#include "game/wire/net_protocol.h"
#include "game/wire/net_snapshot.h"

namespace tarvik {
namespace {

using State = NetCodec::TrackState;

// An id in the dynamic range. The tests also use ENTITY + 1 and ENTITY + 40, so these must stay
// clear of other ids and within the 16 bits snapshot() casts them to.
constexpr int64_t ENTITY = NetProtocol::DYNAMIC_ID_BASE + 7;
constexpr int64_t OWN_PLAYER = NetProtocol::PLAYER_ID_BASE;

State at_x(float x, float y = 100.0f) {
    State s;
    s.visible = true;
    s.position = {x, y};
    return s;
}

// snapshot() and feed() hand the view data arriving at `now`, and render_at() moves `now` and
// poses the nodes. Nothing here runs by itself, so a test decides the arrival times as well as the
// ticks.
struct Viewing : ::testing::Test {
    void SetUp() override { register_game_classes(); }

    /// A puppet: a 2D root with "Visual" and one sprite, two tracks.
    Transformable* add_entity(int64_t id, bool interpolate = true) {
        auto* root = graph.root()->add_new_child<Transformable>();
        auto* visual = root->add_new_child<Transformable>();
        visual->set_name("Visual");
        visual->add_new_child<Sprite>();
        NetRegistry::Entry* entry = registry.add_with_id(static_cast<int>(id), *root);
        entry->interpolate = interpolate;
        return root;
    }

    /// The snapshot of `tick` moving each entity to its x, arriving now.
    void snapshot(int64_t tick, std::vector<std::pair<int64_t, float>> moves = {}) {
        NetSnapshot header;
        header.tick = static_cast<uint32_t>(tick);
        NetSnapshot::Writer w(header);
        for (const auto& [id, x] : moves) {
            Bytes root, visual;
            NetCodec::write(at_x(x), root);
            NetCodec::write(at_x(0.0f, 0.0f), visual);
            // The root's track comes first, then Visual's, in the order add_entity() builds the
            // nodes. Visual stays at zero, so only the root carries the movement.
            const std::vector<Bytes> tracks = {root, visual};
            w.add_entity(static_cast<uint16_t>(id), tracks, 3u);
        }
        NetSnapshot read;
        std::string why;
        // A failed assertion returns from this helper only: the snapshot is not fed, but the
        // calling test goes on.
        ASSERT_TRUE(NetSnapshot::read(w.finish(), read, &why)) << why;
        feed(read);
    }
    /// What the client does with a snapshot it reads.
    void feed(const NetSnapshot& s) {
        // The view must take the tick before anything else is read. A refused snapshot leaves the
        // camera frame and the entities' samples alone.
        if (!view.accept(s.tick, now)) return;
        view.read_frame(s, frame);
        view.read_entities(s, registry, OWN_PLAYER);
    }
    /// Moves the clock so that the render time is `tick` (the delay stays), and renders.
    void render_at(double tick) {
        // With the render tick at 28, asking for 31.5 moves the clock on by 3.5 ticks. An earlier
        // tick moves it back. The next snapshot arrives at the moved time.
        now += (tick - view.render_tick(now)) / NetProtocol::TICK_RATE;
        const std::optional<double> at = view.render_time(now);
        ASSERT_TRUE(at.has_value());
        // The poses use the time the view gives back, not the tick asked for.
        view.pose_frame(*at, frame);
        view.pose_entities(*at, registry);
    }

    // Declared before the registry and the view and so destroyed after them: the nodes outlive
    // both.
    SceneGraph graph;
    NetRegistry registry;
    NetWorldView view;
    // Stays null except in the camera test, which must set it before feeding.
    CameraFrame* frame = nullptr;
    // In seconds. Snapshots fed without moving it arrive at the same instant.
    double now = 1.0;
};

TEST_F(Viewing, InterpolatesBetweenSnapshotsAndExtrapolatesALittlePastTheLast) {
    Transformable* e = add_entity(ENTITY);
    snapshot(30, {{ENTITY, 100.0f}});
    // 0.05 s is three ticks at 60 a second, so tick 33 arrives exactly on time.
    now += 0.05;
    snapshot(33, {{ENTITY, 130.0f}});
    struct Case {
        double tick;
        float x;
    };
    // The entity moves 30 px in 3 ticks, 10 px a tick. Before the first sample it holds 100, and
    // at 34.5 it is 1.5 ticks past the last, 130 + 15. Tick 60 is cut to 9 ticks past, 130 + 90 =
    // 220.
    for (const Case& c : {Case{29.0, 100.0f}, Case{31.5, 115.0f}, Case{33.0, 130.0f},
                          Case{34.5, 145.0f}, Case{60.0, 220.0f}}) {
        SCOPED_TRACE(c.tick);
        render_at(c.tick);
        EXPECT_NEAR(e->global_position().x, c.x, 0.3f);
    }
}

TEST_F(Viewing, StepsWithoutInterpolationAndHoldsWhatTheNewestSnapshotLeftOut) {
    Transformable* stepped = add_entity(ENTITY, false);
    Transformable* left_out = add_entity(ENTITY + 1);
    snapshot(30, {{ENTITY, 100.0f}, {ENTITY + 1, 10.0f}});
    snapshot(33, {{ENTITY, 130.0f}, {ENTITY + 1, 40.0f}});
    snapshot(36, {{ENTITY, 160.0f}});
    // Halfway between 33 and 36 the stepped entity still shows the older sample, 130 rather than
    // 145. The other has no record at 36, so it stays at 40 instead of running on to 55.
    render_at(34.5);
    EXPECT_NEAR(stepped->global_position().x, 130.0f, 0.3f);
    EXPECT_NEAR(left_out->global_position().x, 40.0f, 0.3f);
    render_at(40.0);
    EXPECT_NEAR(stepped->global_position().x, 160.0f, 0.3f) << "held, not extrapolated";
    EXPECT_NEAR(left_out->global_position().x, 40.0f, 0.3f) << "held: not in the newest";
}

TEST_F(Viewing, AnEntityBackAfterSeveralSnapshotsMovesOnlyOverTheLastInterval) {
    Transformable* e = add_entity(ENTITY);
    snapshot(30, {{ENTITY, 100.0f}});
    snapshot(33);
    snapshot(36);
    // The hold sample repeats 100 at tick 36, the last snapshot without the entity. Without it the
    // 30 px would spread over ticks 30 to 39, and the entity would already be near 117 at tick 35.
    snapshot(39, {{ENTITY, 130.0f}});
    const std::deque<NetWorldView::Sample>* samples = view.samples_of(ENTITY);
    ASSERT_NE(samples, nullptr);
    ASSERT_EQ(samples->size(), 3u);
    EXPECT_EQ((*samples)[1].tick, 36) << "the hold sample";
    render_at(35.0);
    EXPECT_NEAR(e->global_position().x, 100.0f, 0.3f);
    render_at(37.5);
    EXPECT_NEAR(e->global_position().x, 115.0f, 0.3f);
}

TEST_F(Viewing, LeavesABodyItPredictsToItsPrediction) {
    Transformable* tank = add_entity(ENTITY);
    tank->add_new_child<PredictionComponent>()->set_name(PredictionComponent::NODE_NAME);
    // Checked first, since the test means nothing if the view does not see the tank as predicted.
    ASSERT_TRUE(NetWorldView::is_predicted(tank));
    tank->set_global_position({5.0f, 5.0f});
    snapshot(30, {{ENTITY, 100.0f}});
    snapshot(33, {{ENTITY, 130.0f}});
    render_at(31.5);
    // Compared exactly: interpolation would have put the tank at x 115.
    EXPECT_EQ(tank->global_position(), Vector2(5.0f, 5.0f));
}

TEST_F(Viewing, KeepsTheOwnSoldiersRecordsWithoutSamplingThem) {
    Transformable* own = add_entity(OWN_PLAYER);
    own->set_global_position({5.0f, 5.0f});
    snapshot(30, {{OWN_PLAYER, 100.0f}});
    snapshot(33, {{OWN_PLAYER, 130.0f}});
    // The id given to read_entities() as the player's own gets no samples, so posing has nothing
    // to move the soldier with.
    EXPECT_EQ(view.samples_of(OWN_PLAYER), nullptr);
    render_at(31.5);
    EXPECT_EQ(own->global_position(), Vector2(5.0f, 5.0f));
}

TEST_F(Viewing, DropsStaleSnapshotsAndRecordsOfIdsItDoesNotHold) {
    Transformable* e = add_entity(ENTITY);
    snapshot(33, {{ENTITY, 130.0f}, {ENTITY + 40, 5.0f}});
    // An older tick and then a repeated one, both refused. Had either been read, 999 would show in
    // the samples or the pose.
    snapshot(30, {{ENTITY, 999.0f}});
    snapshot(33, {{ENTITY, 999.0f}});
    EXPECT_EQ(view.snapshots_received, 1);
    EXPECT_EQ(view.samples_of(ENTITY + 40), nullptr);
    EXPECT_EQ(view.samples_of(ENTITY)->size(), 1u);
    // A single sample has no speed to extrapolate, so the entity holds 130 even past it.
    render_at(40.0);
    EXPECT_NEAR(e->global_position().x, 130.0f, 0.3f);
}

TEST_F(Viewing, TheClockFollowsTheFastestArrivalsAndTheDelayTheJitter) {
    snapshot(30);
    EXPECT_NEAR(view.render_tick(now), 30.0 - view.interp_delay * 60.0, 1e-6)
        << "the first snapshot sets the offset outright";
    int64_t tick = 30;
    // Fifteen seconds of even arrivals, 3 ticks every 0.05 s, let the jitter die away and the
    // delay sink to its minimum.
    for (int i = 0; i < 300; ++i) {
        now += 0.05;
        snapshot(tick += 3);
    }
    EXPECT_NEAR(view.interp_delay, NetProtocol::INTERP_MIN, 0.002);
    EXPECT_LT(view.jitter(), 0.001);
    // Arrivals now come in pairs, 0 and 0.1 s apart. The average is still 0.05 s, so the clock
    // rate is unchanged and only the jitter drives the delay up to its maximum.
    for (int i = 0; i < 300; ++i) {
        now += (i % 2 == 0) ? 0.0 : 0.1;
        snapshot(tick += 3);
    }
    EXPECT_NEAR(view.interp_delay, NetProtocol::INTERP_MAX, 0.002);
    // A jump of more than 0.25 s resets the offset at once.
    now += 2.0;
    // The clock went on 2 s but the tick only 3, worth 0.05 s.
    snapshot(tick += 3);
    EXPECT_NEAR(view.render_tick(now), static_cast<double>(tick) - view.interp_delay * 60.0, 1e-6);
}

TEST_F(Viewing, CountsAStarvationOncePerStretchAndNeverRendersPastTheLimit) {
    Transformable* e = add_entity(ENTITY);
    snapshot(30, {{ENTITY, 100.0f}});
    snapshot(33, {{ENTITY, 130.0f}});
    render_at(36.5);
    // Still the same stretch past tick 33, so the count stays at one.
    render_at(50.0);
    EXPECT_EQ(view.starvations, 1);
    EXPECT_NEAR(e->global_position().x, 220.0f, 0.3f) << "newest + 9 ticks at most";
    snapshot(51, {{ENTITY, 130.0f}});
    // A new snapshot and a render no later than it end the stretch, so tick 56 counts as a second
    // one.
    render_at(51.0);
    render_at(56.0);
    EXPECT_EQ(view.starvations, 2);
}

TEST_F(Viewing, PosesTheCameraFrameBetweenItsSamplesNeverPast) {
    frame = graph.root()->add_new_child<CameraFrame>();
    NetSnapshot s;
    s.has_frame = true;
    s.tick = 30;
    s.frame_position = {300.0f, 135.0f};
    feed(s);
    s.tick = 33;
    s.frame_position = {330.0f, 135.0f};
    s.right_lock = 900.0f;
    feed(s);
    // The newest center is known as soon as the snapshot is read, before any render.
    EXPECT_EQ(frame->latest_server_center(), Vector2(330.0f, 135.0f));
    render_at(31.5);
    EXPECT_NEAR(frame->global_position().x, 315.0f, 0.5f);
    // An entity with this speed would run on to 400, but the camera frame stops at its last
    // sample.
    render_at(40.0);
    EXPECT_NEAR(frame->global_position().x, 330.0f, 0.5f);
}

TEST_F(Viewing, ANewLevelWaitsForItsOwnSnapshotsAndKeepsTheDelayAndNames) {
    add_entity(ENTITY);
    NetSnapshot named;
    named.tick = 30;
    named.names = {"run", "jump"};
    feed(named);
    // Uneven arrivals again, 0.1 s before odd ticks and none before even ones, to raise the delay.
    for (int64_t tick = 33; tick < 90; tick += 3) {
        now += (tick % 2 == 0) ? 0.0 : 0.1;
        snapshot(tick, {{ENTITY, 100.0f}});
    }
    const double delay = view.interp_delay;
    ASSERT_GT(delay, 0.1);
    view.reset();
    EXPECT_EQ(view.samples_of(ENTITY), nullptr);
    EXPECT_FALSE(view.render_time(now).has_value()) << "no clock before the level's first";
    // Tick 12 is older than the 87 seen last and would be stale without the reset. The entity is
    // still in the registry, so its record is taken.
    snapshot(12, {{ENTITY, 100.0f}});
    EXPECT_EQ(view.samples_of(ENTITY)->size(), 1u) << "ticks start afresh";
    EXPECT_TRUE(view.render_time(now).has_value());
    EXPECT_NEAR(view.interp_delay, delay, 0.02);
    EXPECT_EQ(view.name_count(), 2u);
    view.forget(ENTITY);
    EXPECT_EQ(view.samples_of(ENTITY), nullptr);
    view.clear_names();
    EXPECT_EQ(view.name_count(), 0u);
}

}  // namespace
}  // namespace tarvik
