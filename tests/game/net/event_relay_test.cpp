// EventRelay: every relayed signal crosses from a server's bus to a client's with equal
// arguments (nodes by net id, records by path, through the wire's value serialisation), and
// what must not be emitted is dropped: unknown nodes, wrong counts or kinds, other signals,
// the client's own predicted actions.
#include "game/net/event_relay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/service_rig.h"
#include "engine/core/log.h"
#include "engine/render/transformable.h"
#include "engine/signal/signal_table.h"
#include "game/data/weapon_data.h"
#include "game/data/weapon_records.h"
#include "game/net/net_registry.h"
#include "game/wire/net_protocol.h"

namespace tarvik {
namespace {

using testing::ServiceRig;

// Both ends are expected to yield this same record object: the server encodes it as a path, and
// decoding that path must give back an argument equal to the original.
constexpr const char* SHOTGUN = "resources/weapons/shotgun";
// Shared by both ends on purpose. Each registers its own node under it, so an id written by the
// server resolves to the client's node, a different object.
constexpr int NODE_ID = 16;

// One end of the wire: its services and one node registered under NODE_ID.
struct End {
    // The scene graph owns the node and the registry only gets a reference to it. Since `registry`
    // is declared after `rig`, it is destroyed first, while the node still exists.
    End() {
        node = rig.graph.root()->add_new_child<Transformable>();
        registry.add_with_id(NODE_ID, *node);
    }
    SignalTable& bus() { return rig.events->table(); }

    ServiceRig rig;
    Transformable* node = nullptr;
    NetRegistry registry;
};

/// An argument of the declared kind, as `end` holds it.
Variant sample(VariantType type, End& end, const std::shared_ptr<WeaponData>& record,
               bool record_arg) {
    // The values differ from zero, false or empty, so an argument lost on the way can't pass for
    // one that arrived. The fractions (2.5, 0.5, 0.25) are exact in binary, so even a trip through
    // 32-bit floats leaves them equal.
    switch (type) {
        case VariantType::BOOL:
            return true;
        case VariantType::INT:
            return int64_t{1};
        case VariantType::FLOAT:
            return 2.5;
        case VariantType::STRING:
            return "x";
        case VariantType::VECTOR2:
            return Vector2{3.0f, 4.0f};
        case VariantType::COLOR:
            return Color{1.0f, 0.5f, 0.25f, 1.0f};
        case VariantType::DICTIONARY:
            return Dictionary{{"kills", int64_t{12}}};
        case VariantType::OBJECT:
            // OBJECT covers two cases that compare differently: a record is the same pointer at
            // both ends, while a node is the one belonging to `end`.
            return record_arg ? Variant(static_cast<const Object*>(record.get()))
                              : Variant(static_cast<const Object*>(end.node));
        default:
            return int64_t{7};
    }
}

/// Whether argument `i` of `name` is a record (the weapon signals' second argument).
bool is_record_arg(const std::string& name, size_t i) {
    // `i` counts from zero: for weapon_picked_up, argument 0 is an int and argument 1 the weapon.
    // The answer matters only for OBJECT arguments, because `sample` ignores it for the other
    // kinds.
    return i == 1 && name.starts_with("weapon_");
}

/// Server bus → sink → encode → serialise → deserialise → decode → client bus.
struct Wire {
    Wire() {
        // The sink captures `this` and reaches both ends through it, so a Wire has to stay where
        // it was built for as long as its server bus can emit.
        EventRelay::listen(server.bus(), [this](const std::string& name, const Array& args) {
            Variant sent = Array{name, EventRelay::encode_args(args, server.registry)};
            Variant received;
            // A failed ASSERT here leaves only this lambda, not the test. The failure is recorded
            // and the signal simply doesn't reach the client.
            ASSERT_TRUE(NetProtocol::deserialize(NetProtocol::serialize(sent), received, nullptr));
            const Array& message = received.as_array();
            Array decoded;
            if (!EventRelay::decode_args(message[1].as_array(), client.registry, decoded)) {
                dropped.push_back(name);
                return;
            }
            EventRelay::emit_local(client.bus(), message[0].as_string(), decoded);
        });
    }
    End server;
    End client;
    std::vector<std::string> dropped;
};

TEST(EventRelay, EveryRelayedSignalArrivesWithEqualArguments) {
    Wire wire;
    std::shared_ptr<WeaponData> shotgun = WeaponRecords::find(SHOTGUN);
    ASSERT_NE(shotgun, nullptr);
    int relayed = 0;
    // Walking the bus's own declarations supplies the argument kinds, so a signal newly added to
    // the relay is covered without a change here.
    for (const SignalInfo& info : wire.server.bus().signals()) {
        if (!EventRelay::is_relayed(info.name)) continue;
        ++relayed;
        SCOPED_TRACE(info.name);
        Array sent;
        Array expected;
        for (size_t i = 0; i < info.arg_types.size(); ++i) {
            const bool record = is_record_arg(info.name, i);
            // Two arrays are built because a node argument must come out as the client's node, not
            // as the server's pointer that was sent.
            sent.push_back(sample(info.arg_types[i], wire.server, shotgun, record));
            expected.push_back(sample(info.arg_types[i], wire.client, shotgun, record));
        }
        Array heard;
        bool arrived = false;
        const ConnectionId id = wire.client.bus().connect(info.name, [&](const Array& args) {
            arrived = true;
            heard = args;
        });
        ASSERT_TRUE(wire.server.bus().emit(info.name, sent));
        // The handler writes to locals of this iteration, so it is removed before they go out of
        // scope. Delivery has already happened by now: the whole chain runs inside `emit`.
        wire.client.bus().disconnect(info.name, id);
        ASSERT_TRUE(arrived);
        // Must be an ASSERT, because the loop below indexes `expected` by the positions of
        // `heard`.
        ASSERT_EQ(heard.size(), expected.size());
        for (size_t i = 0; i < heard.size(); ++i) {
            if (info.arg_types[i] == VariantType::FLOAT) {
                EXPECT_DOUBLE_EQ(heard[i].to_float(), expected[i].to_float());
            } else {
                EXPECT_EQ(heard[i], expected[i]) << "argument " << i;
            }
        }
    }
    // Catches a name in RELAYED that no signal on the bus bears: the loop would never meet it, and
    // the count would fall short.
    EXPECT_EQ(relayed, static_cast<int>(EventRelay::RELAYED.size()));
    EXPECT_TRUE(wire.dropped.empty());
}

TEST(EventRelay, WhatMustNotBeEmittedIsDropped) {
    struct Case {
        const char* what;
        const char* name;
        Array args;
    };
    End client;
    const Case cases[] = {
        {"a wrong argument count", "enemy_hit",
         Array{Variant(static_cast<const Object*>(client.node))}},
        {"an argument of the wrong kind", "ammo_changed", Array{int64_t{0}, "lots"}},
        {"a signal the relay does not carry", "score_changed", Array{int64_t{0}, int64_t{10}}},
        {"no signal at all", "rm -rf", Array{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int heard = 0;
        // Listening to every signal, not just the one named, also counts an emission that went out
        // under another name.
        for (const SignalInfo& info : client.bus().signals()) {
            client.bus().connect(
                info.name, [&](const Array&) { ++heard; }, client.node);
        }
        // Starts after the connections are made, so the single expected line comes from the
        // refusal itself.
        LogCapture log;
        EXPECT_FALSE(EventRelay::emit_local(client.bus(), c.name, c.args));
        EXPECT_EQ(heard, 0);
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST(EventRelay, ANodeTheClientDoesNotKnowDropsTheMessage) {
    Wire wire;
    Transformable* unregistered = wire.server.rig.graph.root()->add_new_child<Transformable>();
    int heard = 0;
    wire.client.rig.events->enemy_killed.connect(
        [&](Node*, const std::string&, int, int) { ++heard; });
    // This node is in the server's graph but in neither registry, so decoding fails. The second
    // emit, with a registered node, shows that one dropped message doesn't stop those after it.
    wire.server.rig.events->enemy_killed.emit(unregistered, "soldier", 0, 100);
    wire.server.rig.events->enemy_killed.emit(wire.server.node, "soldier", 0, 100);
    EXPECT_EQ(wire.dropped, (std::vector<std::string>{"enemy_killed"}));
    EXPECT_EQ(heard, 1);
}

TEST(EventRelay, ARecordPathThatIsNotPackagedArrivesAsNull) {
    End client;
    Array decoded;
    const Array args{int64_t{0},
                     Dictionary{{NetProtocol::RESOURCE_KEY, "resources/weapons/../../secret"}}};
    // Unlike an unknown node, an unusable record path doesn't fail the decoding: the argument
    // becomes null and the signal is still emitted.
    ASSERT_TRUE(EventRelay::decode_args(args, client.registry, decoded));
    bool heard = false;
    WeaponData* weapon = nullptr;
    // `weapon` is null from the start, so only the flag proves that the handler ran.
    client.rig.events->weapon_picked_up.connect([&](int, WeaponData* w) {
        heard = true;
        weapon = w;
    });
    EXPECT_TRUE(EventRelay::emit_local(client.bus(), "weapon_picked_up", decoded));
    EXPECT_TRUE(heard);
    EXPECT_EQ(weapon, nullptr);
}

TEST(EventRelay, AClientSkipsTheRelayedCopyOfWhatItPredictedItself) {
    struct Case {
        const char* name;
        Array args;
        int own_slot;
        bool skipped;
    };
    // The first argument is compared with the client's own slot: weapon_fired from slot 1 is
    // skipped by client 1 but not by client 0. With no argument there is no slot to match, and
    // ammo_changed is kept even when its slot is the client's own.
    const Case cases[] = {
        {"weapon_fired", Array{int64_t{1}}, 1, true},
        {"weapon_fired", Array{int64_t{1}}, 0, false},
        {"melee_performed", Array{int64_t{0}}, 0, true},
        {"grenade_thrown", Array{}, 0, false},
        {"ammo_changed", Array{int64_t{0}}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EventRelay::is_local_predicted(c.name, c.args, c.own_slot), c.skipped);
    }
}

}  // namespace
}  // namespace tarvik
