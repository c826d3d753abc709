// NetWorldCapture: which entities one capture holds (the frame's rectangle grown by the margin,
// its edges, players and always-relevant entities anywhere), the origin that track 0 is relative
// to, a freed display item, and the name table.
#include "game/net/net_world_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/byte_reader.h"
#include "engine/render/animated_sprite.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frames.h"
#include "engine/render/transformable.h"
#include "engine/scene/scene_graph.h"
#include "game/core/camera_frame.h"
#include "game/net/net_entity.h"
#include "game/net/net_registry.h"
#include "game/player/player.h"
#include "game/register_game_classes.h"
#include "game/wire/net_codec.h"
#include "game/wire/net_protocol.h"
#include "net_entity_samples.h"

namespace tarvik {
namespace {

// A level with entities where the test puts them, and a frame over (1000, 0) .. (1480, 270).
struct World {
    // The frame is a sibling of the level, not a child, so a scan of the level does not pass
    // through it. It spans 1000 to 1480 across and 0 to 270 down.
    World() {
        register_game_classes();
        level = graph.root()->add_new_child<Node>();
        level->set_name("Level");
        frame = graph.root()->add_child(std::make_unique<CameraFrame>());
        frame->set_rect(Rect2(1000.0f, 0.0f, 480.0f, 270.0f));
    }
    // Without a parent the entity goes under the level. The sprite below "Visual" gives it three
    // tracks: root, Visual and Sprite. The entity is unknown to the registry until a scan or
    // add_dynamic takes it in.
    Transformable* entity(const std::string& name, Vector2 at, Node* parent = nullptr) {
        Transformable* root =
            testing::add_sample_entity(parent != nullptr ? *parent : *level, name, at);
        root->get_node("Visual")->add_new_child<Sprite>()->set_name("Sprite");
        return root;
    }
    // Sorted, so the tests do not depend on the order of capture. It looks ids up in this World's
    // own registry and uses the node at once, so it must not be called after a capture made from
    // another registry.
    std::vector<std::string> captured() const {
        std::vector<std::string> names;
        for (const NetWorldCapture::World::Entity& e : capture.world().entities) {
            names.push_back(registry.node_of(e.id)->name());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declared first and so destroyed last: the registry and the capture go before the nodes they
    // refer to. The graph owns the nodes behind level and frame.
    SceneGraph graph;
    Node* level = nullptr;
    CameraFrame* frame = nullptr;
    NetRegistry registry;
    NetWorldCapture capture;
};

// An entity's tracks apart, each as long as its flag byte says.
std::vector<Bytes> split(const NetWorldCapture::World& world,
                         const NetWorldCapture::World::Entity& entity) {
    // An entity's tracks lie end to end with no stored lengths, so the start of each one is known
    // only after the flag byte of the one before has been read.
    const std::span<const uint8_t> run = world.tracks(entity);
    std::vector<Bytes> tracks;
    size_t at = 0;
    for (uint32_t i = 0; i < entity.track_count; ++i) {
        const size_t size = at < run.size() ? NetCodec::track_size(run[at]) : 0;
        EXPECT_LE(at + size, run.size()) << "track " << i << " runs past the entity";
        // The checks above do not stop the function. A size of 0 would never move forward, and a
        // track past the end would copy bytes outside the span, so the loop has to leave here.
        if (size == 0 || at + size > run.size()) break;
        tracks.emplace_back(run.begin() + at, run.begin() + at + size);
        at += size;
    }
    EXPECT_EQ(at, run.size()) << "bytes after the entity's last track";
    return tracks;
}

NetCodec::TrackState decode(const Bytes& bytes) {
    ByteReader reader(bytes);
    NetCodec::TrackState state;
    EXPECT_TRUE(NetCodec::decode_track(reader, state));
    return state;
}

TEST(NetWorldCapture, HoldsWhatLiesNearTheFrameAndPlayersAndAlwaysRelevantOnesAnywhere) {
    World w;
    // The interest area: (936, -64) inclusive to (1544, 334) exclusive.
    w.entity("Inside", {1100.0f, 100.0f});
    // This entity and the next lie exactly on the inclusive edges, 1000 - 64 = 936 and 0 - 64 =
    // -64, and are held. The two after them lie on the exclusive ones, 1480 + 64 = 1544 and 270 +
    // 64 = 334, and are left out.
    w.entity("LeftEdge", {936.0f, 100.0f});
    w.entity("TopEdge", {1100.0f, -64.0f});
    w.entity("RightEdge", {1544.0f, 100.0f});
    w.entity("BottomEdge", {1100.0f, 334.0f});
    w.entity("FarAway", {5000.0f, 100.0f});
    Transformable* relevant = w.entity("AlwaysRelevant", {-5000.0f, 100.0f});
    relevant->add_new_child<NetEntity>()->always_relevant = true;
    auto player = std::make_unique<Player>();
    player->set_name("Player0");
    Player* p = w.level->add_child(std::move(player));
    p->set_position({9000.0f, 100.0f});
    p->add_new_child<Transformable>()->set_name("Visual");
    // The player stands under the level and is also passed in the list of players. It must still
    // count once, which the total of 8 below confirms: seven placed entities and one player.
    w.registry.scan(*w.level, {p}, {});

    w.capture.capture(w.frame, w.registry);
    EXPECT_EQ(w.captured(), (std::vector<std::string>{"AlwaysRelevant", "Inside", "LeftEdge",
                                                      "Player0", "TopEdge"}));
    EXPECT_EQ(w.capture.world().frame, w.frame);

    // Without a frame the level is captured whole; the buffers of the last capture are reused.
    w.capture.capture(nullptr, w.registry);
    EXPECT_EQ(w.capture.world().entities.size(), 8u);
    EXPECT_EQ(w.capture.world().origin_x, 0.0f);
    w.capture.capture(w.frame, w.registry);
    // Back to 5 after the capture of 8, so nothing of the larger one may remain in the reused
    // buffers.
    EXPECT_EQ(w.capture.world().entities.size(), 5u);
}

// The left edge 1000 rounds down to 3 * 256 = 768, so a crate at x 1100 is stored at 1100 - 768 =
// 332. Only x is shifted; y stays 100. A reader has to add the origin back to track 0 and to no
// other track.
TEST(NetWorldCapture, TrackZeroIsRelativeToTheFramesLeftEdgeRoundedDownTo256) {
    World w;
    Transformable* crate = w.entity("Crate", {1100.0f, 100.0f});
    crate->get_node_as<Transformable>("Visual")->set_position({3.0f, 4.0f});
    w.registry.scan(*w.level, {}, {});
    const NetWorldCapture::World& world = w.capture.capture(w.frame, w.registry);
    EXPECT_EQ(world.origin_x, 768.0f);
    ASSERT_EQ(world.entities.size(), 1u);
    EXPECT_EQ(world.entities[0].id, w.registry.id_of(crate));
    const std::vector<Bytes> tracks = split(world, world.entities[0]);
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_EQ(decode(tracks[0]).position, Vector2(332.0f, 100.0f));
    EXPECT_EQ(decode(tracks[1]).position, Vector2(3.0f, 4.0f)) << "below the root: its own";
}

TEST(NetWorldCapture, ADisplayItemThatIsGoneIsAnInvisibleItemAtTheOrigin) {
    World w;
    Transformable* crate = w.entity("Crate", {1100.0f, 100.0f});
    w.registry.scan(*w.level, {}, {});
    Node* sprite = crate->get_node("Visual/Sprite");
    // The sprite is taken away after the scan, so the registry still lists it when the capture
    // comes to read it.
    sprite->parent()->remove_child(sprite);
    const NetWorldCapture::World& world = w.capture.capture(w.frame, w.registry);
    ASSERT_EQ(world.entities.size(), 1u);
    // The track is kept as zero bytes and not left out, so the entity still ends in a track for
    // the missing item. Its flag byte of 0 must give the length MIN_TRACK_BYTES, or split would
    // report a mismatch.
    EXPECT_EQ(split(world, world.entities[0]).back(), Bytes(NetCodec::MIN_TRACK_BYTES, 0));
}

// The capture keeps its own list of the registry's entities between snapshot ticks: every
// change of the registry, or another registry, must reach the next capture.
TEST(NetWorldCapture, EveryChangeOfTheRegistryReachesTheNextCapture) {
    World w;
    Transformable* crate = w.entity("Crate", {1100.0f, 100.0f});
    w.entity("Barrel", {1200.0f, 100.0f});
    w.registry.scan(*w.level, {}, {});
    w.capture.capture(w.frame, w.registry);
    EXPECT_EQ(w.captured(), (std::vector<std::string>{"Barrel", "Crate"}));

    Transformable* flare = w.entity("Flare", {1300.0f, 100.0f});
    // Takes in a single entity without a new scan, so the capture has to notice the change by
    // itself.
    ASSERT_NE(w.registry.add_dynamic(*flare), nullptr);
    w.capture.capture(w.frame, w.registry);
    EXPECT_EQ(w.captured(), (std::vector<std::string>{"Barrel", "Crate", "Flare"})) << "added";

    // Only the registry forgets the crate; its node stays in the level. That is why the later scan
    // finds it again, while the freed flare does not return.
    w.registry.remove(w.registry.id_of(crate));
    w.capture.capture(w.frame, w.registry);
    EXPECT_EQ(w.captured(), (std::vector<std::string>{"Barrel", "Flare"})) << "removed";

    // Freed without leaving the registry: skipped, and no track of it read.
    flare->parent()->remove_child(flare);
    w.capture.capture(w.frame, w.registry);
    EXPECT_EQ(w.captured(), (std::vector<std::string>{"Barrel"})) << "freed";

    w.registry.clear();
    w.capture.capture(w.frame, w.registry);
    EXPECT_TRUE(w.capture.world().entities.empty()) << "cleared";

    w.registry.scan(*w.level, {}, {});
    w.capture.capture(w.frame, w.registry);
    EXPECT_EQ(w.captured(), (std::vector<std::string>{"Barrel", "Crate"})) << "scanned again";

    // Another registry, made where nothing else ever stood in it, with only the crate.
    World other;
    other.entity("Crate", {1100.0f, 100.0f});
    NetRegistry second;
    second.scan(*other.level, {}, {});
    // Versions have to differ between registries, not only between states of one. A capture that
    // compared equal numbers would go on using the list of the first registry.
    EXPECT_NE(second.version(), w.registry.version());
    w.capture.capture(w.frame, second);
    ASSERT_EQ(w.capture.world().entities.size(), 1u);
    // Asked of the second registry, since an id has meaning only in the registry that gave it out.
    EXPECT_EQ(second.node_of(w.capture.world().entities[0].id)->name(), "Crate");
}

// A name keeps its index for the life of the capture, and new names go to the end. "run" stays at
// 0 although no sprite plays it, "walk" joins at 2 in the first capture, and "jump" in the second
// finds its old index 1.
TEST(NetWorldCapture, AnimationNamesJoinTheTableOnceInTheOrderMet) {
    World w;
    EXPECT_EQ(w.capture.intern("run"), 0);
    EXPECT_EQ(w.capture.intern("jump"), 1);
    EXPECT_EQ(w.capture.intern("run"), 0);
    Transformable* walker = w.entity("Walker", {1100.0f, 100.0f});
    auto frames = std::make_shared<SpriteFrames>();
    for (const char* name : {"jump", "walk"}) {
        frames->add_animation(name, 8.0f, true);
        frames->add_frame(name, {"", 0, false, {}});
    }
    auto* body = walker->get_node("Visual")->add_new_child<AnimatedSprite>();
    body->set_name("Body");
    body->set_frames(frames);
    body->play("walk");
    w.registry.scan(*w.level, {}, {});
    w.capture.capture(w.frame, w.registry);
    body->play("jump");
    w.capture.capture(w.frame, w.registry);
    EXPECT_EQ(w.capture.names(), (std::vector<std::string>{"run", "jump", "walk"}));
    const NetWorldCapture::World& world = w.capture.world();
    ASSERT_EQ(world.entities.size(), 1u);
    // Body was added to Visual after Sprite, so its track is the last one. It carries the table
    // index of "jump", not the animation's place within its own frames, which would be 0.
    EXPECT_EQ(decode(split(world, world.entities[0]).back()).animation, 1);
}

}  // namespace
}  // namespace tarvik
