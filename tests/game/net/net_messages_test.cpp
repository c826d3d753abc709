// The login, control arrays, input packets and event lists: what one end writes, the other
// reads back; and what a hostile peer could send instead is refused.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/variant_json.h"
#include "game/net/net.h"
#include "game/net/net_allow_list.h"
#include "game/net/net_control.h"
#include "game/net/net_event_list.h"
#include "game/register_game_classes.h"
#include "game/wire/net_input_packet.h"
#include "game/wire/net_login.h"
#include "game/wire/net_protocol.h"
#include "net_samples.h"

namespace tarvik {
namespace {

using namespace tarvik::testing;

// Messages go through the writers and back through the matching readers, and malformed ones are
// built by hand from variants or raw bytes. A login or control message is a serialized value, an
// event list is packed on top of that, and an input packet has its own byte layout. Control arrays
// and event lists are read in two steps: the bytes become an array first, and a typed reader then
// checks the fields of one message. Refusal looks different by layer: an error key for logins, an
// empty array for control bytes, false for packets and lists, and an empty optional from typed
// readers.
class NetMessages : public ::testing::Test {
protected:
    // Runs before each test of the fixture, so when the tests share a process the registration
    // must bear being repeated.
    void SetUp() override { register_game_classes(); }
};

// Gives the plain serialized value without packing. That is the form login and control readers
// take; an event list needs NetProtocol::pack around it.
Bytes serialized(const Variant& v) {
    return NetProtocol::serialize(v);
}

TEST_F(NetMessages, LoginRequestRoundTripsAndKeepsOnlySlotOptions) {
    NetLogin::Request request;
    request.room = "abCD";
    request.token = SAMPLE_TOKEN;
    request.width = 480.0;
    request.options = Dictionary{{"screen_bomb_on_respawn", true}, {"locale", "fr"}};
    NetLogin::Request read;
    // An empty string means success; a refusal gives the error key instead. The reader is handed
    // the list of options it may keep, which is why "locale" is gone below.
    ASSERT_EQ(NetLogin::read_request(NetLogin::write_request(request), Net::SLOT_OPTIONS, read),
              "");
    // The code was written as "abCD": room codes come out in upper case, so a player may type
    // either.
    EXPECT_EQ(read.room, "ABCD");
    EXPECT_EQ(read.token, SAMPLE_TOKEN);
    EXPECT_EQ(read.width, 480.0);
    EXPECT_EQ(read.options, (Dictionary{{"screen_bomb_on_respawn", true}}));
}

// An older client names no packing, and a room that does not know the key ignores it.
TEST_F(NetMessages, LoginRequestSaysWhetherTheClientReadsDictionaryPacking) {
    NetLogin::Request request;
    request.room = "ABCD";
    request.reads_dictionary_packing = true;
    NetLogin::Request read;
    ASSERT_EQ(NetLogin::read_request(NetLogin::write_request(request), Net::SLOT_OPTIONS, read),
              "");
    EXPECT_TRUE(read.reads_dictionary_packing);
    // read still holds true from the first pass, so this also shows that the reader resets the
    // flag and does not merely leave it alone.
    request.reads_dictionary_packing = false;
    ASSERT_EQ(NetLogin::read_request(NetLogin::write_request(request), Net::SLOT_OPTIONS, read),
              "");
    EXPECT_FALSE(read.reads_dictionary_packing);
    // Near misses of the expected form: a bare number, an array with 2 as text, an array with 2 as
    // a real, and a dictionary with "2" as a key. None sets the flag, and none makes the login
    // fail.
    for (const Variant& odd : {Variant(2), Variant(Array{3, "2"}), Variant(Array{2.0}),
                               Variant(Dictionary{{"2", true}})}) {
        SCOPED_TRACE(to_json(odd));
        const Bytes bytes = serialized(Dictionary{{"v", 2}, {"room", "ABCD"}, {"packing", odd}});
        ASSERT_EQ(NetLogin::read_request(bytes, Net::SLOT_OPTIONS, read), "");
        EXPECT_FALSE(read.reads_dictionary_packing);
    }
}

// A bad version refuses the login, while a bad token or width is replaced and the login goes on.
// So a reader's empty error does not mean that the fields arrived as they were sent.
TEST_F(NetMessages, LoginRequestChecksVersionAndTakesOddFieldsAsNone) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* error;
        std::string token;
        double width;
    };
    // A width is brought into 0 to 4096: 4096.5 becomes 4096 and -480 becomes 0. Infinity becomes
    // 0, not 4096, so the check for a finite number has to come before the clamp. The version may
    // be the real 2.0, but not the text "2".
    const Case cases[] = {
        {"not a dictionary", serialized(Array{2}), NetProtocol::ERROR_VERSION, "", 0},
        {"not a value at all", Bytes{0x42, 0x00}, NetProtocol::ERROR_VERSION, "", 0},
        {"no version", serialized(Dictionary{{"room", "A"}}), NetProtocol::ERROR_VERSION, "", 0},
        {"version 1", serialized(Dictionary{{"v", 1}}), NetProtocol::ERROR_VERSION, "", 0},
        {"version as text", serialized(Dictionary{{"v", "2"}}), NetProtocol::ERROR_VERSION, "", 0},
        {"version as the real 2.0", serialized(Dictionary{{"v", 2.0}}), "", "", 0},
        {"token of another shape, width past the limit",
         serialized(Dictionary{{"v", 2}, {"token", "../../etc"}, {"width", 1e9}}), "", "", 4096},
        {"width just past the limit", serialized(Dictionary{{"v", 2}, {"width", 4096.5}}), "", "",
         4096},
        {"width at the limit", serialized(Dictionary{{"v", 2}, {"width", 4096}}), "", "", 4096},
        {"negative width", serialized(Dictionary{{"v", 2}, {"width", -480}}), "", "", 0},
        {"width not a number", serialized(Dictionary{{"v", 2}, {"width", NAN}}), "", "", 0},
        {"infinite width", serialized(Dictionary{{"v", 2}, {"width", INFINITY}}), "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh request for each case, so the token and width checks on refused rows cannot pass
        // on values from the row before.
        NetLogin::Request read;
        EXPECT_EQ(NetLogin::read_request(c.bytes, Net::SLOT_OPTIONS, read), c.error);
        EXPECT_EQ(read.token, c.token);
        EXPECT_EQ(read.width, c.width);
    }
}

// The client's side of the login. A reply that says ok is believed only if its slot and token hold
// up too; otherwise it turns into a refusal with the server key.
TEST_F(NetMessages, LoginReplyRoundTripsAndOnlyKnownRefusalsAreBelieved) {
    const NetLogin::Reply accepted{true, "", 1, SAMPLE_TOKEN, "ABCD"};
    const NetLogin::Reply back = NetLogin::read_reply(NetLogin::write_reply(accepted));
    EXPECT_TRUE(back.ok);
    EXPECT_EQ(back.slot, 1);
    EXPECT_EQ(back.token, SAMPLE_TOKEN);
    EXPECT_EQ(back.room, "ABCD");

    struct Case {
        const char* name;
        Bytes bytes;
        const char* error;
    };
    // The first row shows a known key passing through unchanged. "HAX" is no known key and becomes
    // ERROR_SERVER, so text chosen by the other end is not taken over as an error key.
    const Case cases[] = {
        {"refused as full", NetLogin::write_reply({false, NetProtocol::ERROR_FULL, -1, "", ""}),
         NetProtocol::ERROR_FULL},
        {"refused with an unknown key", serialized(Dictionary{{"ok", false}, {"error", "HAX"}}),
         NetProtocol::ERROR_SERVER},
        {"refused without a key", serialized(Dictionary{{"ok", false}}), NetProtocol::ERROR_SERVER},
        {"not a dictionary", serialized(Array{true}), NetProtocol::ERROR_SERVER},
        {"no ok", serialized(Dictionary{{"slot", 0}}), NetProtocol::ERROR_SERVER},
        {"slot out of range",
         serialized(Dictionary{{"ok", true}, {"slot", 7}, {"token", SAMPLE_TOKEN}}),
         NetProtocol::ERROR_SERVER},
        {"bad token", serialized(Dictionary{{"ok", true}, {"slot", 0}, {"token", "x"}}),
         NetProtocol::ERROR_SERVER},
        {"truncated", Bytes{0x09, 0x05}, NetProtocol::ERROR_SERVER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NetLogin::Reply reply = NetLogin::read_reply(c.bytes);
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.error, c.error);
    }
}

TEST_F(NetMessages, EveryControlArrayRoundTripsThroughItsReader) {
    const std::vector<Array> samples = sample_controls();
    // Ties the samples to the number of opcodes: adding an opcode without a sample fails here.
    ASSERT_EQ(samples.size(), static_cast<size_t>(NetProtocol::CTRL_COUNT));
    for (const Array& message : samples) {
        const Array back = NetControl::decode(NetControl::encode(message));
        // Compares the raw arrays first, so a failure further down points at the typed reader and
        // not at the encoding.
        ASSERT_EQ(back, message);
        const auto code = NetControl::opcode(back);
        ASSERT_TRUE(code.has_value());
        SCOPED_TRACE(static_cast<int>(*code));
        // Stays false for an opcode with no case below, so a new opcode also needs its reader
        // checked here.
        bool read = false;
        switch (*code) {
            case NetControl::Ctrl::LOBBY: {
                const auto lobby = NetControl::read_lobby(back);
                read = lobby && lobby->code == "ABCD" &&
                       lobby->slots == std::vector<bool>{true, false} &&
                       lobby->level_id == "level1" && !lobby->playing;
                break;
            }
            case NetControl::Ctrl::LOAD_LEVEL: {
                const auto load = NetControl::read_load_level(back);
                read = load && load->scene == "scenes/test/level_sandbox" &&
                       load->slot_count == 2 && load->frame_width == 480.0 && load->fresh_run;
                break;
            }
            case NetControl::Ctrl::START: {
                const auto start = NetControl::read_start(back);
                read = start && start->tick == 3000 &&
                       start->checksum == NetProtocol::string_hash("16:Checkpoint;");
                // The checksum is computed with the same hash as the sample's, which keeps a
                // literal number out of the test.
                break;
            }
            case NetControl::Ctrl::LEVEL_READY:
                // This message has no fields, so there is no typed reader to call; its opcode is
                // the whole array.
                read = back.size() == 1;
                break;
            case NetControl::Ctrl::PING:
                // The value does not fit in 32 bits, so a reader that narrowed it would fail here
                // and in the PONG case.
                read = NetControl::read_ping(back) == 1234567890123;
                break;
            case NetControl::Ctrl::PONG: {
                const auto pong = NetControl::read_pong(back);
                read = pong && pong->value == 1234567890123 && pong->tick == 3003;
                break;
            }
            case NetControl::Ctrl::SELECT_LEVEL:
                read = NetControl::read_select_level(back) == "level2";
                break;
            case NetControl::Ctrl::HOST_START: {
                const auto start = NetControl::read_host_start(back);
                read = start && start->level_id == "level3" && !start->fresh_run;
                break;
            }
            case NetControl::Ctrl::CONTINUE:
                // -1 is a valid value of this message, not a failure: an empty optional never
                // equals -1, so the comparison also proves that the message was read.
                read = NetControl::read_continue(back) == -1;
                break;
        }
        EXPECT_TRUE(read);
    }
}

TEST_F(NetMessages, MalformedControlArraysAreIgnored) {
    using C = NetControl;
    // decode reports failure as an empty array, and opcode gives nothing for an empty array, as
    // checked below. A caller can therefore pass the result straight on.
    EXPECT_TRUE(C::decode(serialized(Dictionary{{"0", 1}})).empty());
    EXPECT_TRUE(C::decode(Bytes{0x08, 0x05, 0x02}).empty());  // five elements promised, one sent
    // The codes used here run from 0 to 8, so 9 is the first one past the end.
    EXPECT_FALSE(C::opcode(Array{9}).has_value());
    EXPECT_FALSE(C::opcode(Array{"LOBBY"}).has_value());
    EXPECT_FALSE(C::opcode(Array{}).has_value());
    EXPECT_EQ(C::read_ping(Array{4}), 0);  // a PING without a value is answered with 0
    struct Case {
        const char* name;
        bool read;
    };
    // The readers run while this table is built; the loop only reports. Every row but the last
    // starts with the opcode its reader expects, so it gets past that check. The last one hands a
    // message with opcode 6 to the reader for 8.
    const Case cases[] = {
        {"load of a scene outside scenes/",
         C::read_load_level(Array{1, "resources/weapons/shotgun", 2, 480.0, true}).has_value()},
        {"load of an unknown scene",
         C::read_load_level(Array{1, "scenes/nowhere/at_all", 2, 480.0, true}).has_value()},
        {"load escaping the data folder",
         C::read_load_level(Array{1, "scenes/../../secret", 2, 480.0, true}).has_value()},
        {"load without fresh_run",
         C::read_load_level(Array{1, "scenes/test/empty", 2, 480.0}).has_value()},
        {"select without an id", C::read_select_level(Array{6}).has_value()},
        {"select with a number", C::read_select_level(Array{6, 3}).has_value()},
        {"host start with two elements", C::read_host_start(Array{7, "level1"}).has_value()},
        {"continue without a slot", C::read_continue(Array{8}).has_value()},
        {"continue for slot 5", C::read_continue(Array{8, 5}).has_value()},
        {"start with a text tick", C::read_start(Array{2, "now", 1}).has_value()},
        {"lobby with three slots",
         C::read_lobby(Array{0, Dictionary{{"slots", Array{true, true, true}}}}).has_value()},
        {"reader of another opcode", C::read_continue(Array{6, 1}).has_value()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.read);
    }
}

TEST_F(NetMessages, InputPacketsCarryMaskedFramesAndToleratePartialPackets) {
    // The second frame has bits set in its top byte, which the packet must not carry; the others
    // pass unchanged.
    const std::vector<uint32_t> frames{0x00ff00ff, 0xff123456, 0};
    const Bytes packet = NetInputPacket::write(777, frames);
    // Five header bytes, then four per frame, all little-endian. Tick 777 is 0x0309 and gives 09
    // 03 00 00, the next byte is the count 3, and 0xff123456 is masked to 0x00123456 and gives 56
    // 34 12 00. With three frames that makes 5 + 12 = 17 bytes.
    const Bytes expected{0x09, 0x03, 0,    0,    3, 0xff, 0x00, 0xff, 0x00,
                         0x56, 0x34, 0x12, 0x00, 0, 0,    0,    0};
    EXPECT_EQ(packet, expected);

    Bytes overcount = packet;
    // Byte 4 is the frame count, so this packet promises 200 frames and holds three.
    overcount[4] = 200;
    struct Case {
        const char* name;
        Bytes bytes;
        bool ok;
        std::vector<uint32_t> frames;
    };
    // The reader goes by the bytes that are there, not by the count alone. Cutting 2 of the 17
    // bytes leaves 10 after the header, which is two whole frames, and the rest is dropped. A bare
    // header is a valid packet of no frames, but 4 bytes cannot hold a header and are refused.
    const Case cases[] = {
        {"whole", packet, true, {0x00ff00ff, 0x123456, 0}},
        {"count past the frames present", overcount, true, {0x00ff00ff, 0x123456, 0}},
        {"half a frame at the end",
         Bytes(packet.begin(), packet.end() - 2),
         true,
         {0x00ff00ff, 0x123456}},
        {"header only", Bytes(packet.begin(), packet.begin() + 5), true, {}},
        {"shorter than the header", Bytes(packet.begin(), packet.begin() + 4), false, {}},
        {"empty", Bytes(), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts empty for each case, so a refused packet must leave no frames in it.
        NetInputPacket::Packet read;
        EXPECT_EQ(NetInputPacket::read(c.bytes, read), c.ok);
        EXPECT_EQ(read.frames, c.frames);
        if (c.ok) {
            EXPECT_EQ(read.first_tick, 777u);
        }
    }
    // 300 frames do not fit a count of one byte: merely narrowing it would give 300 - 256 = 44.
    // The frames have to be capped at MAX_FRAMES instead.
    const std::vector<uint32_t> many(300, 5);
    NetInputPacket::Packet read;
    ASSERT_TRUE(NetInputPacket::read(NetInputPacket::write(1, many), read));
    EXPECT_EQ(read.frames.size(), NetInputPacket::MAX_FRAMES);
}

TEST_F(NetMessages, EveryEventMessageRoundTripsThroughItsReader) {
    const Array messages = sample_events();
    const Bytes list = NetEventList::write(messages);
    Array back;
    std::string error;
    ASSERT_TRUE(NetEventList::read(list, back, &error)) << error;
    ASSERT_EQ(back, messages);

    // The indices below follow the order of sample_events: two events, two sounds, a spawn, a
    // despawn, a shot and a custom message. A sample put in the middle shifts them all.
    ASSERT_TRUE(NetEventList::read_event(back[0]));
    EXPECT_EQ(NetEventList::read_event(back[0])->name, "enemy_killed");
    // A colour with a fractional alpha must come back as a Color, not as a plain array of numbers.
    EXPECT_EQ(NetEventList::read_event(back[1])->args[0], Variant(Color(1, 1, 1, 0.5f)));
    const auto sound = NetEventList::read_audio(back[2]);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->slot_tag, 0);
    EXPECT_EQ(sound->method, "play_sfx");
    EXPECT_TRUE(NetEventList::read_audio(back[3]));
    const auto spawn = NetEventList::read_spawn(back[4]);
    ASSERT_TRUE(spawn);
    EXPECT_EQ(spawn->id, 32770);
    EXPECT_EQ(spawn->scene, SAMPLE_SCENE);
    EXPECT_EQ(spawn->parent, "Entities/Enemies");
    EXPECT_EQ(spawn->position, Vector2(1020, 176));
    EXPECT_EQ(spawn->props.size(), 5u);
    // 17 is far below the spawned entity's 32770. A despawn may name such a low id, while a spawn
    // may not: id 20 is refused as a level id further down.
    EXPECT_EQ(NetEventList::read_despawn(back[5]), 17);
    const auto shot = NetEventList::read_shot(back[6]);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->weapon, SAMPLE_WEAPON);
    EXPECT_EQ(shot->owner_slot, 1);
    EXPECT_EQ(shot->shot_index, 41);
    // NaN is not equal even to itself, so EXPECT_EQ could not check this field.
    EXPECT_TRUE(std::isnan(shot->pass_x));
    const auto custom = NetEventList::read_custom(back[7]);
    ASSERT_TRUE(custom);
    EXPECT_EQ(custom->name, "boss_taunt");
    EXPECT_EQ(custom->args.size(), 3u);
}

TEST_F(NetMessages, AnEventListWrittenThroughAReusedBufferHasTheSameBytes) {
    const Array messages = sample_events();
    // One event and one despawn, which makes a list with fewer bytes than the full one.
    const Array shorter{messages[0], messages[5]};
    Bytes scratch;
    // A longer list first leaves bytes behind that must not leak into the next.
    EXPECT_EQ(NetEventList::write(messages, scratch), NetEventList::write(messages));
    // This is the call that matters: scratch has just held the longer list, and the result must
    // still match one written without it.
    EXPECT_EQ(NetEventList::write(shorter, scratch), NetEventList::write(shorter));
    Array back;
    std::string error;
    ASSERT_TRUE(NetEventList::read(NetEventList::write(shorter, scratch), back, &error)) << error;
    EXPECT_EQ(back, shorter);
}

TEST_F(NetMessages, EventMessagesNamingAnythingOutsideTheAllowListAreRefused) {
    // Builds a spawn with a fixed position and everything else open, so a row can spoil one part
    // and keep the others usable.
    auto spawn_with = [](int64_t id, const char* scene, const char* parent, Dictionary props) {
        return Variant(Array{"s", id, scene, parent, Vector2(1, 2), std::move(props)});
    };
    // Starts from a valid shot and overwrites the weapon, the team and the slot by position. The
    // indices 2, 5 and 6 depend on the order in which NetEventList::shot lays out its array and
    // must change with it.
    auto shot_with = [](const char* weapon, int team, int slot) {
        Array shot = NetEventList::shot(sample_shot());
        shot[2] = weapon;
        shot[5] = team;
        shot[6] = slot;
        return Variant(shot);
    };
    const char* scene = SAMPLE_SCENE;
    struct Case {
        const char* name;
        bool read;
    };
    // Later spawn rows use id 32768 so that the id is not what stops them. The "play_sfx" row with
    // one argument fails on the number, the next one has three and fails on the NaN volume. An
    // event must carry its argument array even when it has no arguments, and five are too many.
    // The readers run while the table is built.
    const Case cases[] = {
        {"spawn of a level id",
         NetEventList::read_spawn(spawn_with(20, scene, ".", {})).has_value()},
        {"spawn of an unknown scene",
         NetEventList::read_spawn(spawn_with(32768, "scenes/none/none", ".", {})).has_value()},
        {"spawn of a record as a scene",
         NetEventList::read_spawn(spawn_with(32768, SAMPLE_WEAPON, ".", {})).has_value()},
        {"spawn under a parent path that climbs",
         NetEventList::read_spawn(spawn_with(32768, scene, "../Menus", {})).has_value()},
        {"spawn setting a property nobody sets by name",
         NetEventList::read_spawn(spawn_with(32768, scene, ".", {{"script", "x"}})).has_value()},
        {"spawn with a property of the wrong kind",
         NetEventList::read_spawn(spawn_with(32768, scene, ".", {{"hop_on_spawn", "yes"}}))
             .has_value()},
        {"spawn with a weapon that is no packaged record",
         NetEventList::read_spawn(
             spawn_with(32768, scene, ".", {{"weapon", record_ref("scenes/test/empty")}}))
             .has_value()},
        {"audio method outside the four",
         NetEventList::read_audio(Array{"a", -1, "queue_free", Array{}}).has_value()},
        {"audio with a key that climbs",
         NetEventList::read_audio(Array{"a", -1, "play_voice", Array{"../../x"}}).has_value()},
        {"audio with too few arguments",
         NetEventList::read_audio(Array{"a", -1, "play_sfx", Array{"boom"}}).has_value()},
        {"audio volume not finite",
         NetEventList::read_audio(Array{"a", -1, "play_sfx", Array{"boom", NAN, 0.0}}).has_value()},
        {"shot of a path that is no weapon",
         NetEventList::read_shot(shot_with(scene, 0, 0)).has_value()},
        {"shot of an unknown team",
         NetEventList::read_shot(shot_with(SAMPLE_WEAPON, 5, 0)).has_value()},
        {"shot of slot 2", NetEventList::read_shot(shot_with(SAMPLE_WEAPON, 0, 2)).has_value()},
        {"despawn of id 0", NetEventList::read_despawn(Array{"d", 0}).has_value()},
        {"despawn of id 7", NetEventList::read_despawn(Array{"d", 7}).has_value()},
        {"event with five arguments",
         NetEventList::read_event(Array{"e", "explosion", Array{1, 2, 3, 4, 5}}).has_value()},
        {"event with an empty name", NetEventList::read_event(Array{"e", "", Array{}}).has_value()},
        {"event without arguments", NetEventList::read_event(Array{"e", "game_over"}).has_value()},
        {"message of another kind", NetEventList::read_event(Array{"x", "a", Array{}}).has_value()},
        {"message that is no array", NetEventList::read_despawn(Variant("d")).has_value()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.read);
    }
}

TEST_F(NetMessages, MalformedEventListsAreDropped) {
    Array deep;
    // Wraps the array in another one on each pass, so the reader's limit on depth is met before
    // anything else is wrong with the value.
    for (int i = 0; i < 40; ++i) deep = Array{deep};
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // The rows separate the layers. The dictionary is packed properly but is no array, while the
    // list with one despawn is a proper array that was never packed. The last row has a byte left
    // over after its value, which is refused, so the reader must account for the whole input.
    const Case cases[] = {
        {"empty", Bytes()},
        {"not an array", NetProtocol::pack(serialized(Dictionary{{"e", 1}}))},
        {"not packed", serialized(Array{Array{"d", 17}})},
        {"truncated", Bytes{0, 0x08, 0x02, 0x08}},
        {"nested too deep", NetProtocol::pack(serialized(deep))},
        {"trailing bytes", NetProtocol::pack(Bytes{0x08, 0x00, 0x00})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with one element on purpose: the reader has to empty it on failure, or a caller
        // could go on to apply messages left from an earlier list.
        Array out{1};
        std::string error;
        EXPECT_FALSE(NetEventList::read(c.bytes, out, &error));
        EXPECT_TRUE(out.empty());
    }
}

}  // namespace
}  // namespace tarvik
