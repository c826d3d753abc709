// WeaponHandler: the pellet fan of each fire pattern is the same for the same (slot, shot
// index); ammunition runs out into the default weapon unless a listener refills it; fire is
// paced with a tap exception; global events come only from a player's handler on the
// authority; muted shots count but spawn nothing; net states load only packaged records.
#include "game/weapons/weapon_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../support/service_rig.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/variant_json.h"
#include "engine/register_engine_classes.h"
#include "engine/render/transformable.h"
#include "engine/resource/scene_asset.h"
#include "game/data/weapon_data.h"
#include "game/projectiles/launchable.h"
#include "game/services/pools.h"

namespace tarvik {
namespace {

using testing::ServiceRig;

// Declared ahead because Launch points to a FakeShot while FakeShot keeps a list of Launch
// records.
class FakeShot;

// One record per launched pellet. The pointer lets a test read what the handler writes on the shot
// after launch() has returned, such as owner_slot.
struct Launch {
    float angle_degrees = 0.0f;
    double pass_x = 0.0;
    FakeShot* shot = nullptr;
};

// A shot that notes how it was launched.
class FakeShot : public Transformable, public Launchable {
    TARVIK_CLASS(FakeShot, Transformable)

public:
    // Binding owner_slot as a property makes it reachable by name for code that does not know this
    // class.
    static void bind(ClassBuilder<FakeShot>& b) { b.property("owner_slot", &FakeShot::owner_slot); }
    void launch(Vector2 /*origin*/, Vector2 direction, const WeaponData* /*weapon*/,
                Damage::Team /*team*/) override {
        // Reset on launch, so a slot read later must have been set after this call and cannot be
        // left from the field's initial value or from an earlier use of a pooled shot.
        owner_slot = -1;
        launches().push_back({math::rad_to_deg(direction.angle()), NO_PASS, this});
    }
    // Changes the newest record, so it fits a pellet only if it comes after that pellet's launch()
    // and before the next one. With no launch recorded, back() would be undefined.
    void pass_world_until_x(double x) override { launches().back().pass_x = x; }

    // One list for the whole process, shared by all rigs: the HandlerRig constructor and fan_of()
    // empty it, and a test that makes a second rig loses what the first one recorded.
    static std::vector<Launch>& launches() {
        static std::vector<Launch> list;
        return list;
    }
    static constexpr double NO_PASS = -1.0;
    int owner_slot = 0;
};

// Builds a scene of a single node in memory, so no asset file is needed. The type goes into the
// JSON as it is and is found by its registered name, which is why the tests make a HandlerRig,
// where FakeShot is registered, before they ask for a weapon.
std::shared_ptr<SceneAsset> scene_of(const std::string& type, const std::string& path) {
    // The scene may name engine classes; each test runs in a process of its own.
    register_engine_classes();
    Variant data;
    EXPECT_TRUE(
        parse_json(R"({"format": 1, "nodes": [{"name": "N", "type": ")" + type + R"("}]})", data));
    auto scene = SceneAsset::from_data(data, path);
    // The path is what the handler's log message names when the scene turns out to be unfit as a
    // shot.
    if (scene) scene->set_path(path);
    return scene;
}

// A max_ammo of -1 means endless ammunition. The path is the weapon's identity in net states, so
// weapons that must be told apart need different ones. The fire rate stays at its default, on
// which the pacing test's times rest.
std::shared_ptr<WeaponData> weapon(int max_ammo = -1, const std::string& path = "test/gun") {
    auto w = std::make_shared<WeaponData>();
    w->set_path(path);
    w->max_ammo = max_ammo;
    w->projectile_scene = scene_of("FakeShot", "scenes/test/fake_shot");
    w->fire_sound_key = "";
    return w;
}

// Adds started pools and a handler to the service rig. Both nodes are owned by the scene graph, so
// the two pointers are only borrowed and live as long as the graph keeps them.
struct HandlerRig : ServiceRig {
    HandlerRig() {
        ClassDB::register_class<FakeShot>(ClassKind::GAME);
        pools = graph.root()->add_child(std::make_unique<Pools>());
        pools->start(CommandLine());
        handler = graph.root()->add_child(std::make_unique<WeaponHandler>());
        FakeShot::launches().clear();
    }
    // Log lines have the form name(arguments). The opening bracket is part of the match, so a name
    // that merely begins another event's name does not count it too; rfind from position 0 tests
    // just the start of the line.
    int count(const std::string& name) const {
        return static_cast<int>(
            std::count_if(log->lines.begin(), log->lines.end(),
                          [&](const std::string& line) { return line.rfind(name + "(", 0) == 0; }));
    }
    Pools* pools = nullptr;
    WeaponHandler* handler = nullptr;
};

// Calls the static spawn_shot() directly, so no cooldown, ammunition or running shot index has a
// say: slot and index are exactly those passed in. The angles come in launch order, with 0 along
// the default direction.
std::vector<float> fan_of(const Node* context, const WeaponData& w, int slot, int64_t index) {
    FakeShot::launches().clear();
    WeaponHandler::spawn_shot(
        {.context = context, .weapon = &w, .slot = slot, .shot_index = index});
    std::vector<float> angles;
    for (const Launch& l : FakeShot::launches()) angles.push_back(l.angle_degrees);
    return angles;
}

TEST(WeaponHandler, EachPatternFiresItsPelletsInTheSameFanForTheSameShot) {
    struct Case {
        WeaponData::Pattern pattern;
        int pellets;
        double spread;
        double jitter;
        std::vector<float> exact;  ///< the angles when there is no jitter
    };
    // SPREAD divides its angle between the outer pellets: 5 pellets over 20 degrees stand 20 / 4 =
    // 5 apart, from -10 to 10. A single pellet has no gap to divide by and flies straight. The
    // other patterns ignore spread_degrees, and a pellet count of 0 or -3 still fires one.
    const Case cases[] = {
        {WeaponData::SINGLE, 1, 0.0, 0.0, {0.0f}},
        {WeaponData::SINGLE, 0, 30.0, 0.0, {0.0f}},
        {WeaponData::SINGLE, -3, 0.0, 0.0, {0.0f}},
        {WeaponData::SPREAD, 5, 20.0, 0.0, {-10.0f, -5.0f, 0.0f, 5.0f, 10.0f}},
        {WeaponData::SPREAD, 1, 20.0, 0.0, {0.0f}},
        {WeaponData::SPREAD, 3, 30.0, 2.0, {-15.0f, 0.0f, 15.0f}},
        {WeaponData::SINGLE, 3, 20.0, 4.0, {0.0f, 0.0f, 0.0f}},
        {WeaponData::BEAM, 2, 20.0, 0.0, {0.0f, 0.0f}},
        {WeaponData::FLAME, 1, 0.0, 0.0, {0.0f}},
        {WeaponData::HOMING, 2, 20.0, 3.0, {0.0f, 0.0f}},
    };
    HandlerRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "pattern " << c.pattern << " pellets " << c.pellets);
        auto w = weapon();
        w->pattern = c.pattern;
        w->pellets = c.pellets;
        w->spread_degrees = c.spread;
        w->random_spread_degrees = c.jitter;
        const std::vector<float> first = fan_of(rig.graph.root(), *w, 1, 7);
        ASSERT_EQ(first.size(), c.exact.size());
        EXPECT_EQ(fan_of(rig.graph.root(), *w, 1, 7), first);
        bool any_jitter = false;
        for (size_t i = 0; i < first.size(); ++i) {
            // Jitter moves a pellet by at most its own amount to either side: with 2 degrees, the
            // one at -15 may land between -17 and -13.
            EXPECT_NEAR(first[i], c.exact[i], c.jitter + 1e-3);
            any_jitter = any_jitter || std::fabs(first[i] - c.exact[i]) > 1e-3;
        }
        // Guards both ways: jitter that is set must move at least one pellet, and without it none
        // may move.
        EXPECT_EQ(any_jitter, c.jitter > 0.0);
        if (c.jitter > 0.0) {
            // Changing the index alone or the slot alone must give another fan, so both feed the
            // random numbers.
            EXPECT_NE(fan_of(rig.graph.root(), *w, 1, 8), first);
            EXPECT_NE(fan_of(rig.graph.root(), *w, 0, 7), first);
        }
    }
}

TEST(WeaponHandler, ShotsCarryTheSlotAndTheOneShotWorldPass) {
    HandlerRig rig;
    rig.handler->owner_slot = 1;
    rig.handler->equip(weapon());
    rig.handler->pass_world_until_x = 120.0;
    ASSERT_TRUE(rig.handler->try_fire({}, Vector2(3.0f, 0.0f)));
    // A full second clears the cooldown, so the second shot differs from the first only in having
    // no order left.
    rig.handler->advance(1.0);
    ASSERT_TRUE(rig.handler->try_fire({}, Vector2(3.0f, 0.0f)));
    ASSERT_EQ(FakeShot::launches().size(), 2u);
    EXPECT_EQ(FakeShot::launches()[0].pass_x, 120.0);
    EXPECT_EQ(FakeShot::launches()[1].pass_x, FakeShot::NO_PASS);
    for (const Launch& l : FakeShot::launches()) EXPECT_EQ(l.shot->owner_slot, 1);
    // A refused attempt still spends the order.
    rig.handler->pass_world_until_x = 50.0;
    // Refused because the second shot was fired just before, with no time passed since.
    EXPECT_FALSE(rig.handler->try_fire({}, Vector2(1.0f, 0.0f)));
    // NaN stands for no order. It is unequal even to itself, so it has to be tested with isnan.
    EXPECT_TRUE(std::isnan(rig.handler->pass_world_until_x));
}

TEST(WeaponHandler, AShotSceneWithoutLaunchIsReportedPerPelletAndTheShotStillCounts) {
    HandlerRig rig;
    auto w = weapon();
    w->projectile_scene = scene_of("Transformable", "scenes/test/not_a_shot");
    w->pellets = 3;
    rig.handler->equip(w);
    LogCapture capture;
    EXPECT_TRUE(rig.handler->try_fire({}, Vector2(1.0f, 0.0f)));
    // One report for each of the three pellets, not one for the shot.
    EXPECT_EQ(std::count_if(capture.lines().begin(), capture.lines().end(),
                            [](const std::string& line) {
                                return line.find(
                                           "WeaponHandler: scenes/test/not_a_shot has no "
                                           "launch()") != std::string::npos;
                            }),
              3);
    EXPECT_EQ(rig.handler->shot_index(), 1);
    // A weapon without a projectile scene never fires and spends nothing.
    w->projectile_scene = nullptr;
    // The time is advanced so that the refusal below comes from the absent scene and not from the
    // cooldown. The handler shares the record w points to, so it sees the change without a new
    // equip().
    rig.handler->advance(1.0);
    EXPECT_FALSE(rig.handler->try_fire({}, Vector2(1.0f, 0.0f)));
    EXPECT_EQ(rig.handler->shot_index(), 1);
}

TEST(WeaponHandler, AmmunitionRunsOutIntoTheDefaultWeapon) {
    struct Case {
        const char* name;
        int max_ammo;
        int per_shot;
        int equip_amount;
        bool has_default;
        bool refill_on_change;
        std::vector<int> ammo_after;  ///< ammo after each shot
        bool ends_on_default;
        int emptied;
    };
    // An equip_amount of -1 takes max_ammo. In the first row 3 rounds at 2 a shot leave 1; the
    // next shot is still allowed with that 1, empties the weapon and brings in the default with
    // 30. A weapon equipped with 0 has no last round to spend, so it keeps firing. Without a
    // default the third shot also fires at 0, but the weapon is reported empty just once.
    const Case cases[] = {
        {"runs dry in two", 3, 2, -1, true, false, {1, 30}, true, 1},
        {"infinite", -1, 1, 5, true, false, {-1, -1, -1}, false, 0},
        {"equipped with 0 never runs dry", 30, 1, 0, true, false, {0, 0, 0}, false, 0},
        {"no default keeps the empty weapon", 2, 1, -1, false, false, {1, 0, 0}, false, 1},
        {"a listener refill keeps the weapon", 1, 1, -1, true, true, {5, 4}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandlerRig rig;
        auto held = weapon(c.max_ammo, "test/held");
        held->ammo_per_shot = c.per_shot;
        auto fallback = weapon(30, "test/default");
        if (c.has_default) rig.handler->default_weapon = fallback;
        rig.handler->equip(held, c.equip_amount);
        int emptied = 0;
        rig.handler->weapon_emptied.connect([&](WeaponData* w) {
            // The signal carries the weapon that ran dry, not the one that replaces it.
            EXPECT_EQ(w, held.get());
            ++emptied;
        });
        if (c.refill_on_change) {
            // The listener changes the ammunition from inside the handler's own signal. The
            // handler must therefore look at the count again after signalling: 1 goes to 0,
            // becomes 5 here, and the switch to the default does not happen.
            rig.handler->ammo_changed.connect([&](int ammo) {
                if (ammo == 0) rig.handler->set_ammo(5);
            });
        }
        std::vector<int> seen;
        for (size_t i = 0; i < c.ammo_after.size(); ++i) {
            ASSERT_TRUE(rig.handler->try_fire({}, Vector2(1.0f, 0.0f)));
            seen.push_back(rig.handler->ammo());
            // Checked before the time is advanced, since afterwards any cooldown carried over from
            // the old weapon would have run out unseen.
            if (rig.handler->weapon() == fallback) {
                EXPECT_TRUE(rig.handler->is_ready());  // the default may fire at once
            }
            rig.handler->advance(1.0);
        }
        EXPECT_EQ(seen, c.ammo_after);
        EXPECT_EQ(rig.handler->weapon() == fallback, c.ends_on_default);
        EXPECT_EQ(emptied, c.emptied);
    }
}

TEST(WeaponHandler, PickUpAddsToTheHeldWeaponOrReplacesIt) {
    HandlerRig rig;
    auto rifle = weapon(30, "test/rifle");
    auto shotgun = weapon(12, "test/shotgun");
    rig.handler->equip(rifle, 5);
    // 5 held rounds plus the full 30 give 35: the sum is not cut to max_ammo.
    rig.handler->pick_up(rifle);
    EXPECT_EQ(rig.handler->ammo(), 35);
    rig.handler->pick_up(shotgun);
    EXPECT_EQ(rig.handler->weapon(), shotgun);
    EXPECT_EQ(rig.handler->ammo(), 12);
    // The rifle is no longer the held weapon, so its 7 rounds replace the count; the 35 from
    // before are not remembered.
    rig.handler->pick_up(rifle, 7);
    EXPECT_EQ(rig.handler->ammo(), 7);
}

TEST(WeaponHandler, FireIsPacedByTheRateWithATapException) {
    struct Case {
        const char* name;
        double after;  ///< seconds after the first shot
        bool just_pressed;
        bool fires;
    };
    // The default rate gives an interval of 1/6 s; the extra 1e-9 keeps rounding from leaving a
    // sliver of cooldown. The tap interval lies between 0.05 and 0.1 s. The suppressed row waits
    // long enough for the rate, but 0.5 s of its block remain.
    const Case cases[] = {
        {"held within the interval", 0.1, false, false},
        {"held after the interval", 1.0 / 6.0 + 1e-9, false, true},
        {"fresh press after the tap interval", 0.1, true, true},
        {"fresh press within the tap interval", 0.05, true, false},
        {"suppressed", 1.0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandlerRig rig;
        rig.handler->equip(weapon());
        ASSERT_TRUE(rig.handler->try_fire({}, Vector2(1.0f, 0.0f)));
        // The row is recognised by its name, so renaming it would drop the suppression and let the
        // shot fire.
        if (std::string(c.name) == "suppressed") {
            rig.handler->suppress_fire(1.5);
            rig.handler->suppress_fire(0.12);  // the longer block stays
        }
        rig.handler->advance(c.after);
        EXPECT_EQ(rig.handler->try_fire({}, Vector2(1.0f, 0.0f), c.just_pressed), c.fires);
        // Refused attempts leave the index alone. It has to count real shots, as the pellet fan is
        // drawn from it.
        EXPECT_EQ(rig.handler->shot_index(), c.fires ? 2 : 1);
    }
}

TEST(WeaponHandler, GlobalEventsComeOnlyFromAPlayersHandlerOnTheAuthority) {
    struct Case {
        bool emit_global;
        Net::Mode mode;
        bool expected;
    };
    const Case cases[] = {
        {true, Net::Mode::SOLO, true},
        {true, Net::Mode::SERVER, true},
        {true, Net::Mode::CLIENT, false},
        {false, Net::Mode::SOLO, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.emit_global << " mode " << static_cast<int>(c.mode));
        HandlerRig rig;
        // The mode and the flag are set before equip(), which already raises events of its own.
        rig.net->set_mode(c.mode);
        rig.handler->emit_global_events = c.emit_global;
        auto w = weapon(2);
        // Shake and hit stop are given values above zero so that each shot has something to
        // announce.
        w->screen_shake = 2.0;
        w->hit_stop = 0.05;
        rig.handler->equip(w);
        rig.handler->pick_up(w);
        rig.handler->try_fire({}, Vector2(1.0f, 0.0f));
        int local_fired = 0;
        // Connected between the two shots, so it hears one. That one is expected in all four
        // cases: the handler's own signal does not depend on the mode or the flag.
        rig.handler->fired.connect([&](WeaponData*, Vector2, Vector2) { ++local_fired; });
        rig.handler->advance(1.0);
        rig.handler->try_fire({}, Vector2(1.0f, 0.0f));
        EXPECT_EQ(local_fired, 1);
        // Used as a factor, so the same table asks for the full counts or for none at all. The
        // four ammo_changed are the equip, the pick-up and the two shots.
        const int n = c.expected ? 1 : 0;
        // Equip, pick-up of the held weapon, then two shots.
        const std::pair<const char*, int> expected[] = {
            {"weapon_changed", 1}, {"weapon_picked_up", 1}, {"announce", 1},
            {"weapon_fired", 2},   {"screen_shake", 2},     {"hit_stop", 2},
            {"ammo_changed", 4},
        };
        for (const auto& [name, times] : expected) EXPECT_EQ(rig.count(name), n * times) << name;
    }
}

TEST(WeaponHandler, MutedShotsCountButSpawnAndSignalNothing) {
    HandlerRig rig;
    rig.handler->emit_global_events = true;
    rig.handler->default_weapon = weapon(10, "test/default");
    rig.handler->equip(weapon(2, "test/held"));
    // The two steps above may announce the weapon; the log is emptied and the listeners are
    // connected after them, so what is recorded belongs to the muted shots.
    rig.log->clear();
    int signals = 0;
    rig.handler->fired.connect([&](WeaponData*, Vector2, Vector2) { ++signals; });
    rig.handler->ammo_changed.connect([&](int) { ++signals; });
    rig.handler->weapon_emptied.connect([&](WeaponData*) { ++signals; });
    rig.handler->weapon_changed.connect([&](WeaponData*) { ++signals; });
    rig.handler->muted = true;
    EXPECT_TRUE(rig.handler->try_fire({}, Vector2(1.0f, 0.0f)));
    EXPECT_FALSE(rig.handler->try_fire({}, Vector2(1.0f, 0.0f)));  // the cooldown holds
    rig.handler->advance(1.0);
    EXPECT_TRUE(rig.handler->try_fire({}, Vector2(1.0f, 0.0f)));
    EXPECT_EQ(rig.handler->shot_index(), 2);
    // The second shot spent the last of 2 rounds, so the switch to the default with its 10 rounds
    // took place, just without a signal.
    EXPECT_EQ(rig.handler->weapon()->path(), "test/default");
    EXPECT_EQ(rig.handler->ammo(), 10);
    EXPECT_TRUE(FakeShot::launches().empty());
    EXPECT_EQ(signals, 0);
    EXPECT_TRUE(rig.log->lines.empty());
}

TEST(WeaponHandler, NetStateRoundTripsAndLoadsOnlyPackagedRecords) {
    HandlerRig rig;
    auto held = weapon(30, "test/held");
    rig.handler->equip(held, 9);
    rig.handler->try_fire({}, Vector2(1.0f, 0.0f));
    const WeaponNetState state = rig.handler->capture_net_state();
    EXPECT_EQ(state.weapon_path, "test/held");
    EXPECT_EQ(state.ammo, 8);
    EXPECT_EQ(state.shot_index, 1);

    HandlerRig other;
    // The record exists in memory only, so the other handler must already hold it for the path to
    // lead anywhere. The state then lowers its 30 rounds to 8 and brings the cooldown along.
    other.handler->equip(held);
    other.handler->apply_net_state(state);
    EXPECT_EQ(other.handler->weapon(), held);
    EXPECT_EQ(other.handler->ammo(), 8);
    EXPECT_DOUBLE_EQ(other.handler->cooldown(), rig.handler->cooldown());

    WeaponNetState hostile = state;
    // A path that names something other than a weapon record.
    hostile.weapon_path = "scenes/player/player";
    LogCapture capture;
    other.handler->apply_net_state(hostile);
    // The previous weapon is not kept: the handler ends up empty-handed, and try_fire() has to
    // refuse without one.
    EXPECT_EQ(other.handler->weapon(), nullptr);
    EXPECT_FALSE(other.handler->try_fire({}, Vector2(1.0f, 0.0f)));
}

}  // namespace
}  // namespace tarvik
