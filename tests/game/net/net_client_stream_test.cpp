// NetClient during a run, fed what a server streams without a socket: snapshots reach the
// world view, the run state and the acknowledgements; event lists reach the relayed events,
// the level's copy and the shot replay; the own soldier's steps are recorded for its local
// shift; a new level starts the view afresh.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/transformable.h"
#include "game/components/prediction_component.h"
#include "game/net/net_level_adapter.h"
#include "game/player/player.h"
#include "game/services/pools.h"
#include "net_client_rig.h"

namespace tarvik {
namespace {

using testing::NetClientRig;
using State = NetCodec::TrackState;

// Snapshot records carry the id as a uint16_t, so this value has to fit in 16 bits to come back as
// the same entity.
constexpr int64_t ENTITY = NetProtocol::DYNAMIC_ID_BASE + 7;

// Only x differs between the samples in these tests. The state is marked visible, and y stays at
// 100 so that a pose can be checked by x alone.
State at_x(float x) {
    State s;
    s.visible = true;
    s.position = {x, 100.0f};
    return s;
}

// Each test gets a rig of its own, already in the PLAYING phase and with no socket. The client and
// level pointers are borrowed from the rig, and the level pointer is good only until another level
// is loaded.
struct Playing : ::testing::Test {
    void SetUp() override {
        client = rig.offline_client();
        // Runs LOAD_LEVEL and START through the client's own control handler. A failed assertion
        // in SetUp makes gtest skip the test body, so the tests may use level and client without
        // checking them.
        level = rig.play_offline();
        ASSERT_NE(level, nullptr);
        ASSERT_EQ(client->phase, NetClient::Phase::PLAYING);
    }

    /// A puppet made in the test: a 2D root with "Visual" and one sprite, two tracks.
    Transformable* add_entity(int64_t id) {
        auto* root = level->add_new_child<Transformable>();
        auto* visual = root->add_new_child<Transformable>();
        visual->set_name("Visual");
        visual->add_new_child<Sprite>();
        NetRegistry::Entry* entry = client->registry().add_with_id(static_cast<int>(id), *root);
        // Fills the entry's tracks from the node tree, so "Visual" and its sprite must be in place
        // before this call. The records built in snapshot() list their tracks in the same order,
        // root first and then visual.
        NetLevelAdapter::puppet_entity(*root, entry->tracks);
        return root;
    }
    /// A snapshot of tick `tick` moving entity `id` to x, arriving now.
    void snapshot(int64_t tick, std::vector<std::pair<int64_t, float>> moves = {}) {
        NetSnapshot s;
        s.tick = static_cast<uint32_t>(tick);
        // The tick is set before the writer is built on the snapshot, and the entities are added
        // before finish() yields the bytes to pack.
        NetSnapshot::Writer w(s);
        for (const auto& [id, x] : moves) {
            Bytes root, visual;
            NetCodec::write(at_x(x), root);
            NetCodec::write(State{}, visual);
            const std::vector<Bytes> tracks = {root, visual};
            w.add_entity(static_cast<uint16_t>(id), tracks, 3u);
        }
        client->on_snapshot(NetProtocol::pack(w.finish()));
    }
    // For snapshots whose fields the test fills in itself, such as run records and
    // acknowledgements. Moves of entities go through snapshot() instead.
    void send(const NetSnapshot& s) {
        client->on_snapshot(NetProtocol::pack(NetSnapshot::write(s)));
    }
    /// Sets the clock so that the render time is `tick`, and draws a frame.
    void render_at(double tick) {
        const double now = static_cast<double>(rig.usec) / 1e6;
        // The distance in ticks becomes seconds: at 60 ticks a second, going from render time 31.5
        // to 34.5 is 3 / 60 = 0.05 s, so the clock moves 50,000 microseconds. A target in the past
        // gives a negative shift, which is why the sum below is done in double before the cast
        // back to unsigned.
        const double shift = (tick - client->view().render_tick(now)) / NetProtocol::TICK_RATE;
        rig.usec = static_cast<uint64_t>(static_cast<double>(rig.usec) + shift * 1e6);
        rig.graph.step_frame(0.0);
    }
    int64_t stat(const char* key) const { return client->stats().get(key).to_int(); }

    NetClientRig rig;
    NetClient* client = nullptr;
    Level* level = nullptr;
};

TEST_F(Playing, PosesWhatTheSnapshotsSayAndFollowsTheirRunState) {
    Transformable* e = add_entity(ENTITY);
    rig.log->clear();
    NetSnapshot first;
    first.tick = 30;
    NetSnapshot::RunRecord run = NetSnapshot::RunRecord{};
    run.score = 500;
    // Lives are copied from the current state because the record replaces the whole run state, and
    // a default value here could change more than the score.
    run.lives = rig.state->players[0].lives;
    first.runs = {run};
    send(first);
    EXPECT_EQ(rig.state->players[0].score, 500);
    EXPECT_EQ(rig.count("score_changed(0, 500)"), 1);
    snapshot(33, {{ENTITY, 100.0f}});
    rig.usec += 50'000;
    snapshot(36, {{ENTITY, 130.0f}});
    // Tick 34.5 lies halfway between the samples at 33 and 36, so x is 100 + 0.5 * 30 = 115. The
    // 50 ms between the two arrivals match their 3 ticks.
    render_at(34.5);
    EXPECT_NEAR(e->global_position().x, 115.0f, 0.3f);
    EXPECT_EQ(stat("snapshots"), 3);
    EXPECT_EQ(stat("entities"), 1);
    EXPECT_GT(stat("bytes_received"), 0);
}

// The room deflates a snapshot against the one before it, whether or not the client used that
// one (this one comes late and is not shown): every snapshot that arrives is the next one's
// reference.
TEST_F(Playing, ReadsSnapshotsDeflatedAgainstTheOneThatCameBefore) {
    add_entity(ENTITY);
    // Returns the bytes before packing, unlike snapshot(), because pack() takes the plain bytes of
    // the earlier snapshot as its reference.
    const auto plain = [](uint32_t tick, float x) {
        NetSnapshot s;
        s.tick = tick;
        NetSnapshot::Writer w(s);
        Bytes root, visual;
        NetCodec::write(at_x(x), root);
        NetCodec::write(State{}, visual);
        const std::vector<Bytes> tracks = {root, visual};
        w.add_entity(static_cast<uint16_t>(ENTITY), tracks, 3u);
        return w.finish();
    };
    const Bytes first = plain(30, 100.0f);
    const Bytes late = plain(27, 90.0f);
    const Bytes next = plain(33, 110.0f);
    client->on_snapshot(NetProtocol::pack(first, NetProtocol::Packing::DICTIONARY));
    // Tick 27 is older than the 30 already taken, so it is not counted, yet its bytes must replace
    // those of tick 30 as the reference.
    client->on_snapshot(NetProtocol::pack(late, NetProtocol::Packing::DICTIONARY, &first));
    const Bytes chained = NetProtocol::pack(next, NetProtocol::Packing::DICTIONARY, &late);
    // The first byte tells the packing. Without this check the test could pass on a packing that
    // needs no reference at all.
    ASSERT_EQ(chained[0], NetProtocol::DICTIONARY_PACKING);
    client->on_snapshot(chained);
    // Ticks 30 and 33 count and 27 does not. A client that had kept tick 30 as its reference would
    // have read tick 33 against the wrong bytes.
    EXPECT_EQ(stat("snapshots"), 2);
}

TEST_F(Playing, ANewLevelLoadResetsTheViewAndWaitsForItsOwnSnapshots) {
    add_entity(ENTITY);
    snapshot(30, {{ENTITY, 100.0f}});
    // The phase changes and the samples go within this call, before the new level exists. The
    // counters in stats() live on, which is why the later counts continue from 1.
    client->on_control(NetControl::load_level({testing::TEST_LEVEL, 1, 480.0, false}));
    EXPECT_EQ(client->phase, NetClient::Phase::LOADING);
    EXPECT_EQ(client->view().samples_of(ENTITY), nullptr);
    snapshot(33, {{ENTITY, 130.0f}});
    EXPECT_EQ(stat("snapshots"), 1) << "not read while loading";
    ASSERT_TRUE(rig.run_until([&] { return client->level() != nullptr; }));
    // The checksum is taken only once the new level is there, since it has to describe the
    // registry of that level. The following tick 12 would be stale after 30 if the last tick had
    // survived the load.
    client->on_control(NetControl::start(0, client->registry().checksum()));
    snapshot(12);
    EXPECT_EQ(stat("snapshots"), 2) << "ticks start afresh";
}

TEST_F(Playing, HandsAcknowledgementsToThePredictionOfTheOwnSoldier) {
    auto* player = dynamic_cast<Player*>(level->players[0].get());
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(NetWorldView::is_predicted(player));
    int acked = 0;
    rig.net->prediction_ack.connect([&](int64_t, const Dictionary&) { ++acked; });
    // Lets the net tick advance, so that tick - 2 further down names a step the client has really
    // taken.
    rig.frame(10);
    NetSnapshot s;
    s.tick = 30;
    s.ack_tick = -1;
    s.acks = Array{Array{1, player->capture_net_state()}};
    send(s);
    EXPECT_EQ(stat("acks"), 0) << "no input applied yet";
    // The tick has to rise from 30, or the second snapshot would be dropped as stale and its
    // acknowledgement with it.
    s.tick = 33;
    s.ack_tick = static_cast<int32_t>(rig.net->tick - 2);
    send(s);
    EXPECT_EQ(stat("acks"), 1);
    EXPECT_EQ(acked, 1);
}

TEST_F(Playing, ShiftsTheOwnSoldierWithoutAPredictionFromWhereItsStepsLeftIt) {
    auto* player = dynamic_cast<Player*>(level->players[0].get());
    ASSERT_NE(player, nullptr);
    // With its prediction in place the soldier's acknowledgements would go there, and the local
    // shift would not be used. The pointer is cleared too, so the player no longer refers to the
    // removed component.
    if (Node* prediction = player->get_node(PredictionComponent::NODE_NAME)) {
        player->remove_child(prediction);
    }
    player->prediction = nullptr;
    rig.frame(30);
    const int64_t ack = rig.net->tick - 5;
    // Today's position stands in for the one recorded at the acknowledged step five ticks ago.
    // That holds because the soldier gets no input and has had 30 frames to come to rest.
    const Vector2 at = player->global_position();
    NetSnapshot s;
    s.tick = 30;
    s.ack_tick = static_cast<int32_t>(ack);
    // The server places the soldier 2.5 px to the right of where that step left it, so the whole
    // difference is expected as one correction.
    s.acks = Array{Array{1, Dictionary{{"position", at + Vector2(2.5f, 0.0f)}}}};
    send(s);
    EXPECT_NEAR(player->global_position().x - at.x, 2.5f, 1e-4f);
    EXPECT_EQ(stat("corrections"), 1);
    EXPECT_NEAR(client->stats().get("max_correction_px").to_float(), 2.5, 1e-4);
}

// The pools can hold idle nodes as children too, so a node counts only when its scene matches and
// it is active.
size_t active_shots(NetClientRig& rig, const std::string& scene) {
    size_t n = 0;
    const Pools* pools = Services::of(rig.graph).pools();
    for (const std::unique_ptr<Node>& child : pools->children()) {
        n += child->scene_file_path() == scene && Pools::is_active(child.get()) ? 1 : 0;
    }
    return n;
}

TEST_F(Playing, HandsEachKindOfAnEventListToItsPart) {
    // The first snapshot sets the clock offset, without which the render time that decides when
    // the shot is due would mean nothing.
    snapshot(30);
    NetEventList::Spawn spawn;
    spawn.id = ENTITY;
    spawn.scene = "scenes/props/crate";
    spawn.parent = ".";
    spawn.position = {400.0f, 120.0f};
    NetEventList::Shot shot;
    shot.tick = 31;
    shot.weapon = "resources/weapons/pistol";
    shot.origin = {200.0f, 100.0f};
    shot.direction = {1.0f, 0.0f};
    // The client plays slot 0, so this is another player's shot and has to be replayed.
    shot.owner_slot = 1;
    shot.pass_x = std::nan("");
    std::vector<std::string> custom;
    rig.net->net_event.connect(
        [&](const std::string& kind, const Array&) { custom.push_back(kind); });
    rig.log->clear();
    // One list mixes all the kinds. The last message removes an id that is not held, which must
    // not disturb the rest.
    client->on_events(NetEventList::write(
        Array{NetEventList::spawn(spawn), NetEventList::shot(shot),
              NetEventList::event("screen_shake", Array{2.0, 0.3}),
              NetEventList::custom("door_opened", Array{3}), NetEventList::despawn(ENTITY + 1)}));
    EXPECT_NE(client->node_of(ENTITY), nullptr);
    EXPECT_EQ(rig.count("screen_shake"), 1);
    EXPECT_EQ(custom, std::vector<std::string>{"door_opened"});
    const std::string bullet = "scenes/projectiles/bullet";
    EXPECT_EQ(active_shots(rig, bullet), 0u);
    render_at(32.0);
    // The shot is taken from the pool in the frame drawn at tick 32, but is attached only at the
    // end of a frame, so a second one is drawn before counting.
    rig.graph.step_frame(0.0);
    EXPECT_EQ(active_shots(rig, bullet), 1u) << "replayed at its time";

    client->on_events(NetEventList::write(Array{NetEventList::despawn(ENTITY)}));
    EXPECT_EQ(client->node_of(ENTITY), nullptr);
    EXPECT_GT(stat("bytes_received"), 0);
}

}  // namespace
}  // namespace tarvik
