// Writing and reading the snapshots of a level-3 sized room: two players, 140 enemies spread
// over the level, their shots as shot messages. Reports the bytes of one snapshot: a keyframe
// (every entity, every track) and, in steady play, a delta of what moved since the last one
// inside the interest area around the screen, with the bytes per second at 20 snapshots, the
// share of the player's ack body in it, and the bytes of an event list with one shot.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/rng.h"
#include "engine/core/value_writer.h"
#include "engine/render/animated_sprite.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frames.h"
#include "engine/scene/scene_graph.h"
#include "game/core/player_net_state.h"
#include "game/net/net_event_list.h"
#include "game/wire/net_codec.h"
#include "game/wire/net_protocol.h"
#include "game/wire/net_snapshot.h"

namespace tarvik {
namespace {

constexpr int ENEMIES = 140;
constexpr float LEVEL_WIDTH = 14000.0f;
constexpr float VIEW_WIDTH = 480.0f;
constexpr double SNAPSHOT_STEP = NetProtocol::SNAPSHOT_EVERY / double(NetProtocol::TICK_RATE);

struct Entity {
    uint16_t id = 0;
    Transformable* root = nullptr;
    std::vector<Drawable*> tracks;
    float speed = 0.0f;  ///< px/s
};

std::shared_ptr<SpriteFrames> body_frames() {
    auto frames = std::make_shared<SpriteFrames>();
    for (const char* name : {"idle", "run", "shoot", "die"}) {
        frames->add_animation(name, 10.0f, true);
        for (int i = 0; i < 8; ++i) frames->add_frame(name, {"", i, false, {}});
    }
    return frames;
}

/// The player's prediction state as its ack body carries it (the keys of the player's and its
/// weapon handler's net state).
Dictionary player_state(Vector2 at) {
    return Dictionary{
        {"position", at},
        {"velocity", Vector2(90, 0)},
        {"on_floor", true},
        {"state", "Run"},
        {"cut_done", false},
        {"death_type", 0},
        {"coyote", 0.1},
        {"jump_buffer", 0.0},
        {"drop", 0.0},
        {"mask", 3},
        {"stance", 0},
        {"air_jumps", 0},
        {"armor", 0},
        {"facing", 1},
        {"aim_raw", 0.0},
        {"invincible", 0.0},
        {"input_enabled", true},
        {"driving", false},
        {"frame_clamps", 0},
        {"weapon", "resources/weapons/pistol"},
        {"ammo", -1},
        {"cooldown", 0.05},
        {"since_shot", 0.3},
        {"suppressed", 0.0},
        {"shot_index", 57},
    };
}

class Room {
public:
    Room() {
        Rng rng(3);
        const auto frames = body_frames();
        for (int i = 0; i < 2 + ENEMIES; ++i) {
            const bool player = i < 2;
            Entity e;
            e.id = static_cast<uint16_t>(player ? 1 + i : 16 + i);
            e.root = _graph.root()->add_child(std::make_unique<Transformable>());
            e.root->set_position(player ? Vector2(100.0f + 40.0f * i, 200.0f)
                                        : Vector2(rng.randf_range(0, LEVEL_WIDTH), 200.0f));
            e.tracks.push_back(e.root);
            auto* visual = e.root->add_child(std::make_unique<Transformable>());
            auto* body = visual->add_child(std::make_unique<AnimatedSprite>());
            body->set_frames(frames);
            body->play(player ? "run" : "idle");
            e.tracks.push_back(body);
            if (player) {
                auto* legs = visual->add_child(std::make_unique<AnimatedSprite>());
                legs->set_frames(frames);
                legs->play("run");
                e.tracks.push_back(legs);
            }
            auto* gun = visual->add_child(std::make_unique<Sprite>());
            gun->set_hframes(4);
            e.tracks.push_back(gun);
            // Players walk on; a few enemies patrol, the rest stand guard.
            e.speed = player ? 90.0f : (i % 5 == 0 ? 40.0f : 0.0f);
            _entities.push_back(e);
        }
    }

    /// Three ticks of play: everyone moves, animations run.
    void advance() {
        for (Entity& e : _entities) e.root->translate({e.speed * float(SNAPSHOT_STEP), 0.0f});
        _graph.step_physics(NetProtocol::SNAPSHOT_EVERY);
    }

    float screen_left() const { return _entities[0].root->position().x - 160.0f; }

    /// Encodes every entity inside the interest area (all of them for a keyframe), as the
    /// room server's capture does, and writes the snapshot against `cache`.
    Bytes snapshot(bool keyframe, std::map<uint16_t, std::vector<Bytes>>& cache) {
        NetSnapshot header;
        header.keyframe = keyframe;
        header.tick = _tick += NetProtocol::SNAPSHOT_EVERY;
        header.ack_tick = static_cast<int32_t>(_tick + 40);
        header.origin_x = std::floor(screen_left() / 256.0f) * 256.0f;
        header.has_frame = true;
        header.frame_position = {screen_left() + VIEW_WIDTH / 2, 135.0f};
        header.runs = {{1200, 3, 10, 0, 40, 31}, {900, 2, 8, 1, 35, 20}};
        header.level_time = float(_tick) / NetProtocol::TICK_RATE;
        header.acks = Array{Array{1, player_state(_entities[0].root->position())}};
        if (keyframe) {
            cache.clear();
            header.names = _names;
        }
        const float left = screen_left() - NetProtocol::INTEREST_MARGIN;
        const float right = screen_left() + VIEW_WIDTH + NetProtocol::INTEREST_MARGIN;
        NetSnapshot::Writer writer(header);
        std::vector<Bytes> tracks;
        for (const Entity& e : _entities) {
            const float x = e.root->position().x;
            if (!keyframe && e.id > 2 && (x < left || x >= right)) continue;
            tracks.assign(e.tracks.size(), Bytes());
            for (size_t t = 0; t < e.tracks.size(); ++t) {
                NetCodec::encode_track(*e.tracks[t], t == 0, header.origin_x, _intern, tracks[t]);
            }
            std::vector<Bytes>& cached = cache[e.id];
            writer.add_entity(e.id, tracks, NetSnapshot::changed_mask(cached, tracks));
            cached = tracks;
        }
        return NetProtocol::pack(writer.finish());
    }

    /// An event list holding one player's shot: what each shot costs outside the snapshots.
    Bytes shot_list() const {
        NetEventList::Shot shot;
        shot.tick = _tick;
        shot.weapon = "resources/weapons/pistol";
        shot.origin = _entities[0].root->position();
        shot.direction = {1.0f, 0.0f};
        shot.owner_slot = 0;
        shot.shot_index = 100;
        shot.pass_x = std::nan("");
        return NetEventList::write(Array{NetEventList::shot(shot)});
    }

    Bytes ack_bodies() const {
        return NetProtocol::serialize(Array{Array{1, player_state(_entities[0].root->position())}});
    }

private:
    SceneGraph _graph;
    std::vector<Entity> _entities;
    std::vector<std::string> _names;
    NetCodec::Intern _intern = [this](std::string_view name) {
        for (size_t i = 0; i < _names.size(); ++i) {
            if (_names[i] == name) return static_cast<int>(i);
        }
        _names.emplace_back(name);
        return static_cast<int>(_names.size() - 1);
    };
    uint32_t _tick = 0;
};

void BM_SnapshotEncode(benchmark::State& state) {
    const bool keyframe = state.range(0) == 1;
    Room room;
    std::map<uint16_t, std::vector<Bytes>> cache;
    Bytes bytes = room.snapshot(true, cache);
    for (auto _ : state) {
        room.advance();
        bytes = room.snapshot(keyframe, cache);
        benchmark::DoNotOptimize(bytes.data());
    }
    const double per_second = double(NetProtocol::TICK_RATE) / NetProtocol::SNAPSHOT_EVERY;
    state.counters["bytes_per_snapshot"] = double(bytes.size());
    state.counters["bytes_per_second"] = double(bytes.size()) * per_second;
    state.counters["ack_bytes"] = double(room.ack_bodies().size());
    state.counters["shot_list_bytes"] = double(room.shot_list().size());
}
BENCHMARK(BM_SnapshotEncode)->ArgName("keyframe")->Arg(1)->Arg(0);

void BM_SnapshotDecode(benchmark::State& state) {
    const bool keyframe = state.range(0) == 1;
    Room room;
    std::map<uint16_t, std::vector<Bytes>> cache;
    Bytes bytes = room.snapshot(true, cache);
    if (!keyframe) {
        room.advance();
        bytes = room.snapshot(false, cache);
    }
    NetSnapshot snapshot;
    for (auto _ : state) {
        const bool ok = NetSnapshot::read_packed(bytes.data(), bytes.size(), snapshot, nullptr);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["bytes_per_snapshot"] = double(bytes.size());
    state.counters["entities"] = double(snapshot.entities.size());
}
BENCHMARK(BM_SnapshotDecode)->ArgName("keyframe")->Arg(1)->Arg(0);

// One slot's ack bodies as the room server encodes them, its player running and firing: built
// as a dictionary and serialised (0), or written typed into a kept buffer (1). The bytes are
// the same; the bodies' capture from the scene is not counted in either.
void BM_AckBodiesEncode(benchmark::State& state) {
    const bool typed = state.range(0) == 1;
    PlayerNetState player;
    player.position = {1520.5f, 180.25f};
    player.velocity = {120.0f, 0.0f};
    player.on_floor = true;
    player.state_name = "Run";
    player.gun = {"resources/weapons/pistol", -1, 0.12, 0.05, 0.0, 340};
    Bytes kept;
    size_t bytes = 0;
    for (auto _ : state) {
        player.position.x += 1.0f;
        if (typed) {
            kept.clear();
            ValueWriter writer(kept);
            writer.array(1);
            writer.array(2);
            writer.integer(NetProtocol::PLAYER_ID_BASE);
            player.write_wire(writer);
            bytes = kept.size();
            benchmark::DoNotOptimize(kept.data());
        } else {
            const Bytes encoded = NetProtocol::serialize(
                Array{Array{NetProtocol::PLAYER_ID_BASE, player.to_dictionary()}});
            bytes = encoded.size();
            benchmark::DoNotOptimize(encoded.data());
        }
    }
    state.counters["ack_bytes"] = double(bytes);
}
BENCHMARK(BM_AckBodiesEncode)->ArgName("typed")->Arg(0)->Arg(1);

}  // namespace
}  // namespace tarvik
