// NetSnapshotStream's snapshots and event lists, byte for byte, against the stream as first
// written: each entity's tracks encoded apart into a block of their own, each client's record
// of what it was sent kept as those blocks, and the outbox kept as messages serialised when the
// list leaves. Web builds and older clients read these bytes, so keyframes, deltas, the
// standalone rhythm, tracks that grow and shrink, entities that leave the interest area and
// come back, forgotten ones, keyframes after a skip, and every kind of message, queued before
// and after the run's start and past the outbox's cap, must all come out the same.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/value_codec.h"
#include "engine/render/animated_sprite.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frames.h"
#include "engine/render/transformable.h"
#include "engine/scene/scene_graph.h"
#include "game/core/camera_frame.h"
#include "game/net/net_event_list.h"
#include "game/net/net_registry.h"
#include "game/net/net_snapshot_stream.h"
#include "game/net/net_world_capture.h"
#include "game/register_game_classes.h"
#include "game/wire/net_codec.h"
#include "game/wire/net_protocol.h"
#include "game/wire/net_snapshot.h"
#include "net_entity_samples.h"

namespace tarvik {
namespace {

using Packing = NetProtocol::Packing;
using Tracks = std::vector<std::pair<int, std::vector<Bytes>>>;

// The first stream: a block per track, compared and copied one by one.
struct FirstStream {
    std::unordered_map<int, std::vector<Bytes>> cache;
    bool keyframe = true;
    size_t names_sent = 0;
    Bytes reference;
    int since_standalone = 0;

    Bytes write(NetSnapshot header, const std::vector<std::string>& names, const Tracks& tracks,
                Packing packing) {
        if (keyframe) cache.clear();
        header.keyframe = keyframe;
        for (size_t i = names_sent; i < names.size(); ++i) header.names.push_back(names[i]);
        names_sent = names.size();
        NetSnapshot::Writer writer(header);
        for (const auto& [id, captured] : tracks) {
            std::vector<Bytes>& cached = cache[id];
            const uint32_t mask = NetSnapshot::changed_mask(cached, captured);
            if (mask == 0) continue;
            cached = captured;
            writer.add_entity(static_cast<uint16_t>(id), captured, mask);
        }
        const bool standalone =
            keyframe || ++since_standalone >= NetSnapshotStream::STANDALONE_EVERY;
        if (standalone) since_standalone = 0;
        keyframe = false;
        Bytes plain = writer.finish();
        Bytes packed = NetProtocol::pack(plain, packing, standalone ? nullptr : &reference);
        reference = std::move(plain);
        return packed;
    }
};

// A level under a frame over (0, 0) .. (480, 270): a crate with a sprite sheet, a walker with
// an animated body and a gun, and a banner of three tracks.
struct Level {
    Level() {
        register_game_classes();
        level = graph.root()->add_new_child<Node>();
        level->set_name("Level");
        frame = graph.root()->add_child(std::make_unique<CameraFrame>());
        frame->set_rect(Rect2(0.0f, 0.0f, 480.0f, 270.0f));
        frames = std::make_shared<SpriteFrames>();
        for (const char* name : {"idle", "walk", "jump"}) {
            frames->add_animation(name, 8.0f, true);
            for (int i = 0; i < 4; ++i) frames->add_frame(name, {"", i, false, {}});
        }
        crate = entity("Crate", {100.0f, 50.0f});
        sheet = crate->get_node("Visual")->add_new_child<Sprite>();
        sheet->set_name("Sheet");
        sheet->set_hframes(4);
        walker = entity("Walker", {200.0f, 60.0f});
        body = walker->get_node("Visual")->add_new_child<AnimatedSprite>();
        body->set_name("Body");
        body->set_frames(frames);
        body->play("idle");
        walker->get_node("Visual")->add_new_child<Sprite>()->set_name("Gun");
        banner = entity("Banner", {300.0f, 20.0f});
        for (const char* name : {"Left", "Right"}) {
            banner->get_node("Visual")->add_new_child<Transformable>()->set_name(name);
        }
        registry.scan(*level, {}, {});
    }
    Transformable* entity(const std::string& name, Vector2 at) {
        return testing::add_sample_entity(*level, name, at);
    }
    // The captured entities' tracks as the first capture had them: each encoded on its own.
    Tracks tracks_apart() {
        Tracks out;
        const NetCodec::Intern intern = [this](std::string_view name) {
            return capture.intern(name);
        };
        for (const NetWorldCapture::World::Entity& e : capture.world().entities) {
            const NetRegistry::Entry* entry = registry.entry(e.id);
            std::vector<Bytes> tracks(entry->tracks.size());
            for (size_t i = 0; i < tracks.size(); ++i) {
                if (Drawable* item = entry->tracks[i].get()) {
                    NetCodec::encode_track(*item, i == 0, capture.world().origin_x, intern,
                                           tracks[i]);
                } else {
                    tracks[i].assign(NetCodec::MIN_TRACK_BYTES, 0);
                }
            }
            out.emplace_back(e.id, std::move(tracks));
        }
        return out;
    }

    SceneGraph graph;
    Node* level = nullptr;
    CameraFrame* frame = nullptr;
    std::shared_ptr<SpriteFrames> frames;
    Transformable* crate = nullptr;
    Sprite* sheet = nullptr;
    Transformable* walker = nullptr;
    AnimatedSprite* body = nullptr;
    Transformable* banner = nullptr;
    Transformable* flare = nullptr;
    NetRegistry registry;
    NetWorldCapture capture;
};

struct Step {
    const char* what;
    void (*change)(Level&, NetSnapshotStream&, FirstStream&);
};

void both_keyframe(NetSnapshotStream& stream, FirstStream& first) {
    EXPECT_TRUE(stream.skip_for_backlog(NetProtocol::BACKLOG_LIMIT + 1));
    first.keyframe = true;
}

const Step STEPS[] = {
    {"the keyframe", [](Level&, NetSnapshotStream&, FirstStream&) {}},
    {"nothing moves", [](Level&, NetSnapshotStream&, FirstStream&) {}},
    {"the crate moves",
     [](Level& l, NetSnapshotStream&, FirstStream&) {
         l.crate->set_position({104.25f, 50.0f});
     }},
    {"the sheet shows another frame",
     [](Level& l, NetSnapshotStream&, FirstStream&) { l.sheet->set_frame(2); }},
    {"the walker walks, a name new to the table",
     [](Level& l, NetSnapshotStream&, FirstStream&) { l.body->play("walk"); }},
    {"the crate turns: its root track grows",
     [](Level& l, NetSnapshotStream&, FirstStream&) { l.crate->set_rotation(0.5f); }},
    {"the crate turns and scales",
     [](Level& l, NetSnapshotStream&, FirstStream&) {
         l.crate->set_scale({2.0f, 2.0f});
     }},
    {"the crate stands square again: its root track shrinks",
     [](Level& l, NetSnapshotStream&, FirstStream&) {
         l.crate->set_rotation(0.0f);
         l.crate->set_scale({1.0f, 1.0f});
     }},
    {"the banner's right half is tinted and turned",
     [](Level& l, NetSnapshotStream&, FirstStream&) {
         auto* right = l.banner->get_node_as<Transformable>("Visual/Right");
         right->set_modulate(Color(1.0f, 0.5f, 0.25f, 1.0f));
         right->set_rotation(-1.0f);
     }},
    {"the walker leaves the interest area",
     [](Level& l, NetSnapshotStream&, FirstStream&) {
         l.walker->set_position({5000.0f, 60.0f});
     }},
    {"far away it jumps", [](Level& l, NetSnapshotStream&, FirstStream&) { l.body->play("jump"); }},
    {"it comes back",
     [](Level& l, NetSnapshotStream&, FirstStream&) {
         l.walker->set_position({210.0f, 60.0f});
     }},
    {"the gun is gone",
     [](Level& l, NetSnapshotStream&, FirstStream&) {
         Node* gun = l.walker->get_node("Visual/Gun");
         gun->parent()->remove_child(gun);
     }},
    {"a run-time flare joins",
     [](Level& l, NetSnapshotStream&, FirstStream&) {
         l.flare = l.entity("Flare", {150.0f, 100.0f});
         l.flare->get_node("Visual")->add_new_child<Sprite>()->set_name("Glow");
         ASSERT_NE(l.registry.add_dynamic(*l.flare), nullptr);
     }},
    {"the flare goes and is forgotten",
     [](Level& l, NetSnapshotStream& stream, FirstStream& first) {
         const int id = l.registry.id_of(l.flare);
         l.registry.remove(id);
         stream.forget(id);
         first.cache.erase(id);
     }},
    {"a skipped snapshot: a keyframe next",
     [](Level& l, NetSnapshotStream& stream, FirstStream& first) {
         l.crate->set_position({90.0f, 40.0f});
         both_keyframe(stream, first);
     }},
    {"a delta after the keyframe",
     [](Level& l, NetSnapshotStream&, FirstStream&) { l.body->play("idle"); }},
};

TEST(NetSnapshotStreamBytes, SnapshotsAreTheBytesOfTheFirstStreamStepByStep) {
    for (const Packing packing : {Packing::DEFLATE, Packing::DICTIONARY}) {
        SCOPED_TRACE(packing == Packing::DEFLATE ? "deflate" : "dictionary");
        Level l;
        NetSnapshotStream stream;
        FirstStream first;
        uint32_t tick = 0;
        const auto compare = [&](const char* what) {
            SCOPED_TRACE(what);
            l.capture.capture(l.frame, l.registry);
            NetSnapshot header;
            header.tick = tick += NetProtocol::SNAPSHOT_EVERY;
            header.origin_x = l.capture.world().origin_x;
            header.runs = {{1200, 3, 10, 0, 40, 31}};
            const Bytes expected =
                first.write(header, l.capture.names(), l.tracks_apart(), packing);
            EXPECT_EQ(stream.write_snapshot(header, l.capture, packing), expected);
        };
        for (const Step& step : STEPS) {
            step.change(l, stream, first);
            compare(step.what);
        }
        // Long enough to pass a standalone snapshot, with something moving in each.
        for (int i = 0; i < 2 * NetSnapshotStream::STANDALONE_EVERY; ++i) {
            l.crate->set_position({90.0f + static_cast<float>(i), 40.0f});
            if (i % 3 == 0) l.body->set_frame(i % 4);
            compare("steady play");
        }
    }
}

// Entities come and go and their tracks grow over a long run, so the stream's record of what
// it sent is moved and packed together many times over; it must still match.
TEST(NetSnapshotStreamBytes, ManyEntitiesComingGoingAndGrowingStayTheSameBytes) {
    Level l;
    NetSnapshotStream stream;
    FirstStream first;
    std::vector<Transformable*> alive;
    for (int i = 0; i < 1000; ++i) {
        SCOPED_TRACE(i);
        auto* spark = l.entity("Spark" + std::to_string(i), {float(i % 400), float(i % 200)});
        spark->get_node("Visual")->add_new_child<Sprite>()->set_name("Glow");
        ASSERT_NE(l.registry.add_dynamic(*spark), nullptr);
        alive.push_back(spark);
        // Every other spark turns, which lengthens its root track once.
        if (i % 2 == 0) alive[alive.size() / 2]->set_rotation(0.1f * static_cast<float>(i));
        if (alive.size() > 12) {
            const int id = l.registry.id_of(alive.front());
            l.registry.remove(id);
            stream.forget(id);
            first.cache.erase(id);
            alive.erase(alive.begin());
        }
        l.capture.capture(l.frame, l.registry);
        NetSnapshot header;
        header.tick = static_cast<uint32_t>(i);
        const Bytes expected =
            first.write(header, l.capture.names(), l.tracks_apart(), Packing::DEFLATE);
        ASSERT_EQ(stream.write_snapshot(header, l.capture, Packing::DEFLATE), expected);
    }
}

// Messages of every kind, with values whose bytes differ where their values compare equal.
Array messages() {
    NetEventList::Shot shot;
    shot.tick = 1234;
    shot.weapon = "resources/weapons/pistol";
    shot.origin = {100.25f, -3.5f};
    shot.direction = {0.6f, -0.8f};
    shot.team = 1;
    shot.owner_slot = 1;
    shot.shot_index = int64_t{1} << 40;
    shot.pass_x = std::nan("");
    NetEventList::Spawn spawn{40000,
                              "scenes/pickups/medal",
                              "Items",
                              {512.0f, 96.0f},
                              Dictionary{{"value", 50}, {"kind", "gold"}}};
    return Array{
        NetEventList::shot(shot),
        NetEventList::audio(0, "play_sfx", Array{"shot", -0.0}),
        NetEventList::spawn(spawn),
        NetEventList::event("boss_hit", Array{0.0, Vector2(1, 2), Array{Color(1, 0, 0, 1)}}),
        NetEventList::despawn(40000),
        NetEventList::custom("say", Array{std::string("h\xc3\xa9 \xe2\x9c\x93"), true, Variant()}),
        NetEventList::despawn(77),
        Array{},
        Array{Variant(int64_t{-1})},
    };
}

// The lists the first stream sent: its outbox as values, serialised when it left.
struct FirstOutbox {
    Array outbox;
    bool started = false;
    Bytes take(Packing packing) {
        if (!started || outbox.empty()) return {};
        Bytes packed = NetEventList::write(outbox, packing);
        outbox.clear();
        return packed;
    }
};

TEST(NetSnapshotStreamBytes, EventListsAreTheBytesOfTheFirstStream) {
    const Array all = messages();
    const Array resync{NetEventList::despawn(30), all[2]};
    for (const Packing packing : {Packing::DEFLATE, Packing::DICTIONARY}) {
        SCOPED_TRACE(packing == Packing::DEFLATE ? "deflate" : "dictionary");
        NetSnapshotStream stream;
        FirstOutbox first;
        const NetSnapshotStream::ResyncList list = [&] { return resync; };
        // Before the start: nothing leaves, and the spawns and removals waiting are dropped.
        for (const Variant& m : all) {
            stream.queue(m, list);
            first.outbox.push_back(m);
        }
        EXPECT_TRUE(stream.take_events(packing).empty());
        EXPECT_EQ(stream.outbox(), first.outbox);
        stream.start(resync);
        Array started = resync;
        for (const Variant& m : first.outbox) {
            const std::string_view kind = NetEventList::kind(m);
            if (kind != NetEventList::SPAWN && kind != NetEventList::DESPAWN) started.push_back(m);
        }
        first.outbox = started;
        first.started = true;
        EXPECT_EQ(stream.outbox(), first.outbox);
        EXPECT_EQ(stream.take_events(packing), first.take(packing)) << "the list at the start";

        // One message a tick, each kind alone, given as values and as bytes.
        for (size_t i = 0; i < all.size(); ++i) {
            SCOPED_TRACE(i);
            if (i % 2 == 0) {
                stream.queue(all[i], list);
            } else {
                stream.queue_encoded(ValueCodec::encode(all[i]), NetEventList::kind(all[i]), list);
            }
            first.outbox.push_back(all[i]);
            EXPECT_EQ(stream.take_events(packing), first.take(packing));
        }
        // A tick of all of them, shared with a second client as a room does.
        NetSnapshotStream other;
        other.start({});
        for (const Variant& m : all) {
            stream.queue(m, list);
            other.queue(m, list);
            first.outbox.push_back(m);
        }
        NetSnapshotStream::SharedEvents shared;
        const Bytes expected = first.take(packing);
        EXPECT_EQ(stream.take_events(packing, shared), expected);
        EXPECT_EQ(other.take_events(packing, shared), expected);

        // Past the cap the outbox is the resync list.
        for (size_t i = 0; i <= NetSnapshotStream::OUTBOX_MAX; ++i) stream.queue(all[i % 5], list);
        first.outbox = resync;
        EXPECT_EQ(stream.take_events(packing), first.take(packing)) << "after the cap";
        EXPECT_TRUE(stream.take_events(packing).empty());
    }
}

}  // namespace
}  // namespace tarvik
