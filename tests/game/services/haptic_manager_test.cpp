// HapticManager: intensity and threshold, the busy rule on a fake clock, repeats on timers
// that pause with the game, reactions to the bus for the local slot only, explosion size and
// falloff, and jumps and landings read from the local body.
#include "game/services/haptic_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/service_rig.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/kinematic_body.h"
#include "engine/physics/static_body.h"
#include "game/core/player_body.h"
#include "game/core/players.h"
#include "game/data/haptic_profile.h"
#include "game/data/haptic_pulse.h"
#include "game/data/weapon_data.h"

namespace tarvik {
namespace {

using testing::ServiceRig;

// One call of the vibration handler, stamped with the fake clock.
struct Buzz {
    int64_t at_ms;
    int duration_ms;
    float amplitude;
};

// The local soldier: a body on a floor, so its floor flag comes from real contacts.
class Soldier : public KinematicBody, public PlayerBody {
    TARVIK_CLASS(Soldier, KinematicBody)

public:
    bool is_alive() const override { return true; }
};

// Records vibrations instead of playing them. Both callbacks capture this, so a rig must not be
// moved. The graph owns the manager and the soldiers, and the pointers kept here or returned to a
// test are borrowed.
struct HapticRig : ServiceRig {
    HapticRig() {
        input.set_vibration_handler([this](int ms, float amplitude) {
            buzzes.push_back({now_ms, ms, amplitude});
        });
        haptics = graph.root()->add_child(std::make_unique<HapticManager>());
        // An empty profile set before start() stays in use, so a pulse that a test does not fill
        // in is silent. With no profile, start() would supply the default one.
        haptics->profile = std::make_shared<HapticProfile>();
        haptics->set_input(&input);
        haptics->set_clock([this] { return now_ms; });
        haptics->start(CommandLine());
        save->set_option("haptics", 2, false);  // strong: amplitudes as given
    }
    /// One frame of 1/60 s, with the fake clock following.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // The fake clock takes whole milliseconds while a step lasts 16.67 ms, so after 6
            // frames it shows 96 ms for 100 ms of graph time. The clock serves the busy rule, and
            // the repeats run on graph time.
            now_ms += 16;
            graph.step_physics(1);
        }
    }
    HapticProfile& profile() { return *haptics->profile; }
    std::vector<float> amplitudes() const {
        std::vector<float> out;
        for (const Buzz& b : buzzes) out.push_back(b.amplitude);
        return out;
    }
    // The soldier joins the common player group and that of its slot, and gets its collider and
    // position, before it enters the tree. It is therefore complete by the first step that sees
    // it.
    Soldier* add_soldier(int slot, Vector2 at) {
        auto soldier = std::make_unique<Soldier>();
        soldier->add_to_group(Players::GROUP);
        soldier->add_to_group(Players::group_of(slot));
        soldier->add_child(std::make_unique<Collider>(ShapeDef::rectangle({10.0f, 10.0f})));
        soldier->set_position(at);
        return graph.root()->add_child(std::move(soldier));
    }

    Input input;
    std::vector<Buzz> buzzes;
    int64_t now_ms = 1000;
    HapticManager* haptics = nullptr;
};

// Setting 1 scales a pulse by 0.55, so 0.5 becomes 0.275, and setting 2 leaves it as given. The
// preview has amplitudes of its own, 0.5 and 1.0, and does not go through that scale.
TEST(HapticManager, IntensityScalesOrSilencesEveryPulse) {
    struct Case {
        int option;
        std::vector<float> played;
        std::vector<float> preview;
    };
    const Case cases[] = {
        {0, {}, {}},
        {1, {0.275f}, {0.5f}},
        {2, {0.5f}, {1.0f}},
        {7, {0.5f}, {1.0f}},  // clamped to strong
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        HapticRig rig;
        rig.save->set_option("haptics", c.option, false);
        rig.haptics->play_pulse(HapticPulse::make(30, 0.5));
        EXPECT_EQ(rig.amplitudes(), c.played);
        // Cleared so that the second comparison sees the preview alone.
        rig.buzzes.clear();
        HapticManager::preview(HapticManager::current_intensity(rig.haptics), rig.input);
        EXPECT_EQ(rig.amplitudes(), c.preview);
        for (const Buzz& b : rig.buzzes) EXPECT_EQ(b.duration_ms, 80);
    }
}

// The threshold applies after scaling: 0.03 * 0.55 = 0.0165 is dropped at setting 1, while the
// unscaled 0.03 still plays at setting 2. A pulse of zero length and a null pulse are ignored too.
TEST(HapticManager, PulsesTooWeakToFeelAreDropped) {
    HapticRig rig;
    rig.save->set_option("haptics", 1, false);
    rig.haptics->play_pulse(HapticPulse::make(30, 0.03));  // 0.0165 at normal
    rig.haptics->play_pulse(HapticPulse::make(0, 1.0));
    rig.haptics->play_pulse(nullptr);
    EXPECT_TRUE(rig.buzzes.empty());
    rig.save->set_option("haptics", 2, false);
    rig.haptics->play_pulse(HapticPulse::make(30, 0.03));
    EXPECT_EQ(rig.amplitudes(), std::vector<float>{0.03f});
}

// The pulses here last 100 ms. A second one at 50 ms falls inside the first and must be at least
// as strong to play. One at exactly 100 ms counts as after the end, so its strength no longer
// matters.
TEST(HapticManager, AWeakerPulseNeverCutsIntoAStrongerOneStillRunning) {
    struct Case {
        const char* name;
        double first;
        int64_t later_ms;
        double second;
        bool second_plays;
    };
    const Case cases[] = {
        {"weaker while running", 0.8, 50, 0.4, false},
        {"equal while running restarts it", 0.8, 50, 0.8, true},
        {"stronger while running", 0.4, 50, 0.8, true},
        {"weaker once the first has ended", 0.8, 100, 0.4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HapticRig rig;
        rig.haptics->play_pulse(HapticPulse::make(100, c.first));
        rig.now_ms += c.later_ms;
        rig.haptics->play_pulse(HapticPulse::make(100, c.second));
        EXPECT_EQ(rig.buzzes.size(), c.second_plays ? 2u : 1u);
    }
    // The first pulse would end at 100 ms, but the equal one at 60 ms moves the end to 160 ms. The
    // weaker pulse at 120 ms is kept out only because of that move.
    HapticRig rig;  // an equal pulse restarts the busy time: a weaker one is still kept out
    rig.haptics->play_pulse(HapticPulse::make(100, 0.8));
    rig.now_ms += 60;
    rig.haptics->play_pulse(HapticPulse::make(100, 0.8));
    rig.now_ms += 60;
    rig.haptics->play_pulse(HapticPulse::make(100, 0.5));
    EXPECT_EQ(rig.buzzes.size(), 2u);
}

// The last two arguments are the number of repeats and the seconds between them, so 2 repeats make
// 3 buzzes. At a scale of 0.05, an interval of 0.1 s in scaled time would take 120 frames instead
// of 6.
TEST(HapticManager, RepeatsFollowTheIntervalAndWaitWhilePaused) {
    HapticRig rig;
    rig.graph.set_time_scale(0.05);  // hit-stop does not stretch them
    rig.haptics->play_pulse(HapticPulse::make(20, 0.5, 2, 0.1));
    std::vector<int> frames_with_buzz;
    for (int frame = 1; frame <= 20; ++frame) {
        // The first buzz came straight from play_pulse before this loop, so only the two repeats
        // show up in the frame list.
        const size_t before = rig.buzzes.size();
        rig.frame();
        if (rig.buzzes.size() > before) frames_with_buzz.push_back(frame);
    }
    EXPECT_EQ(rig.buzzes.size(), 3u);
    EXPECT_EQ(frames_with_buzz, (std::vector<int>{6, 12})) << "0.1 and 0.2 s after the first";

    rig.buzzes.clear();
    rig.haptics->play_pulse(HapticPulse::make(20, 0.5, 1, 0.1));
    rig.graph.set_paused(true);
    // 30 frames are 0.5 s, five times the interval, so a timer that ignored the pause would have
    // fired by now.
    rig.frame(30);
    EXPECT_EQ(rig.buzzes.size(), 1u) << "the repeat waits for the game";
    rig.graph.set_paused(false);
    // The interval needs 6 frames of 1/60 s, and the seventh leaves room for rounding in the
    // timer.
    rig.frame(7);
    EXPECT_EQ(rig.buzzes.size(), 2u);
}

// A name has to lead to a pulse that is set. The entry "melee" names a pulse field left empty
// here, and "weapon_fire" names the table of weapon entries, not a pulse. Both the direct call and
// the static request have to stay silent for them.
TEST(HapticManager, OnlyPulseFieldsCanBeNamed) {
    HapticRig rig;
    rig.profile().pickup = HapticPulse::make(30, 0.6);
    for (const char* key : {"", "no_such_key", "melee", "weapon_fire", "normal_scale"}) {
        rig.haptics->play(key);
        HapticManager::request(&rig.graph, key);
    }
    EXPECT_TRUE(rig.buzzes.empty());
    HapticManager::request(&rig.graph, "pickup");
    // No node means no manager to ask. The amplitude list below holds a single entry, so this
    // request added nothing and did not crash.
    HapticManager::request(nullptr, "pickup");
    EXPECT_EQ(rig.amplitudes(), std::vector<float>{0.6f});
}

// A shot is felt when the slot is the local one, the team is 0 and there is a weapon. The weapon's
// id selects the pulse, and an id without an entry falls back to fire_default.
TEST(HapticManager, OnlyTheLocalPlayersOwnShotsAreFelt) {
    HapticRig rig;
    rig.profile().fire_default = HapticPulse::make(20, 0.3);
    // The dictionary carries a plain pointer, while the temporary that owns the pulse lasts only
    // to the end of this statement.
    rig.profile().set_weapon_fire(
        Dictionary{{"shotgun", Variant(HapticPulse::make(40, 0.9).get())}});
    auto shotgun = std::make_shared<WeaponData>();
    shotgun->id = "shotgun";
    auto pistol = std::make_shared<WeaponData>();
    pistol->id = "pistol";
    struct Case {
        const char* name;
        int slot;
        WeaponData* weapon;
        int team;
        std::vector<float> felt;
    };
    const Case cases[] = {
        {"own weapon entry", 0, shotgun.get(), 0, {0.9f}},
        {"no entry: the default", 0, pistol.get(), 0, {0.3f}},
        {"the partner's shot", 1, shotgun.get(), 0, {}},
        {"an enemy shot", 0, shotgun.get(), 1, {}},
        {"no weapon", 0, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.buzzes.clear();
        // A second between cases lets the busy time of the last pulse run out. Without it the
        // default pulse of 0.3 would be kept out by the 0.9 before it.
        rig.now_ms += 1000;
        rig.events->weapon_fired.emit(c.slot, c.weapon, {}, c.team);
        EXPECT_EQ(rig.amplitudes(), c.felt);
    }
}

// The radius picks the pulse: below 26 small, from 26 medium, from 48 big. Strength then falls in
// a straight line with distance down to 0.35 at 360 px and stays there. Halfway, at 180 px, that
// gives 1 - 0.65 / 2 = 0.675.
TEST(HapticManager, ExplosionsAreFeltBySizeAndDistance) {
    HapticRig rig;
    rig.profile().explosion_small = HapticPulse::make(30, 0.2);
    rig.profile().explosion_medium = HapticPulse::make(30, 0.6);
    rig.profile().explosion_big = HapticPulse::make(30, 1.0);
    // The soldier stands at the origin, so the y coordinate of an explosion is its distance.
    rig.add_soldier(0, {0.0f, 0.0f});
    struct Case {
        float radius;
        float distance;
        float felt;
    };
    const Case cases[] = {
        {25.9f, 0.0f, 0.2f},    {26.0f, 0.0f, 0.6f},     {47.0f, 0.0f, 0.6f},
        {48.0f, 0.0f, 1.0f},    {48.0f, 180.0f, 0.675f}, {48.0f, 360.0f, 0.35f},
        {48.0f, 900.0f, 0.35f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "radius " << c.radius << " at " << c.distance);
        rig.buzzes.clear();
        rig.now_ms += 1000;
        rig.events->explosion.emit({0.0f, c.distance}, c.radius, 1);
        // Fatal, because the next line reads the first buzz.
        ASSERT_EQ(rig.buzzes.size(), 1u);
        EXPECT_NEAR(rig.buzzes[0].amplitude, c.felt, 1e-5f);
    }
}

// At 5000 px the falloff would leave 0.35. The first explosion has no soldier to measure from, and
// the second has a falloff distance of 0, which switches the falloff off instead of dividing by
// it.
TEST(HapticManager, ExplosionsAreFeltFullyWithoutALocalPlayerOrFalloff) {
    HapticRig rig;
    rig.profile().explosion_big = HapticPulse::make(30, 1.0);
    rig.events->explosion.emit({5000.0f, 0.0f}, 60.0f, 0);
    rig.add_soldier(0, {0.0f, 0.0f});
    rig.profile().explosion_falloff_distance = 0.0;
    rig.now_ms += 1000;
    rig.events->explosion.emit({5000.0f, 0.0f}, 60.0f, 0);
    EXPECT_EQ(rig.amplitudes(), (std::vector<float>{1.0f, 1.0f}));
}

// The steps share one rig, because a loss is found by comparing with the last value seen for the
// local slot. Had the 0 of slot 1 been remembered, the later drop of slot 0 from 1 to 0 would not
// be felt. Half of the 0.8 death pulse gives the 0.4.
TEST(HapticManager, LocalArmourLossIsFeltAtHalfStrength) {
    HapticRig rig;
    rig.profile().player_death = HapticPulse::make(30, 0.8);
    struct Step {
        int slot;
        int armor;
        std::vector<float> felt;
    };
    const Step steps[] = {
        {0, 2, {}},      // rising
        {0, 1, {0.4f}},  // fell 2 -> 1
        {1, 0, {}},      // another slot: nothing, and nothing remembered
        {0, 0, {0.4f}},  // fell 1 -> 0
        {0, -1, {}},     // not an armour value
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(::testing::Message() << "slot " << s.slot << " armour " << s.armor);
        rig.buzzes.clear();
        rig.now_ms += 1000;
        rig.events->armor_changed.emit(s.slot, s.armor);
        EXPECT_EQ(rig.amplitudes(), s.felt);
    }
}

// Alone, damage to a tank is felt without anyone boarding it. Online it takes the local player
// inside, so the destruction after the exit is not felt.
TEST(HapticManager, TheVehicleIsFeltAloneOrWhileTheLocalPlayerDrives) {
    struct Case {
        const char* name;
        Net::Mode mode;
        bool boards;
        std::vector<std::string> felt;
    };
    const Case cases[] = {
        {"alone, any tank", Net::Mode::SOLO, false, {"damage", "destroyed"}},
        {"online, not driving", Net::Mode::CLIENT, false, {}},
        {"online, driving", Net::Mode::CLIENT, true, {"enter", "damage", "exit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HapticRig rig;
        rig.net->set_mode(c.mode);
        // Four well separated amplitudes serve as labels: the loop at the end turns each recorded
        // strength back into the name of its event.
        rig.profile().vehicle_enter = HapticPulse::make(30, 0.11);
        rig.profile().vehicle_damage = HapticPulse::make(30, 0.22);
        rig.profile().vehicle_exit = HapticPulse::make(30, 0.33);
        rig.profile().vehicle_destroyed = HapticPulse::make(30, 0.44);
        // Used only for its address, which tells the manager which vehicle an event is about, so
        // it needs no place in the graph.
        Node tank;
        // Moving the clock on before each signal keeps the busy rule out of the way. Otherwise a
        // weaker pulse such as the exit could be lost behind a stronger one.
        auto emit = [&](auto& signal, auto... args) {
            rig.now_ms += 1000;
            signal.emit(args...);
        };
        if (c.boards) emit(rig.events->vehicle_entered, 0, &tank);
        // The first health value has nothing to compare with. The change from 10 to 8 is the one
        // loss, and 8 to 9 is a gain and stays silent.
        emit(rig.events->vehicle_health_changed, &tank, 10, 10);  // only remembered
        emit(rig.events->vehicle_health_changed, &tank, 8, 10);
        emit(rig.events->vehicle_health_changed, &tank, 9, 10);  // repaired: nothing
        if (c.boards) emit(rig.events->vehicle_exited, 0, &tank);
        emit(rig.events->vehicle_destroyed, &tank);  // online the driver has left already
        std::vector<std::string> felt;
        for (float a : rig.amplitudes()) {
            felt.push_back(a < 0.2f   ? "enter"
                           : a < 0.3f ? "damage"
                           : a < 0.4f ? "exit"
                                      : "destroyed");
        }
        EXPECT_EQ(felt, c.felt);
    }
}

// y grows downwards, so a negative speed is upwards. Leaving the floor at -150 or -200 counts as a
// jump, while -100 and 0 do not. A landing is judged by the speed of the last step in the air: 200
// is too slow to feel, 300 gives the normal pulse and 450 the hard one instead of it.
TEST(HapticManager, JumpsAndLandingsComeFromTheLocalBody) {
    HapticRig rig;
    rig.profile().player_jump = HapticPulse::make(30, 0.1);
    rig.profile().player_land = HapticPulse::make(30, 0.2);
    rig.profile().player_land_hard = HapticPulse::make(30, 0.3);
    auto floor = std::make_unique<StaticBody>();
    floor->set_position({0.0f, 100.0f});
    floor->add_child(std::make_unique<Collider>(ShapeDef::rectangle({400.0f, 20.0f})));
    rig.graph.root()->add_child(std::move(floor));
    // The top of the floor is at 100 - 10 = 90 and the soldier reaches 5 px below its centre, so
    // its feet are at 89.96, just 0.04 px above the floor.
    Soldier* soldier = rig.add_soldier(0, {0.0f, 84.96f});
    // Places the body on the floor or in the air with a vertical speed, for the next step.
    auto pose = [&](bool on_floor, float vertical_speed) {
        soldier->set_position({0.0f, on_floor ? 84.96f : 0.0f});
        soldier->restore_floor_contact(on_floor);
        soldier->set_velocity({0.0f, vertical_speed});
        rig.now_ms += 1000;
        rig.frame();
    };
    struct Case {
        const char* name;
        float take_off_speed;  // leaving the floor
        float last_air_speed;  // the last step in the air
        std::vector<float> felt;
    };
    const Case cases[] = {
        {"walking off a ledge, landing slowly", 0.0f, 200.0f, {}},
        {"a jump, landing at 300 px/s", -150.0f, 300.0f, {0.1f, 0.2f}},
        {"a weak hop, landing hard at 450 px/s", -100.0f, 450.0f, {0.3f}},
        {"landing while still rising is no hard landing", -200.0f, -50.0f, {0.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins from a known standing step, so that the next pose counts as leaving the
        // floor.
        pose(true, 0.0f);
        ASSERT_TRUE(soldier->is_on_floor());
        // Cleared after the standing step, so a buzz from before the take-off is not counted in
        // this case.
        rig.buzzes.clear();
        pose(false, c.take_off_speed);
        ASSERT_FALSE(soldier->is_on_floor());
        // This second airborne step supplies the landing speed, since the pose on the floor that
        // follows has a speed of 0.
        pose(false, c.last_air_speed);
        pose(true, 0.0f);
        EXPECT_EQ(rig.amplitudes(), c.felt);
    }
}

// Guards the keys that callers pass as strings: a pulse missing from the default profile would
// otherwise go unnoticed, because an unset pulse is simply silent.
TEST(HapticManager, TheDefaultProfileNamesAPulseForEveryKey) {
    HapticRig rig;
    rig.haptics->profile = nullptr;
    // Started a second time, now without a profile, which makes the manager bring in the default
    // one.
    rig.haptics->start(CommandLine());
    ASSERT_NE(rig.haptics->profile, nullptr);
    for (const char* key :
         {"fire_default",     "explosion_small", "explosion_medium", "explosion_big",
          "player_death",     "player_respawn",  "player_jump",      "player_land",
          "player_land_hard", "melee",           "grenade_throw",    "pickup",
          "weapon_pickup",    "hostage_freed",   "enemy_kill",       "boss_intro",
          "boss_phase",       "boss_part",       "boss_defeated",    "boss_stomp",
          "vehicle_enter",    "vehicle_exit",    "vehicle_damage",   "vehicle_destroyed"}) {
        EXPECT_NE(rig.haptics->profile->get_pulse(key), nullptr) << key;
    }
    // These comparisons are about which pulse object is returned, not its strength: the shotgun
    // has its own entry, and an unknown id gets the very object used as the default.
    EXPECT_NE(rig.haptics->profile->get_weapon_pulse("shotgun"),
              rig.haptics->profile->fire_default);
    EXPECT_EQ(rig.haptics->profile->get_weapon_pulse("no_such_gun"),
              rig.haptics->profile->fire_default);
}

}  // namespace
}  // namespace tarvik
