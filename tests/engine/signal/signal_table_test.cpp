/*
 * Checks a table that makes typed signals reachable by name, so that text and loosely typed values
 * can drive them. The tests share a small bus whose constructor declares six signals into its
 * table, and each test builds its own. Calls go both ways: an emit by name is converted into a
 * typed call, and a typed emit reaches listeners by name as an Array. Both kinds of listener sit
 * in one list per signal, which is why order, ids, owners and disconnecting work alike for them.
 * Bad names, counts and objects must fail with a log line and reach no listener.
 */
#include "engine/signal/signal_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace tarvik {
namespace {

class Enemy : public Object {
    TARVIK_CLASS(Enemy, Object)
};

// Shares just the Object base with Enemy, which makes it a live object of the wrong class for
// enemy_hit.
class Crate : public Object {
    TARVIK_CLASS(Crate, Object)
};

// A small bus shaped like the game's: typed signals declared once into the table.
struct TestBus {
    Signal<> game_over;
    Signal<int, int> score_changed;
    Signal<const std::string&, Variant, Vector2> pickup_collected;
    Signal<Enemy*, int> enemy_hit;
    Signal<Color, double> screen_flash;
    Signal<bool> game_paused;
    // Comes after the signals so that it is built after them and destroyed before them, as its
    // entries lead to those signals.
    SignalTable table;

    // The order of these calls is the order in which signals() lists them, and the first test
    // depends on it.
    TestBus() {
        table.declare("game_over", game_over);
        table.declare("score_changed", score_changed);
        table.declare("pickup_collected", pickup_collected);
        table.declare("enemy_hit", enemy_hit);
        table.declare("screen_flash", screen_flash);
        table.declare("game_paused", game_paused);
    }
};

TEST(SignalTable, ListsSignalsInDeclarationOrderWithTheirArguments) {
    TestBus bus;
    struct Expected {
        const char* name;
        std::vector<VariantType> types;
    };
    // A Variant argument is listed as NIL, which here means that any type is accepted. References
    // do not show: const std::string& is simply STRING. A pointer to an object class is OBJECT,
    // without naming the class.
    const Expected expected[] = {
        {"game_over", {}},
        {"score_changed", {VariantType::INT, VariantType::INT}},
        {"pickup_collected", {VariantType::STRING, VariantType::NIL, VariantType::VECTOR2}},
        {"enemy_hit", {VariantType::OBJECT, VariantType::INT}},
        {"screen_flash", {VariantType::COLOR, VariantType::FLOAT}},
        {"game_paused", {VariantType::BOOL}},
    };
    const std::vector<SignalInfo>& signals = bus.table.signals();
    // An assert, so that the loop does not index past the end of expected.
    ASSERT_EQ(signals.size(), std::size(expected));
    for (size_t i = 0; i < signals.size(); ++i) {
        EXPECT_EQ(signals[i].name, expected[i].name);
        EXPECT_EQ(signals[i].arg_count, static_cast<int>(expected[i].types.size()));
        EXPECT_EQ(signals[i].arg_types, expected[i].types) << signals[i].name;
    }
    EXPECT_TRUE(bus.table.has_signal("enemy_hit"));
    // One letter too many, so a match on the beginning of a name would be caught.
    EXPECT_FALSE(bus.table.has_signal("enemy_hits"));
}

TEST(SignalTable, DeclaringANameTwiceKeepsTheFirstSignal) {
    TestBus bus;
    // Has the same argument types as the signal already declared, so nothing but the listener call
    // below can tell which of the two the name leads to.
    Signal<int, int> other;
    LogCapture log;
    bus.table.declare("score_changed", other);
    EXPECT_TRUE(log.contains("SignalTable: signal 'score_changed' is declared twice"));
    int typed_calls = 0;
    bus.score_changed.connect([&](int, int) { ++typed_calls; });
    bus.table.emit("score_changed", {0, 1});
    EXPECT_EQ(typed_calls, 1);
    EXPECT_EQ(bus.table.signals().size(), 6u);
}

TEST(SignalTable, EmitByNameConvertsEachArgumentToItsDeclaredType) {
    TestBus bus;
    std::vector<std::pair<int, int>> scores;
    bus.score_changed.connect([&](int slot, int score) { scores.emplace_back(slot, score); });
    EXPECT_TRUE(bus.table.emit("score_changed", {1, 300}));
    // Conversion to int drops the fraction, so 2.9 becomes 2, and text is parsed, so "450" becomes
    // 450.
    EXPECT_TRUE(bus.table.emit("score_changed", {2.9, "450"}));
    EXPECT_EQ(scores, (std::vector<std::pair<int, int>>{{1, 300}, {2, 450}}));

    std::string kind;
    Variant value;
    Vector2 where;
    bus.pickup_collected.connect([&](const std::string& k, Variant v, Vector2 p) {
        kind = k;
        value = v;
        where = p;
    });
    // An array of two numbers is accepted where a Vector2 is declared, giving (3, 4), while the
    // middle argument is declared as Variant and gets no conversion.
    EXPECT_TRUE(bus.table.emit("pickup_collected", {"grenades", 5, Array{Variant(3), Variant(4)}}));
    EXPECT_EQ(kind, "grenades");
    EXPECT_EQ(value, Variant(5));  // an argument of any type arrives untouched
    EXPECT_EQ(where, Vector2(3.0f, 4.0f));

    double flash_seconds = 0.0;
    bus.screen_flash.connect([&](Color, double seconds) { flash_seconds = seconds; });
    EXPECT_TRUE(bus.table.emit("screen_flash", {Color(1, 1, 1, 0.5f), 2}));
    EXPECT_DOUBLE_EQ(flash_seconds, 2.0);
}

TEST(SignalTable, ListenerByNameReceivesTypedEmitsAsAnArray) {
    TestBus bus;
    std::vector<Array> received;
    // The array is copied into received, because the listener is given only a reference to it.
    bus.table.connect("score_changed", [&](const Array& args) { received.push_back(args); });
    bus.table.connect("game_over", [&](const Array& args) { received.push_back(args); });
    bus.score_changed.emit(1, 300);
    bus.game_over.emit();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0], (Array{Variant(1), Variant(300)}));
    // The values keep their own types on the way into the array; they are not turned into text or
    // floats.
    EXPECT_EQ(received[0][0].type(), VariantType::INT);
    EXPECT_TRUE(received[1].empty());
}

TEST(SignalTable, TypedAndByNameListenersRunInConnectionOrderForBothEmits) {
    TestBus bus;
    std::vector<std::string> calls;
    bus.game_paused.connect([&](bool) { calls.push_back("typed1"); });
    // Connected between the two typed listeners on purpose: separate lists for the two kinds would
    // run it before or after both.
    bus.table.connect("game_paused", [&](const Array&) { calls.push_back("named"); });
    bus.game_paused.connect([&](bool) { calls.push_back("typed2"); });
    bus.game_paused.emit(true);
    bus.table.emit("game_paused", {false});
    EXPECT_EQ(calls,
              (std::vector<std::string>{"typed1", "named", "typed2", "typed1", "named", "typed2"}));
}

TEST(SignalTable, WrongArgumentCountsFailWithAnErrorLine) {
    TestBus bus;
    int calls = 0;
    bus.score_changed.connect([&](int, int) { ++calls; });
    bus.game_over.connect([&] { ++calls; });
    struct Case {
        const char* name;
        Array args;
        const char* line;
    };
    // Too few, too many and none at all are refused alike. Nothing is filled in or cut off to make
    // the count fit.
    const Case cases[] = {
        {"score_changed", {1}, "SignalTable: score_changed expects 2 arguments, got 1"},
        {"score_changed", {1, 2, 3}, "SignalTable: score_changed expects 2 arguments, got 3"},
        {"score_changed", {}, "SignalTable: score_changed expects 2 arguments, got 0"},
        {"game_over", {true}, "SignalTable: game_over expects 0 arguments, got 1"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a line logged by an earlier one cannot satisfy the
        // check.
        LogCapture log;
        EXPECT_FALSE(bus.table.emit(c.name, c.args)) << c.line;
        EXPECT_TRUE(log.contains(c.line)) << c.line;
    }
    // The count is checked before any listener is called, so a refused emit has no partial effect.
    EXPECT_EQ(calls, 0);
}

TEST(SignalTable, UnknownSignalNamesFailWithAnErrorLine) {
    TestBus bus;
    LogCapture log;
    EXPECT_FALSE(bus.table.emit("no_such_signal", {}));
    // 0 is the id that stands for no connection.
    EXPECT_EQ(bus.table.connect("no_such_signal", [](const Array&) {}), 0u);
    EXPECT_FALSE(bus.table.disconnect("no_such_signal", 1));
    EXPECT_TRUE(bus.table.listeners("no_such_signal").empty());
    // The four calls above log one line each. find() is called after this count, so the count says
    // nothing about whether it logs.
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_TRUE(log.contains("unknown signal 'no_such_signal'"));
    EXPECT_EQ(bus.table.find("no_such_signal"), nullptr);
}

TEST(SignalTable, ListenersShowTheirOwnersWhicheverWayTheyConnected) {
    TestBus bus;
    auto typed_owner = std::make_unique<Enemy>();
    auto named_owner = std::make_unique<Enemy>();
    const ConnectionId typed = bus.score_changed.connect([](int, int) {}, typed_owner.get());
    const ConnectionId named = bus.table.connect(
        "score_changed", [](const Array&) {}, named_owner.get());
    // Connected without an owner, so its owner_id is 0 and no object's end will remove it.
    const ConnectionId free_standing = bus.table.connect("score_changed", [](const Array&) {});

    std::vector<ListenerInfo> listeners = bus.table.listeners("score_changed");
    ASSERT_EQ(listeners.size(), 3u);
    EXPECT_EQ(listeners[0].id, typed);
    EXPECT_EQ(listeners[0].owner(), typed_owner.get());
    EXPECT_EQ(listeners[1].id, named);
    EXPECT_EQ(listeners[1].owner(), named_owner.get());
    EXPECT_EQ(listeners[2].id, free_standing);
    EXPECT_EQ(listeners[2].owner_id, 0u);

    // Destroying the owner ends its connection with no call to disconnect. The list is then
    // fetched again, because the earlier one is a copy that does not change.
    named_owner.reset();
    listeners = bus.table.listeners("score_changed");
    ASSERT_EQ(listeners.size(), 2u);
    EXPECT_EQ(listeners[0].id, typed);
    EXPECT_EQ(listeners[1].id, free_standing);
}

TEST(SignalTable, DisconnectByNameEndsConnectionsMadeEitherWay) {
    TestBus bus;
    Enemy owner;
    int calls = 0;
    const ConnectionId typed = bus.game_over.connect([&] { ++calls; }, &owner);
    const ConnectionId named = bus.table.connect("game_over", [&](const Array&) { ++calls; });
    // The relay's way of cutting a puppet loose: every listener that the object owns.
    for (const ListenerInfo& l : bus.table.listeners("game_over")) {
        if (l.owner() == &owner) {
            EXPECT_TRUE(bus.table.disconnect("game_over", l.id));
        }
    }
    // The typed listener is gone and the one by name has no owner, so it was passed over in the
    // loop and makes the single call.
    bus.game_over.emit();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(bus.game_over.is_connected(typed));
    EXPECT_TRUE(bus.table.disconnect("game_over", named));
    // The id belongs to game_over and has already ended there; asking another signal to end it
    // reports false.
    EXPECT_FALSE(bus.table.disconnect("score_changed", named));
    bus.game_over.emit();
    EXPECT_EQ(calls, 1);
}

TEST(SignalTable, ObjectArgumentsMustNameALiveObjectOfTheDeclaredClass) {
    TestBus bus;
    std::vector<Enemy*> hits;
    bus.enemy_hit.connect([&](Enemy* enemy, int) { hits.push_back(enemy); });

    auto enemy = std::make_unique<Enemy>();
    EXPECT_TRUE(bus.table.emit("enemy_hit", {Variant(enemy.get()), 1}));
    // An empty Variant reaches the listener as a null pointer, so listeners of enemy_hit have to
    // expect one.
    EXPECT_TRUE(bus.table.emit("enemy_hit", {Variant(), 1}));  // an explicit none is passed on
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], enemy.get());
    EXPECT_EQ(hits[1], nullptr);

    Crate crate;
    // Taken while the enemy is alive, so that it names an object that is gone after the reset.
    // Made afterwards, it would hold null, which is accepted as shown above.
    const Variant freed(enemy.get());
    enemy.reset();
    struct Case {
        const char* what;
        Variant arg;
    };
    const Case cases[] = {{"freed", freed}, {"wrong class", Variant(&crate)}};
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(bus.table.emit("enemy_hit", {c.arg, 1})) << c.what;
        EXPECT_TRUE(log.contains("SignalTable: enemy_hit argument 0 names no live object"))
            << c.what;
    }
    // Only the size is compared, since the first pointer in hits now refers to a destroyed enemy.
    EXPECT_EQ(hits.size(), 2u);
}

}  // namespace
}  // namespace tarvik
