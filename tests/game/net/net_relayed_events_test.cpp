// NetRelayedEvents in a client's world: relayed signals emitted again unless they are the
// client's own predicted actions or name a node it does not hold (a record it lacks arrives as
// null), sounds played unless they are its own, custom events handed on through Net.
#include "game/net/net_relayed_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/net/net_registry.h"
#include "net_client_rig.h"

namespace tarvik {
namespace {

using testing::NetClientRig;

// Passed as the client's own slot in the calls below, so an event whose first argument is 0, or a
// sound tagged 0, can count as this client's own.
constexpr int OWN_SLOT = 0;

TEST(NetRelayedEvents, ReemitsRelayedEventsButNotItsOwnPredictedOnesNorUnknownNodes) {
    NetClientRig rig;
    Node* context = rig.graph.root()->add_new_child<Node>();
    const NetRegistry registry;
    // Drops whatever the rig logged while it was set up, so the counts below cover only the
    // messages applied in the loop.
    rig.log->clear();
    const Dictionary pistol{{NetProtocol::RESOURCE_KEY, "resources/weapons/pistol"}};
    // The registry was never scanned and holds no entries, so id 999, like any other id, cannot
    // resolve to a node.
    const Dictionary stranger{{NetProtocol::NODE_KEY, 999}};
    // The two shots differ only in their slot, which leaves the slot as the one reason for
    // dropping the first. The last message has a tag but no event name or arguments; no count
    // covers it, the loop just has to get past it.
    for (const Array& message :
         {NetEventList::event("weapon_fired", Array{0, pistol, Vector2(1, 2), 0}),
          NetEventList::event("weapon_fired", Array{1, pistol, Vector2(1, 2), 0}),
          NetEventList::event("enemy_hit", Array{stranger, 1}),
          NetEventList::event("screen_shake", Array{2.0, 0.3}), Array{"e"}}) {
        NetRelayedEvents::apply_event(*context, message, registry, OWN_SLOT);
    }
    // The search text runs on into the first argument, since the bare name would count the shots
    // of both slots together.
    EXPECT_EQ(rig.count("weapon_fired(0"), 0);
    EXPECT_EQ(rig.count("weapon_fired(1"), 1);
    EXPECT_EQ(rig.count("enemy_hit"), 0);
    EXPECT_EQ(rig.count("screen_shake"), 1);
}

TEST(NetRelayedEvents, ARecordTheClientLacksArrivesAsNullInItsPlace) {
    struct Case {
        const char* what;
        // A Variant rather than a string, so that a case can also send a number where a path
        // belongs.
        Variant path;
        bool known;
    };
    const Case cases[] = {
        {"a packaged weapon", "resources/weapons/pistol", true},
        {"a weapon of a newer release", "resources/weapons/plasma_lance", false},
        {"a path out of the game's folders", "../../etc/passwd", false},
        {"an empty path", "", false},
        {"a path that is no text", int64_t{7}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each case keeps the handler of one case from hearing the event of the
        // next.
        NetClientRig rig;
        Node* context = rig.graph.root()->add_new_child<Node>();
        const NetRegistry registry;
        std::vector<const WeaponData*> heard;
        Services::of(rig.graph).events()->weapon_changed.connect(
            [&](int, WeaponData* weapon, int) { heard.push_back(weapon); }, context);
        const Dictionary record{{NetProtocol::RESOURCE_KEY, c.path}};
        NetRelayedEvents::apply_event(*context,
                                      NetEventList::event("weapon_changed", Array{1, record, 30}),
                                      registry, OWN_SLOT);
        // Stops the case here if nothing was heard, because the next line reads the first element.
        ASSERT_EQ(heard.size(), 1u) << "the event is emitted, not dropped";
        EXPECT_EQ(heard[0] != nullptr, c.known);
    }
}

TEST(NetRelayedEvents, EndsTheLevelInTheRunStateWhenTheServerCompletedIt) {
    NetClientRig rig;
    Node* context = rig.graph.root()->add_new_child<Node>();
    const NetRegistry registry;
    // Set beforehand, so that finding it false at the end shows that applying the event cleared
    // it.
    rig.state->in_level = true;
    rig.log->clear();
    NetRelayedEvents::apply_event(
        *context, NetEventList::event("level_completed", Array{Dictionary{{"score", 5}}}), registry,
        OWN_SLOT);
    EXPECT_EQ(rig.count("level_completed"), 1);
    EXPECT_FALSE(rig.state->in_level);
}

TEST(NetRelayedEvents, PlaysRelayedSoundsButNotItsOwnAndHandsOnCustomEvents) {
    NetClientRig rig;
    Node* context = rig.graph.root()->add_new_child<Node>();
    AudioManager* audio = Services::of(rig.graph).audio_manager();
    ASSERT_NE(audio, nullptr);
    struct Case {
        int tag;
        const char* key;
        // The track that should be current after the case, not always the one sent: the cases
        // share one audio manager and run in order, so the skipped "music/own" leaves
        // "music/every" from the case before.
        const char* heard;
    };
    for (const Case& c :
         {Case{-1, "music/every", "music/every"}, Case{OWN_SLOT, "music/own", "music/every"},
          Case{1, "music/partner", "music/partner"}}) {
        SCOPED_TRACE(c.key);
        NetRelayedEvents::apply_audio(
            *context, NetEventList::audio(c.tag, "play_music", Array{c.key, 0.0}), OWN_SLOT);
        EXPECT_EQ(audio->current_music(), c.heard);
    }
    std::vector<std::string> kinds;
    rig.net->net_event.connect(
        [&](const std::string& kind, const Array&) { kinds.push_back(kind); });
    const NetRegistry registry;
    const Dictionary stranger{{NetProtocol::NODE_KEY, 999}};
    NetRelayedEvents::apply_custom(*context, NetEventList::custom("door_opened", Array{3}),
                                   registry);
    // Differs from the call above in its argument: 3 is a plain value and passes, while a
    // reference to an unregistered node withholds the whole event.
    NetRelayedEvents::apply_custom(*context, NetEventList::custom("door_closed", Array{stranger}),
                                   registry);
    EXPECT_EQ(kinds, std::vector<std::string>{"door_opened"});
}

}  // namespace
}  // namespace tarvik
