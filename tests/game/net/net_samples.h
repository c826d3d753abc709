// Messages of every kind as the room server and its clients write them: the round-trip tables
// of the wire tests and the seed corpora of the network fuzz targets both come from here.
#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "game/net/net_control.h"
#include "game/net/net_event_list.h"
#include "game/wire/net_codec.h"
#include "game/wire/net_protocol.h"
#include "game/wire/net_snapshot.h"

namespace tarvik::testing {

inline constexpr const char* SAMPLE_TOKEN = "0123456789abcdef01234567";
inline constexpr const char* SAMPLE_SCENE = "scenes/enemies/soldier/soldier";
// Goes out in two forms: as a plain path in a shot and wrapped by record_ref in a spawn's props.
inline constexpr const char* SAMPLE_WEAPON = "resources/weapons/shotgun";

// Wraps an id in a one-key dictionary, so that a reader can tell a node from a plain number: in
// enemy_killed below, node 40 stands next to the bare numbers 0 and 100.
inline Dictionary node_ref(int64_t id) {
    return Dictionary{{NetProtocol::NODE_KEY, id}};
}

inline Dictionary record_ref(const char* path) {
    return Dictionary{{NetProtocol::RESOURCE_KEY, path}};
}

/// One control array per opcode.
inline std::vector<Array> sample_controls() {
    // Tables and seeds see an opcode only if it has an entry here, so a new one needs its own. The
    // ping time, repeated by the pong, needs more than 32 bits, and continue_run carries a
    // negative slot.
    return {
        NetControl::lobby({"ABCD", {true, false}, "level1", false}),
        NetControl::load_level({"scenes/test/level_sandbox", 2, 480.0, true}),
        NetControl::start(3000, NetProtocol::string_hash("16:Checkpoint;")),
        NetControl::level_ready(),
        NetControl::ping(1234567890123),
        NetControl::pong(1234567890123, 3003),
        NetControl::select_level("level2"),
        NetControl::host_start("level3", false),
        NetControl::continue_run(-1),
    };
}

inline NetEventList::Shot sample_shot() {
    NetEventList::Shot shot;
    shot.tick = 3006;
    shot.weapon = SAMPLE_WEAPON;
    shot.origin = {812.5f, 190.0f};
    shot.direction = {1.0f, 0.0f};
    shot.team = 0;
    shot.owner_slot = 1;
    shot.shot_index = 41;
    // NaN is not equal to itself, so a round trip of this field has to be checked with isnan;
    // comparing the values would fail even when they survive.
    shot.pass_x = std::numeric_limits<double>::quiet_NaN();
    return shot;
}

/// One message per kind, with the arguments the game really sends.
inline Array sample_events() {
    NetEventList::Spawn spawn;
    // Above 32767, so an id read back as a signed 16-bit number would come out negative.
    spawn.id = 32770;
    spawn.scene = SAMPLE_SCENE;
    spawn.parent = "Entities/Enemies";
    spawn.position = {1020.0f, 176.0f};
    // Mixes whole numbers, a fraction, a flag and a nested reference, so each value must keep its
    // own type on the way.
    spawn.props = Dictionary{{"start_facing", -1},
                             {"awareness_range", 260.0},
                             {"hop_on_spawn", true},
                             {"weapon", record_ref(SAMPLE_WEAPON)},
                             {"owner_slot", 0}};
    return Array{
        NetEventList::event("enemy_killed", Array{node_ref(40), "soldier", 0, 100}),
        NetEventList::event("screen_flash", Array{Color(1, 1, 1, 0.5f), 0.2}),
        NetEventList::audio(0, "play_sfx", Array{"explosion_small", -4.0, 0.05}),
        NetEventList::audio(-1, "play_music", Array{"level1", 0.6}),
        NetEventList::spawn(spawn),
        NetEventList::despawn(17),
        NetEventList::shot(sample_shot()),
        NetEventList::custom("boss_taunt", Array{Vector2(3, 4), "x", Array{1, 2}}),
    };
}

inline std::vector<NetCodec::TrackState> sample_tracks() {
    // Each state copies an earlier one and adds to it, from the default through position and
    // animation to the full set. `sheet` starts again from `moving`: it has a frame but is not
    // playing.
    NetCodec::TrackState moving;
    moving.visible = true;
    moving.position = {100.25f, -7.5f};
    NetCodec::TrackState animated = moving;
    animated.flip_h = true;
    animated.playing = true;
    animated.animation = 3;
    animated.frame = 7;
    NetCodec::TrackState everything = animated;
    everything.rotation = 1.25f;
    everything.scale = {2.0f, 0.5f};
    everything.modulate = Color(1.0f, 0.2f, 0.2f, 0.8f);
    NetCodec::TrackState sheet = moving;
    sheet.frame = 12;
    // sample_snapshot picks states by their index here, so a new one belongs at the end.
    return {NetCodec::TrackState(), moving, animated, everything, sheet};
}

/// A keyframe for slot 1 of a two-player room driving a tank.
inline NetSnapshot sample_snapshot() {
    NetSnapshot s;
    s.keyframe = true;
    s.tick = 3009;
    s.ack_tick = 5120;
    s.origin_x = 768.0f;
    s.has_frame = true;
    s.frame_position = {1010.0f, 135.0f};
    s.right_lock = 1400.0f;
    s.runs = {{1200, 2, 9, 1, 340, 121}, {800, 3, 10, 0, 200, 90}};
    s.hostages_banked = 2;
    s.enemies_killed = 37;
    s.level_time = 81.5f;
    s.checkpoint_id = 1;
    s.checkpoint_position = {900.0f, 200.0f};
    // The two acks carry different keys: the first has a velocity, the second a guessed-inputs
    // flag instead.
    s.acks =
        Array{Array{2, Dictionary{{"position", Vector2(1000, 200)}, {"velocity", Vector2(120, 0)}}},
              Array{32768, Dictionary{{"position", Vector2(1002, 204)}, {"inputs_guessed", true}}}};
    s.names = {"idle", "run", "shoot_up"};
    const std::vector<NetCodec::TrackState> tracks = sample_tracks();
    NetCodec::TrackState root = tracks[1];
    // Shifts the root by the snapshot's origin: 100.25 + 768 = 868.25, which a float holds without
    // rounding. Only x is shifted; y stays -7.5.
    root.position.x += s.origin_x;
    // The mask has one bit set for each state listed: 0b111 goes with three, 0b1 with one. Entity
    // 40 sets only the second bit, so its single state is not that of the first track.
    s.entities = {
        {1, 3, 0b111, {root, tracks[2], tracks[4]}},
        {40, 2, 0b10, {tracks[3]}},
        {32768, 1, 0b1, {root}},
    };
    return s;
}

}  // namespace tarvik::testing
