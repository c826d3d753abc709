/*
 * Sends track states through write() and decode_track(), reads them from nodes with capture() and
 * encode_track(), and puts them back on nodes with apply_track(). Positions travel as 16-bit
 * counts of quarter pixels, and the remaining fields are added only when needed, which the
 * expected sizes pin down. Animation names travel as indices: the sender's intern callback hands
 * them out, and the receiver needs a name table in the same order. Because rounding loses detail,
 * several tests encode a decoded state again and compare bytes instead of numbers.
 */
#include "game/wire/net_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../net/net_samples.h"
#include "engine/core/byte_reader.h"
#include "engine/core/math.h"
#include "engine/render/animated_sprite.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frames.h"
#include "engine/scene/scene_graph.h"
#include "engine/ui/control.h"

namespace tarvik {
namespace {

using State = NetCodec::TrackState;

Bytes bytes_of(const State& s) {
    Bytes out;
    NetCodec::write(s, out);
    return out;
}

// Also requires the reader to stand at the end, so decoding uses up exactly what write() produced,
// no more and no less.
State read_back(const Bytes& bytes) {
    ByteReader r(bytes);
    State s;
    EXPECT_TRUE(NetCodec::decode_track(r, s));
    EXPECT_TRUE(r.at_end());
    return s;
}

std::shared_ptr<SpriteFrames> walk_and_die() {
    auto frames = std::make_shared<SpriteFrames>();
    for (const char* name : {"walk", "die"}) {
        frames->add_animation(name, 8.0f, true);
        for (int i = 0; i < 8; ++i) frames->add_frame(name, {"", i, false, {}});
    }
    return frames;
}

TEST(NetCodec, TracksCostBytesOnlyForWhatDiffersFromTheDefaults) {
    struct Case {
        const char* name;
        State state;
        size_t size;
    };
    const std::vector<State> samples = testing::sample_tracks();
    // The least is 5 bytes: one leading byte and two for each coordinate. Rotation adds 2, scale
    // 4, tint 4, an animation with its frame 3 and a sheet frame 2, so the fourth sample takes 5 +
    // 2 + 4 + 4 + 3 = 18.
    const Case cases[] = {
        {"invisible at the origin", samples[0], 5},
        {"only moved", samples[1], 5},
        {"animated", samples[2], 8},
        {"rotated, scaled, tinted, animated", samples[3], 18},
        {"sheet frame", samples[4], 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = bytes_of(c.state);
        EXPECT_EQ(bytes.size(), c.size);
        const State back = read_back(bytes);
        EXPECT_EQ(bytes_of(back), bytes);            // what was read encodes to the same bytes
        EXPECT_EQ(back.position, c.state.position);  // quarter pixels survive exactly
        EXPECT_EQ(back.animation, c.state.animation);
        EXPECT_EQ(back.frame, c.state.frame);
        EXPECT_NEAR(back.rotation, c.state.rotation, 1e-4);
        EXPECT_NEAR(back.scale.x, c.state.scale.x, 1.0 / 512);
        EXPECT_NEAR(back.modulate.g, c.state.modulate.g, 1.0 / 255);
    }
    EXPECT_EQ(bytes_of(samples[0]), (Bytes{0, 0, 0, 0, 0}));
}

TEST(NetCodec, OutOfRangeValuesAreClampedOrWrapped) {
    State far;
    // 9000 px are 36000 quarter pixels, beyond the 16-bit limit of 32767, so 8191.75 arrives; the
    // negative side stops at -8192.
    far.position = {9000.0f, -9000.0f};
    State turned;
    turned.rotation = 3.0f * math::PI / 2.0f;
    State anim;
    // With an animation the frame has one byte and stops at 255; without one it has two and stops
    // at 65535.
    anim.animation = 0;
    anim.frame = 300;
    State sheet;
    sheet.frame = 70000;
    EXPECT_EQ(read_back(bytes_of(far)).position, Vector2(32767.0f / 4, -32768.0f / 4));
    EXPECT_NEAR(read_back(bytes_of(turned)).rotation, -math::PI / 2, 1e-4);
    // A half turn reads back as one and encodes to the very same steps.
    for (const float half : {math::PI, -math::PI, math::PI - 1e-4f}) {
        State s;
        s.rotation = half;
        // Compared as bytes, since pi and -pi are the same turn but far apart as numbers.
        EXPECT_EQ(bytes_of(read_back(bytes_of(s))), bytes_of(s)) << half;
    }
    EXPECT_EQ(read_back(bytes_of(anim)).frame, 255);
    EXPECT_EQ(read_back(bytes_of(sheet)).frame, 65535);
}

TEST(NetCodec, CaptureTakesTheRootInTheWorldAndChildrenRelativeToTheirParent) {
    SceneGraph graph;
    auto* root = graph.root()->add_child(std::make_unique<Transformable>());
    // 9000 would be clamped if sent as it is. Less the origin of 8960 passed below, it becomes 40
    // and fits.
    root->set_position({9000.0f, 50.0f});
    auto* body = root->add_child(std::make_unique<AnimatedSprite>());
    body->set_frames(walk_and_die());
    body->play("die");
    body->set_frame(3);
    body->set_flip_h(true);
    body->set_position({0.0f, 10000.0f});
    std::vector<std::string> table;
    // Gives each call a new index without looking for repeats, so the table also shows how often a
    // name was asked for: once for the body and not at all for the root.
    const NetCodec::Intern intern = [&](std::string_view name) {
        table.emplace_back(name);
        return static_cast<int>(table.size() - 1);
    };
    const State r = read_back([&] {
        Bytes b;
        NetCodec::encode_track(*root, true, 8960.0f, intern, b);
        return b;
    }());
    EXPECT_EQ(r.position, Vector2(40.0f, 50.0f));
    EXPECT_TRUE(r.visible);
    EXPECT_EQ(r.animation, -1);
    const State b = NetCodec::capture(*body, false, 8960.0f, intern);
    EXPECT_EQ(b.animation, 0);
    EXPECT_EQ(table, std::vector<std::string>{"die"});
    EXPECT_EQ(b.frame, 3);
    EXPECT_TRUE(b.flip_h);
    EXPECT_TRUE(b.playing);
    EXPECT_EQ(read_back(bytes_of(b)).position.y, 32767.0f / 4);  // clamped below its parent
}

TEST(NetCodec, ApplyMovesOnlyPastHalfAQuantumAndFollowsFramesLoosely) {
    SceneGraph graph;
    auto* root = graph.root()->add_child(std::make_unique<Transformable>());
    auto* body = root->add_child(std::make_unique<AnimatedSprite>());
    body->set_frames(walk_and_die());
    body->play("walk");
    const std::vector<std::string> names{"walk", "die"};

    State s;
    s.visible = true;
    s.playing = true;
    s.animation = 0;
    // The threshold is half a quarter pixel, 0.125: an offset of 0.1 is within rounding and would
    // only make the node jitter.
    s.position = {0.1f, 0.0f};
    s.frame = 1;
    NetCodec::apply_track(*body, s, false, names);
    EXPECT_EQ(body->position(), Vector2(0, 0));  // 0.1 px: left where it is
    EXPECT_EQ(body->frame(), 0);                 // one frame behind: kept
    s.position = {0.25f, 0.0f};
    s.frame = 2;
    NetCodec::apply_track(*body, s, false, names);
    EXPECT_EQ(body->position(), Vector2(0.25f, 0));
    EXPECT_EQ(body->frame(), 2);  // two frames behind: jumps

    // On a change of animation the frame is taken exactly as sent; the tolerance of one frame
    // applies while the same animation goes on.
    s.animation = 1;
    s.frame = 5;
    s.playing = false;
    NetCodec::apply_track(*body, s, false, names);
    EXPECT_EQ(body->animation(), "die");
    EXPECT_EQ(body->frame(), 5);
    EXPECT_FALSE(body->is_playing());

    // An index the table lacks leaves the animation but applies the rest.
    s.animation = 9;
    // Frame 0 belongs to the animation that could not be found, so it is dropped with it and the
    // body stays on 5.
    s.frame = 0;
    s.visible = false;
    s.flip_h = true;
    s.modulate = Color(1, 0, 0, 1);
    NetCodec::apply_track(*body, s, false, names);
    EXPECT_EQ(body->animation(), "die");
    EXPECT_EQ(body->frame(), 5);
    EXPECT_FALSE(body->is_visible());
    EXPECT_TRUE(body->is_flipped_h());
    EXPECT_EQ(body->modulate(), Color(1, 0, 0, 1));

    State at;
    at.position = {500.0f, 20.0f};
    root->set_position({100.0f, 0.0f});
    // Passing true makes the position a world position, the counterpart of how capture takes the
    // root.
    NetCodec::apply_track(*root, at, true, names);
    EXPECT_EQ(root->global_position(), Vector2(500.0f, 20.0f));
}

TEST(NetCodec, AControlTrackCarriesItsPositionRotationAndScale) {
    struct Case {
        const char* name;
        float rotation;
        Vector2 scale;
        float sent_rotation;  // as it arrives
        size_t size;
    };
    const Case cases[] = {
        {"upright", 0.0f, {1.0f, 1.0f}, 0.0f, 5},
        {"turned a quarter", math::PI / 2.0f, {1.0f, 1.0f}, math::PI / 2.0f, 7},
        {"turned past a half, stretched",
         3.0f * math::PI / 2.0f,
         {2.0f, 0.5f},
         -math::PI / 2.0f,
         11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneGraph server;
        auto* shown = server.root()->add_child(std::make_unique<Control>());
        shown->set_size({40.0f, 8.0f});
        shown->set_position({12.0f, -6.5f});
        shown->set_rotation(c.rotation);
        shown->set_scale(c.scale);
        Bytes bytes;
        // A Control has no animation to name, so no intern callback is needed.
        NetCodec::encode_track(*shown, false, 0.0f, nullptr, bytes);
        EXPECT_EQ(bytes.size(), c.size);
        const State state = read_back(bytes);
        EXPECT_EQ(bytes_of(state), bytes);

        SceneGraph client;
        auto* copy = client.root()->add_child(std::make_unique<Control>());
        // The size is not part of a track, so the receiving side sets its own.
        copy->set_size({40.0f, 8.0f});
        NetCodec::apply_track(*copy, state, false, {});
        EXPECT_EQ(copy->position(), Vector2(12.0f, -6.5f));
        EXPECT_NEAR(copy->rotation(), c.sent_rotation, 1e-4);
        EXPECT_EQ(copy->scale(), c.scale);
    }
}

TEST(NetCodec, ASpriteKeepsItsFrameWhenNoneOrAnImpossibleOneArrives) {
    SceneGraph graph;
    auto* sprite = graph.root()->add_child(std::make_unique<Sprite>());
    // Four columns make 0 to 3 the valid frames, so 4 is the first impossible one.
    sprite->set_hframes(4);
    sprite->set_frame(2);
    State s;
    s.frame = -1;
    NetCodec::apply_track(*sprite, s, false, {});
    EXPECT_EQ(sprite->frame(), 2);
    s.frame = 4;
    NetCodec::apply_track(*sprite, s, false, {});
    EXPECT_EQ(sprite->frame(), 2);
    s.frame = 3;
    NetCodec::apply_track(*sprite, s, false, {});
    EXPECT_EQ(sprite->frame(), 3);
}

TEST(NetCodec, BlendsPositionAndTheShorterArcAndExtrapolatesPastOne) {
    State from;
    from.position = {0.0f, 0.0f};
    // From 3 to -3 the direct way is 6 radians, the way across pi about 0.28. Halfway may come out
    // as pi or -pi, hence the absolute value below.
    from.rotation = 3.0f;
    from.frame = 4;
    State to = from;
    to.position = {10.0f, -4.0f};
    to.rotation = -3.0f;
    to.frame = 9;
    const State half = NetCodec::lerp_track(from, to, 0.5f);
    EXPECT_EQ(half.position, Vector2(5.0f, -2.0f));
    EXPECT_NEAR(std::fabs(half.rotation), math::PI, 1e-3);  // across pi, not through 0
    // Frames are not blended: the earlier state's frame stays.
    EXPECT_EQ(half.frame, 4);
    EXPECT_EQ(NetCodec::lerp_track(from, to, 1.5f).position, Vector2(15.0f, -6.0f));
}

TEST(NetCodec, TruncatedTracksAreRefused) {
    // The fullest sample, so the cuts fall into each kind of optional field.
    const Bytes full = bytes_of(testing::sample_tracks()[3]);
    for (size_t cut = 0; cut < full.size(); ++cut) {
        ByteReader r(full.data(), cut);
        State s;
        // A value set beforehand shows that a failed decode resets the whole state and leaves
        // neither old nor half-read fields.
        s.frame = 77;
        EXPECT_FALSE(NetCodec::decode_track(r, s)) << cut;
        EXPECT_EQ(s, State());
    }
}

}  // namespace
}  // namespace tarvik
