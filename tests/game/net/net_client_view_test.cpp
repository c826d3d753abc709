// NetClient's world view, fed directly: snapshots posing entities between, past and after
// their samples, the clock and the jitter, the camera frame, the run state, acknowledgements
// and the own soldier's local shift, spawns and removals, event lists and shot replay, and
// what comes from the server naming something this client does not hold.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/transformable.h"
#include "game/components/prediction_component.h"
#include "game/core/camera_frame.h"
#include "game/net/net_level_adapter.h"
#include "game/player/player.h"
#include "game/services/pools.h"
#include "net_client_rig.h"

namespace tarvik {
namespace {

using testing::NetClientRig;
using State = NetCodec::TrackState;

// Added to snapshots through a cast to uint16_t, so it must fit in 16 bits. The tests also use ids
// a little above it.
constexpr int64_t ENTITY = NetProtocol::DYNAMIC_ID_BASE + 7;

// The y argument lets the same helper build the visual track, which sits at 0, 0 so that it adds
// no offset to its root.
State at_x(float x, float y = 100.0f) {
    State s;
    s.visible = true;
    s.position = {x, y};
    return s;
}

// Feeds the client's handlers directly, so a test decides both what arrives and, through rig.usec,
// when. Without a change to the clock, snapshots sent in a row all arrive at the same instant.
struct Playing : ::testing::Test {
    void SetUp() override {
        client = rig.offline_client();
        level = rig.play_offline();
        ASSERT_NE(level, nullptr);
        ASSERT_EQ(client->phase, NetClient::Phase::PLAYING);
    }

    /// A puppet made in the test: a 2D root with "Visual" and one sprite, two tracks.
    Transformable* add_entity(int64_t id, bool interpolate = true) {
        auto* root = level->add_new_child<Transformable>();
        auto* visual = root->add_new_child<Transformable>();
        visual->set_name("Visual");
        visual->add_new_child<Sprite>();
        NetRegistry::Entry* entry = client->registry.add_with_id(static_cast<int>(id), *root);
        // With this off, the entity jumps from sample to sample instead of gliding between them.
        entry->interpolate = interpolate;
        // Builds the tracks from the nodes below the root, so the tree must be complete by now.
        NetLevelAdapter::puppet_entity(*root, entry->tracks);
        return root;
    }

    /// A snapshot of tick `tick` moving entity `id` to x, arriving now.
    void snapshot(int64_t tick, std::vector<std::pair<int64_t, float>> moves = {}) {
        NetSnapshot s;
        s.tick = static_cast<uint32_t>(tick);
        NetSnapshot::Writer w(s);
        for (const auto& [id, x] : moves) {
            Bytes root, visual;
            NetCodec::write(at_x(x), root);
            NetCodec::write(at_x(0.0f, 0.0f), visual);
            const std::vector<Bytes> tracks = {root, visual};
            w.add_entity(static_cast<uint16_t>(id), tracks, 3u);
        }
        client->on_snapshot(NetProtocol::pack(w.finish()));
    }
    void send(const NetSnapshot& s) {
        client->on_snapshot(NetProtocol::pack(NetSnapshot::write(s)));
    }
    /// One event list of these messages (each an array of its own).
    void events(std::initializer_list<Array> messages) {
        // The writer takes one array holding the messages, so even a single message has to be
        // wrapped.
        Array list;
        for (const Array& m : messages) list.push_back(m);
        client->on_events(NetEventList::write(list));
    }

    /// Sets the clock so that the render time is `tick` (the delay stays as it is).
    void render_at(double tick) {
        // Converts the missing ticks to seconds: from render time 27 to 31.5 at 60 ticks a second
        // is 4.5 / 60 = 0.075 s, or 75,000 microseconds. The shift may be negative and then turns
        // the clock back.
        const double shift = (tick - client->render_tick()) / NetProtocol::TICK_RATE;
        rig.usec = static_cast<uint64_t>(static_cast<double>(rig.usec) + shift * 1e6);
        rig.graph.step_frame(0.0);
    }

    NetClientRig rig;
    NetClient* client = nullptr;
    Level* level = nullptr;
};

TEST_F(Playing, InterpolatesBetweenSnapshotsAndExtrapolatesALittlePastTheLast) {
    Transformable* e = add_entity(ENTITY);
    snapshot(30, {{ENTITY, 100.0f}});
    rig.usec += 50'000;
    snapshot(33, {{ENTITY, 130.0f}});
    struct Case {
        double tick;
        float x;
    };
    // The entity moves 10 px a tick. Before the first sample it is held at 100, and 31.5 is
    // halfway, at 115. At 34.5 it is carried 1.5 ticks on to 145. At 60 it stops 9 ticks past the
    // newest sample, at 130 + 90 = 220.
    for (const Case& c : {Case{29.0, 100.0f}, Case{31.5, 115.0f}, Case{33.0, 130.0f},
                          Case{34.5, 145.0f}, Case{60.0, 220.0f}}) {
        SCOPED_TRACE(c.tick);
        render_at(c.tick);
        EXPECT_NEAR(e->global_position().x, c.x, 0.3f);
    }
}

TEST_F(Playing, StepsWithoutInterpolationAndHoldsWhatTheNewestSnapshotLeftOut) {
    Transformable* stepped = add_entity(ENTITY, false);
    Transformable* left_out = add_entity(ENTITY + 1);
    snapshot(30, {{ENTITY, 100.0f}, {ENTITY + 1, 10.0f}});
    snapshot(33, {{ENTITY, 130.0f}, {ENTITY + 1, 40.0f}});
    // The second entity is missing here, which has to stop it at its last known place instead of
    // letting it run on.
    snapshot(36, {{ENTITY, 160.0f}});
    render_at(34.5);
    // At 34.5 the stepped entity shows its latest sample not after that time, tick 33. Gliding
    // would have put it at 145.
    EXPECT_NEAR(stepped->global_position().x, 130.0f, 0.3f);
    EXPECT_NEAR(left_out->global_position().x, 40.0f, 0.3f);
    render_at(40.0);
    EXPECT_NEAR(stepped->global_position().x, 160.0f, 0.3f) << "held, not extrapolated";
    EXPECT_NEAR(left_out->global_position().x, 40.0f, 0.3f) << "held: not in the newest";
}

TEST_F(Playing, AnEntityBackAfterSeveralSnapshotsMovesOnlyOverTheLastInterval) {
    Transformable* e = add_entity(ENTITY);
    snapshot(30, {{ENTITY, 100.0f}});
    snapshot(33);
    snapshot(36);
    // On the return the client adds a copy of the old pose at tick 36, the snapshot just before,
    // which gives the samples 30, 36 and 39.
    snapshot(39, {{ENTITY, 130.0f}});
    const std::deque<NetClient::Sample>* samples = client->samples_of(ENTITY);
    ASSERT_NE(samples, nullptr);
    ASSERT_EQ(samples->size(), 3u);
    EXPECT_EQ((*samples)[1].tick, 36) << "the hold sample";
    // Without the hold sample the move would be spread over ticks 30 to 39, and x would already be
    // about 116.7 at tick 35 and 125 at 37.5. With it the entity rests until 36 and is halfway, at
    // 115, at 37.5.
    render_at(35.0);
    EXPECT_NEAR(e->global_position().x, 100.0f, 0.3f);
    render_at(37.5);
    EXPECT_NEAR(e->global_position().x, 115.0f, 0.3f);
}

TEST_F(Playing, LeavesABodyItPredictsToItsPrediction) {
    Transformable* tank = add_entity(ENTITY);
    // A body counts as predicted through a child with this name, so the component needs it before
    // the check below.
    tank->add_new_child<PredictionComponent>()->set_name(PredictionComponent::NODE_NAME);
    ASSERT_TRUE(NetClient::is_predicted(tank));
    tank->set_global_position({5.0f, 5.0f});
    snapshot(30, {{ENTITY, 100.0f}});
    snapshot(33, {{ENTITY, 130.0f}});
    // The samples alone would put the body at x = 115, so an unchanged position shows that posing
    // skipped it.
    render_at(31.5);
    EXPECT_EQ(tank->global_position(), Vector2(5.0f, 5.0f));
}

TEST_F(Playing, DropsStaleSnapshotsAndRecordsOfIdsItDoesNotHold) {
    Transformable* e = add_entity(ENTITY);
    // The unknown id shares a snapshot with a known one. Its record is passed over without losing
    // the entity beside it or leaving samples behind.
    snapshot(33, {{ENTITY, 130.0f}, {ENTITY + 40, 5.0f}});
    snapshot(30, {{ENTITY, 999.0f}});
    EXPECT_EQ(client->stats().get("snapshots").to_int(), 1);
    EXPECT_EQ(client->samples_of(ENTITY + 40), nullptr);
    EXPECT_EQ(client->samples_of(ENTITY)->size(), 1u);
    // A single sample gives no speed to extrapolate from, so the entity stays at 130 however late
    // the render time is.
    render_at(40.0);
    EXPECT_NEAR(e->global_position().x, 130.0f, 0.3f);
}

TEST_F(Playing, TheClockFollowsTheFastestArrivalsAndTheDelayTheJitter) {
    snapshot(30);
    EXPECT_NEAR(client->render_tick(), 30.0 - client->interp_delay * 60.0, 1e-6)
        << "the first snapshot sets the offset outright";
    int64_t tick = 30;
    // Three ticks every 50 ms is exactly the server's pace, so the jitter dies away and the delay
    // sinks to its lower limit.
    for (int i = 0; i < 300; ++i) {
        rig.usec += 50'000;
        snapshot(tick += 3);
    }
    EXPECT_NEAR(client->interp_delay, NetProtocol::INTERP_MIN, 0.002);
    EXPECT_LT(client->stats().get("jitter_ms").to_float(), 1.0);
    for (int i = 0; i < 300; ++i) {
        // Gaps of 0 and 100 ms in turn still average 50 ms. The pace is unchanged and only the
        // unevenness drives the delay to its upper limit.
        rig.usec += (i % 2 == 0) ? 0 : 100'000;
        snapshot(tick += 3);
    }
    EXPECT_NEAR(client->interp_delay, NetProtocol::INTERP_MAX, 0.002);
    // A jump of more than 0.25 s resets the offset at once.
    rig.usec += 2'000'000;
    // The clock moved 2 s while the server's time moved 3 ticks, or 0.05 s, which leaves the
    // offset 1.95 s out.
    snapshot(tick += 3);
    EXPECT_NEAR(client->render_tick(), static_cast<double>(tick) - client->interp_delay * 60.0,
                1e-6);
}

TEST_F(Playing, CountsAStarvationOncePerStretchAndNeverRendersPastTheLimit) {
    Transformable* e = add_entity(ENTITY);
    snapshot(30, {{ENTITY, 100.0f}});
    snapshot(33, {{ENTITY, 130.0f}});
    // This frame and the next, 3.5 and 17 ticks past the newest sample, belong to one stretch and
    // together give one starvation.
    render_at(36.5);
    render_at(50.0);
    EXPECT_EQ(client->starvations, 1);
    EXPECT_NEAR(e->global_position().x, 220.0f, 0.3f) << "newest + 9 ticks at most";
    snapshot(51, {{ENTITY, 130.0f}});
    // Drawing at the newest tick ends the first stretch. The frame at 56 then runs 5 ticks past it
    // and opens the second.
    render_at(51.0);
    render_at(56.0);
    EXPECT_EQ(client->starvations, 2);
}

TEST_F(Playing, PosesTheCameraFrameBetweenItsSamplesNeverPast) {
    CameraFrame* frame = level->camera_frame();
    ASSERT_NE(frame, nullptr);
    NetSnapshot s;
    s.has_frame = true;
    s.tick = 30;
    s.frame_position = {300.0f, 135.0f};
    send(s);
    s.tick = 33;
    s.frame_position = {330.0f, 135.0f};
    s.right_lock = 900.0f;
    send(s);
    // The server's centre is known as soon as the snapshot arrives, before anything is drawn,
    // while the shown frame follows at the render time.
    EXPECT_EQ(frame->latest_server_center(), Vector2(330.0f, 135.0f));
    render_at(31.5);
    EXPECT_NEAR(frame->global_position().x, 315.0f, 0.5f);
    // Past its last sample the camera stops at 330. An entity with the same samples would have
    // been carried on.
    render_at(40.0);
    EXPECT_NEAR(frame->global_position().x, 330.0f, 0.5f);
}

TEST_F(Playing, FollowsTheRunStateWithItsChangeSignals) {
    rig.log->clear();
    NetSnapshot s;
    s.tick = 30;
    NetSnapshot::RunRecord run;
    run.score = 500;
    // Set to the value already held, so that the missing lives_changed below shows that signals
    // are sent on a change and not on every record.
    run.lives = rig.state->players[0].lives;
    run.grenades = 4;
    run.shots_fired = 9;
    s.runs = {run, run};  // a record past the local slots is ignored
    s.hostages_banked = 2;
    s.level_time = 12.5f;
    s.checkpoint_id = 1;
    send(s);
    EXPECT_EQ(rig.state->players[0].score, 500);
    EXPECT_EQ(rig.state->players[0].shots_fired, 9);
    EXPECT_EQ(rig.state->hostages_banked, 2);
    EXPECT_EQ(rig.state->checkpoint_id, 1);
    EXPECT_EQ(rig.count("score_changed(0, 500)"), 1);
    EXPECT_EQ(rig.count("grenades_changed(0, 4)"), 1);
    EXPECT_EQ(rig.count("lives_changed"), 0) << "unchanged, so not signalled";
    // The team score is 500 and not 1000, so the second record is left out of the sum as well.
    EXPECT_EQ(rig.count("team_score_changed(500)"), 1);
}

TEST_F(Playing, ShiftsTheOwnSoldierOnlyPastTwoPixels) {
    auto* player = dynamic_cast<Player*>(level->players[0].get());
    ASSERT_NE(player, nullptr);
    // Without a prediction of its own, the soldier is corrected by the local shift.
    if (Node* prediction = player->get_node(PredictionComponent::NODE_NAME)) {
        player->remove_child(prediction);
    }
    player->prediction = nullptr;
    rig.frame(30);
    const int64_t ack = rig.net->tick - 5;
    const Vector2 at = player->global_position();
    struct Case {
        float dx;
        bool moved;
    };
    int64_t tick = 30;
    // The limit itself does not count: 2.0 px is left alone and 2.5 px is corrected. The case that
    // moves nothing goes first, so the soldier still stands at the position taken above when the
    // second begins.
    for (const Case& c : {Case{2.0f, false}, Case{2.5f, true}}) {
        SCOPED_TRACE(c.dx);
        NetSnapshot s;
        // Rises to 33 and then 36, so neither snapshot is stale. Both acknowledge the same step,
        // and only the distance differs.
        s.tick = static_cast<uint32_t>(tick += 3);
        s.ack_tick = static_cast<int32_t>(ack);
        s.acks = Array{Array{1, Dictionary{{"position", at + Vector2(c.dx, 0.0f)}}}};
        const Vector2 before = player->global_position();
        send(s);
        EXPECT_NEAR(player->global_position().x - before.x, c.moved ? c.dx : 0.0f, 1e-4f);
    }
    EXPECT_EQ(client->corrections, 1);
    EXPECT_NEAR(client->max_correction, 2.5, 1e-4);
}

TEST_F(Playing, HandsAcknowledgementsToThePredictionOfTheOwnSoldier) {
    auto* player = dynamic_cast<Player*>(level->players[0].get());
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(NetClient::is_predicted(player));
    int acked = 0;
    rig.net->prediction_ack.connect([&](int64_t, const Dictionary&) { ++acked; });
    rig.frame(10);
    NetSnapshot s;
    s.tick = 30;
    // With -1 the state in the acknowledgement must be ignored, even though it is a valid capture
    // of the player.
    s.ack_tick = -1;
    s.acks = Array{Array{1, player->capture_net_state()}};
    send(s);
    EXPECT_EQ(client->acks, 0) << "no input applied yet";
    s.tick = 33;
    s.ack_tick = static_cast<int32_t>(rig.net->tick - 2);
    send(s);
    EXPECT_EQ(client->acks, 1);
    EXPECT_EQ(acked, 1);
}

TEST_F(Playing, SpawnsEntitiesAndRemovesThemButNeverAPlayer) {
    NetEventList::Spawn spawn;
    spawn.id = ENTITY;
    spawn.scene = "scenes/props/crate";
    spawn.parent = "NoSuchNode";
    spawn.position = {400.0f, 120.0f};
    events({NetEventList::spawn(spawn)});
    Node* made = client->node_of(ENTITY);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), level) << "a parent path naming no node means the level root";
    EXPECT_TRUE(made->is_disabled());
    EXPECT_EQ(dynamic_cast<Transformable*>(made)->global_position(), Vector2(400.0f, 120.0f));
    events({NetEventList::spawn(spawn)});  // the same id again: ignored
    EXPECT_EQ(client->node_of(ENTITY), made);

    // The own player is named by one of these ids as well. It leaves the registry, but its node
    // must stay in the level.
    events({NetEventList::despawn(ENTITY), NetEventList::despawn(1), NetEventList::despawn(2)});
    EXPECT_EQ(client->node_of(ENTITY), nullptr);
    Node* player = level->players[0].get();
    // A removal put off until a frame runs would not show up without this one.
    rig.frame();
    EXPECT_EQ(level->players[0].get(), player) << "the own player is kept";
    EXPECT_EQ(client->registry.node_of(1), nullptr);
}

TEST_F(Playing, RefusesSpawnsOfScenesThatAreNoEntity) {
    // The paths are a level, a resource that is no scene, one that climbs out with "..", and a
    // level from another folder. The id can be used again in every round because none of them gets
    // registered.
    for (const char* scene : {"scenes/test/level_sandbox", "resources/weapons/shotgun",
                              "scenes/../secret", "levels/level1/level1"}) {
        SCOPED_TRACE(scene);
        NetEventList::Spawn spawn;
        spawn.id = ENTITY;
        spawn.scene = scene;
        events({NetEventList::spawn(spawn)});
        EXPECT_EQ(client->node_of(ENTITY), nullptr);
    }
}

size_t active_shots(NetClientRig& rig, const std::string& scene) {
    size_t n = 0;
    const Pools* pools = Services::of(rig.graph).pools();
    for (const std::unique_ptr<Node>& child : pools->children()) {
        n += child->scene_file_path() == scene && Pools::is_active(child.get()) ? 1 : 0;
    }
    return n;
}

TEST_F(Playing, ReplaysOtherPlayersAndEnemiesShotsAtTheirTimeButNotItsOwn) {
    snapshot(30);
    auto shot = [](int64_t tick, int owner, const char* weapon = "resources/weapons/pistol") {
        NetEventList::Shot s;
        s.tick = tick;
        s.weapon = weapon;
        s.origin = {200.0f, 100.0f};
        s.direction = {1.0f, 0.0f};
        s.owner_slot = owner;
        s.team = owner < 0 ? 1 : 0;
        s.pass_x = std::nan("");
        return NetEventList::shot(s);
    };
    // Of the five shots only two are due and wanted at tick 32. Owner 0 is this client, whose own
    // shots are not replayed, the unknown weapon cannot be fired, and tick 45 is still to come.
    events({shot(31, 0), shot(31, 1), shot(31, -1), shot(31, 1, "resources/weapons/nothing"),
            shot(45, -1)});
    render_at(30.0);
    const std::string bullet = "scenes/projectiles/bullet";
    EXPECT_EQ(active_shots(rig, bullet), 0u) << "not before their tick";
    render_at(32.0);
    rig.graph.step_frame(0.0);  // the pools attach what was taken at the end of the frame
    EXPECT_EQ(active_shots(rig, bullet), 2u) << "the partner's and the enemy's";
}

TEST_F(Playing, ReemitsRelayedEventsButNotItsOwnPredictedOnesNorUnknownNodes) {
    rig.log->clear();
    const Dictionary pistol{{NetProtocol::RESOURCE_KEY, "resources/weapons/pistol"}};
    // Stands for a node by its id, and no node with this id is held here. An event that needs it
    // is dropped whole instead of being sent on with an empty argument.
    const Dictionary stranger{{NetProtocol::NODE_KEY, 999}};
    const Dictionary outside{{NetProtocol::RESOURCE_KEY, "../../etc/passwd"}};
    // The refused events are mixed in with good ones, so the counts below also show that one bad
    // message does not stop the rest of the list.
    events({NetEventList::event("weapon_picked_up", Array{1, outside}),
            NetEventList::event("weapon_fired", Array{0, pistol, Vector2(1, 2), 0}),
            NetEventList::event("weapon_fired", Array{1, pistol, Vector2(1, 2), 0}),
            NetEventList::event("enemy_hit", Array{stranger, 1}),
            NetEventList::event("screen_shake", Array{2.0, 0.3})});
    // The relayed shake is heard: the bus listeners of the client's world got it.
    EXPECT_EQ(rig.count("weapon_fired(0"), 0);
    EXPECT_EQ(rig.count("weapon_fired(1"), 1);
    EXPECT_EQ(rig.count("enemy_hit"), 0);
    EXPECT_EQ(rig.count("weapon_picked_up"), 0) << "a record from outside the game is refused";
    EXPECT_EQ(rig.count("screen_shake"), 1);
}

TEST_F(Playing, PlaysRelayedSoundsButNotItsOwnAndHandsOnCustomEvents) {
    AudioManager* audio = Services::of(rig.graph).audio_manager();
    ASSERT_NE(audio, nullptr);
    struct Case {
        int tag;
        const char* key;
        const char* heard;
    };
    for (const Case& c :
         {Case{-1, "music/every", "music/every"}, Case{0, "music/own", "music/every"},
          Case{1, "music/partner", "music/partner"}}) {
        SCOPED_TRACE(c.key);
        events({NetEventList::audio(c.tag, "play_music", Array{c.key, 0.0})});
        EXPECT_EQ(audio->current_music(), c.heard);
    }
    std::vector<std::string> kinds;
    rig.net->net_event.connect(
        [&](const std::string& kind, const Array&) { kinds.push_back(kind); });
    const Dictionary stranger{{NetProtocol::NODE_KEY, 999}};
    // The second event names a node that is not held, so it does not reach the signal at all.
    events({NetEventList::custom("door_opened", Array{3}),
            NetEventList::custom("door_closed", Array{stranger})});
    EXPECT_EQ(kinds, std::vector<std::string>{"door_opened"});
}

TEST_F(Playing, ANewLevelLoadResetsTheViewAndWaitsForItsOwnSnapshots) {
    add_entity(ENTITY);
    snapshot(30, {{ENTITY, 100.0f}});
    client->on_control(NetControl::load_level({testing::TEST_LEVEL, 1, 480.0, false}));
    EXPECT_EQ(client->phase, NetClient::Phase::LOADING);
    EXPECT_EQ(client->samples_of(ENTITY), nullptr);
    snapshot(33, {{ENTITY, 130.0f}});
    EXPECT_EQ(client->stats().get("snapshots").to_int(), 1) << "not read while loading";
    ASSERT_TRUE(rig.run_until([&] { return client->level.get() != nullptr; }));
    // Answers with the checksum of the registry as the new level has filled it, which is why the
    // wait above comes first. Only after START are snapshots read again.
    client->on_control(NetControl::start(0, client->registry.checksum()));
    snapshot(12);
    EXPECT_EQ(client->stats().get("snapshots").to_int(), 2) << "ticks start afresh";
}

}  // namespace
}  // namespace tarvik
