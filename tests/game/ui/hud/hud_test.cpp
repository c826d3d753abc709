// The HUD driven by Events notices on a services rig, read back from its widget tree.
#include "game/ui/hud/hud.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../support/service_rig.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/resource/translation_server.h"
#include "engine/ui/box_container.h"
#include "engine/ui/label.h"
#include "game/data/weapon_data.h"
#include "game/ui/hud/hud_health_bar.h"

namespace tarvik {
namespace {

using testing::ServiceRig;

constexpr double STEP = 1.0 / 60.0;

// Holds a services rig with the HUD scene loaded in English. The tests emit notices on the rig's
// bus as slot 0, the local player, then read the widgets by name, stepping the graph only where an
// effect needs time.
class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_engine_classes();
        TranslationServer::instance().set_locale("en");
        auto scene = ResourceLoader::load_as<SceneAsset>("scenes/ui/hud/hud");
        ASSERT_NE(scene, nullptr);
        std::unique_ptr<Node> root = scene->create();
        // The raw pointer is taken before ownership moves to the graph's root below. The graph
        // then keeps the HUD alive for the whole test, so `hud` must not be deleted here.
        hud = dynamic_cast<Hud*>(root.get());
        ASSERT_NE(hud, nullptr);
        rig.graph.root()->add_child(std::move(root));
        rig.graph.step_physics(1);
    }

    std::string text(const char* name) const { return hud->element<Label>(name)->displayed_text(); }
    // Counts the box's children whether visible or not, so the HUD has to add and remove icons
    // rather than hide them.
    int icons(const char* name) const {
        return static_cast<int>(hud->element<BoxContainer>(name)->child_count());
    }
    bool shown(const char* name) const { return hud->element<Control>(name)->is_visible(); }
    // The added 0.5 rounds to the nearest step. Without it a quotient such as 17.999 would be cut
    // to 17 steps and the timing checks would run one step short.
    void seconds(double s) { rig.graph.step_physics(static_cast<int>(s / STEP + 0.5)); }

    ServiceRig rig;
    Hud* hud = nullptr;
};

TEST_F(HudTest, LivesShowAtMostFiveIconsAndCountTheRest) {
    struct Case {
        int lives;
        int icons;
        const char* count;
    };
    // The cases run in this order on one HUD, so the row must shrink as well as grow: 5, 5, 0,
    // then 2 icons. The count appears only above five lives, where the icons no longer tell the
    // number. The last case leaves the 2 icons that the check on the other slot relies on.
    for (const Case c : {Case{7, 5, "x7"}, Case{5, 5, ""}, Case{0, 0, ""}, Case{2, 2, ""}}) {
        rig.events->lives_changed.emit(0, c.lives);
        EXPECT_EQ(icons("LivesIcons"), c.icons) << c.lives;
        EXPECT_EQ(text("LivesCount"), c.count) << c.lives;
    }
    // Another slot's lives are not ours.
    rig.events->lives_changed.emit(1, 4);
    EXPECT_EQ(icons("LivesIcons"), 2);
    rig.events->armor_changed.emit(0, 3);
    EXPECT_EQ(hud->armor_icons()->child_count(), 3u);
}

TEST_F(HudTest, LosingALifeFlashesTheRowOnlyWhenAnIconGoes) {
    auto* row = hud->element<Control>("LivesIcons");
    rig.events->lives_changed.emit(0, 7);
    seconds(0.5);
    // Going from 7 to 6 and then to 5 lives still leaves five icons, so the row keeps its colour.
    // From 5 to 4 an icon goes, and the flash has to start within the notice itself, since no step
    // runs before the colour is read.
    rig.events->lives_changed.emit(0, 6);
    EXPECT_EQ(row->modulate(), Color(1, 1, 1, 1));
    rig.events->lives_changed.emit(0, 5);
    EXPECT_EQ(row->modulate(), Color(1, 1, 1, 1));
    rig.events->lives_changed.emit(0, 4);
    EXPECT_NE(row->modulate(), Color(1, 1, 1, 1));
    seconds(0.5);
    EXPECT_EQ(row->modulate(), Color(1, 1, 1, 1));
}

TEST_F(HudTest, ScoreRollsUpToTheTargetAndDropsAtOnce) {
    rig.state->add_score(1000, {}, 0);
    rig.graph.step_physics(1);
    // After a single step the shown score must lie strictly between 0 and 1000, which proves that
    // it rolls instead of jumping.
    const double early = hud->shown_score();
    EXPECT_GT(early, 0.0);
    EXPECT_LT(early, 1000.0);
    seconds(2.0);
    // Compared exactly: the roll has to land on the target, not just come close to it. The reset
    // by new_game() below is read with no step in between, so a falling score may not roll.
    EXPECT_EQ(hud->shown_score(), 1000.0);
    EXPECT_EQ(text("Score"), "0001000");
    rig.state->new_game();
    EXPECT_EQ(text("Score"), "0000000");
}

TEST_F(HudTest, LowAmmunitionBlinksAtTheThresholdOnly) {
    auto weapon = std::make_shared<WeaponData>();
    weapon->max_ammo = 100;
    weapon->hud_tag = "HMG";
    auto pistol = std::make_shared<WeaponData>();
    pistol->display_name = "WEAPON_PISTOL";
    auto* ammo = hud->element<Label>("Ammo");
    // Taken before any weapon notice, as the reference for what counts as a warning colour.
    const Color normal = ammo->theme_color("font_color");
    struct Case {
        WeaponData* weapon;
        int ammo;
        bool low;
    };
    // With a maximum of 100, 21 rounds are not low and 20 are. The pistol's -1 stands for endless
    // ammunition and must not count as low although it is under the threshold. It comes last, so
    // it also proves that the warning of the case before is cleared.
    for (const Case c : {Case{weapon.get(), 21, false}, Case{weapon.get(), 20, true},
                         Case{pistol.get(), -1, false}}) {
        rig.events->weapon_changed.emit(0, c.weapon, c.ammo);
        EXPECT_EQ(hud->is_ammo_low(), c.low) << c.ammo;
        bool warned = false;
        // The warning blinks, so one sample could fall on a frame in the normal colour. Watching
        // 40 steps, about 0.67 s, catches it, and in the cases without a warning it demands the
        // normal colour on every step.
        for (int i = 0; i < 40; ++i) {
            rig.graph.step_physics(1);
            warned = warned || ammo->theme_color("font_color") != normal;
        }
        EXPECT_EQ(warned, c.low) << c.ammo;
    }
    EXPECT_EQ(text("Ammo"), "INF");
    EXPECT_EQ(text("WeaponName"), TranslationServer::instance().translate("WEAPON_PISTOL"));
}

TEST_F(HudTest, OnlyANewWeaponPunchesTheWeaponBox) {
    auto weapon = std::make_shared<WeaponData>();
    weapon->max_ammo = 100;
    auto* box = hud->element<Control>("WeaponBox");
    rig.events->weapon_changed.emit(0, weapon.get(), 50);
    EXPECT_GT(box->scale().x, 1.0f);
    seconds(0.5);
    // The same weapon with more ammunition, as after a refill: the text must change to 100 while
    // the box, back at its normal size after the half second, stays still.
    rig.events->weapon_changed.emit(0, weapon.get(), 100);
    EXPECT_EQ(box->scale().x, 1.0f);
    EXPECT_EQ(text("Ammo"), "100");
}

TEST_F(HudTest, CheckpointsBeyondTheStartAreAnnounced) {
    // Checkpoint 0 is the start of the level and gives no announcement.
    rig.events->checkpoint_reached.emit(0, {});
    EXPECT_EQ(text("Announce"), "");
    rig.events->checkpoint_reached.emit(2, {});
    EXPECT_EQ(text("Announce"), "Checkpoint");
    // The text is still there after 1.1 s and gone after 1.3 s, so its life has to end between the
    // two.
    seconds(1.1);
    EXPECT_EQ(text("Announce"), "Checkpoint");
    seconds(0.2);
    EXPECT_EQ(text("Announce"), "");
}

TEST_F(HudTest, GoSignBlinksOnRealTimeDuringHitStop) {
    // At this scale the 150 steps below cover 2.5 s of real time but only 0.125 s of game time. A
    // blink run on scaled time would not even reach its first 0.15 s change.
    rig.graph.set_time_scale(0.05);
    rig.events->go_zone_cleared.emit(nullptr);
    int changes = 0;
    bool last = shown("Go");
    for (int i = 0; i < 150; ++i) {  // 2.5 s of real time
        rig.graph.step_physics(1);
        if (shown("Go") != last) ++changes;
        last = shown("Go");
    }
    // On and off every 0.15 s: about 16 changes in 2.5 s.
    EXPECT_GE(changes, 14);
    seconds(1.0);
    EXPECT_FALSE(shown("Go"));
    rig.graph.set_time_scale(1.0);
    rig.events->go_zone_cleared.emit(nullptr);
    // Locking right after the clearing has to cancel the sign. The 30 steps below last 0.5 s, more
    // than three blink phases, so a sign that was still running would be seen.
    rig.events->go_zone_locked.emit(nullptr, 0.0f);
    for (int i = 0; i < 30; ++i) {
        rig.graph.step_physics(1);
        EXPECT_FALSE(shown("Go"));
    }
}

TEST_F(HudTest, BossBarFollowsOnlyTheTrackedBossAndFadesAfterItsDefeat) {
    Node boss, other;
    auto* bar = hud->element<HudHealthBar>("BossBar");
    rig.events->boss_started.emit(&boss, "ENEMY_DOG", 100, false);
    EXPECT_TRUE(shown("BossPanel"));
    EXPECT_EQ(text("BossName"), "Dog");
    // A notice about a node other than the one that started the fight is ignored, so the bar stays
    // at its full 100.
    rig.events->boss_health_changed.emit(&other, 10, 100);
    EXPECT_EQ(bar->value(), 100);
    rig.events->boss_health_changed.emit(&boss, 60, 100);
    // The bar itself drops to 0.6 within the notice, while the trail behind it stays at 1.0 until
    // its wait is over.
    EXPECT_DOUBLE_EQ(bar->shown_ratio(), 0.6);
    EXPECT_DOUBLE_EQ(bar->trail_ratio(), 1.0);
    seconds(0.3);
    EXPECT_DOUBLE_EQ(bar->trail_ratio(), 1.0);
    seconds(0.6);  // 0.05 s more of waiting, then 0.4 of the width at 0.8 per second
    EXPECT_DOUBLE_EQ(bar->trail_ratio(), 0.6);

    rig.events->boss_defeated.emit(&boss);
    // The defeat alone empties the bar; no health notice with 0 is needed.
    EXPECT_EQ(bar->value(), 0);
    seconds(1.0);
    EXPECT_TRUE(shown("BossPanel"));
    // A boss that starts while the panel fades keeps its panel.
    rig.events->boss_started.emit(&other, "ENEMY_SOLDIER", 50, true);
    seconds(1.0);
    EXPECT_TRUE(shown("BossPanel"));
    // Showing the panel again is not enough: the new start has to stop the running fade and
    // restore full opacity, or the second boss would have a faint panel or lose it when the old
    // fade ends.
    EXPECT_EQ(hud->element<Control>("BossPanel")->modulate().a, 1.0f);
    rig.events->boss_defeated.emit(&other);
    seconds(1.5);
    EXPECT_FALSE(shown("BossPanel"));
}

// The partner's tank reports its health and its end on the same bus: the panel and its bar
// follow only the tank the local player drives.
TEST_F(HudTest, VehiclePanelAndBarFollowOnlyTheLocalDriversVehicle) {
    Node own, partners;
    auto* bar = hud->element<HudHealthBar>("VehicleBar");
    // Slot 1 is the partner here, and its entry must not open the local player's panel.
    rig.events->vehicle_entered.emit(1, &partners);
    EXPECT_FALSE(shown("VehiclePanel"));
    rig.events->vehicle_entered.emit(0, &own);
    EXPECT_TRUE(shown("VehiclePanel"));
    rig.events->vehicle_health_changed.emit(&own, 120, 120);
    rig.events->vehicle_health_changed.emit(&partners, 20, 120);
    EXPECT_EQ(bar->value(), 120);
    EXPECT_EQ(bar->max_value(), 120);
    rig.events->vehicle_health_changed.emit(&own, 30, 120);
    EXPECT_EQ(bar->value(), 30);
    rig.events->vehicle_exited.emit(1, &partners);
    rig.events->vehicle_destroyed.emit(&partners);
    EXPECT_TRUE(shown("VehiclePanel"));
    // The destruction of the player's own vehicle hides the panel without an exit notice before
    // it.
    rig.events->vehicle_destroyed.emit(&own);
    EXPECT_FALSE(shown("VehiclePanel"));

    // Out of its own tank, the player's panel stays hidden whatever other tanks report.
    rig.events->vehicle_entered.emit(0, &own);
    rig.events->vehicle_exited.emit(0, &own);
    rig.events->vehicle_health_changed.emit(&own, 10, 120);
    rig.events->vehicle_health_changed.emit(&partners, 5, 120);
    EXPECT_FALSE(shown("VehiclePanel"));
    // The bar still holds 30, the last value reported while the player was driving. Later reports
    // are therefore dropped, not just drawn on a hidden panel.
    EXPECT_EQ(bar->value(), 30);
}

}  // namespace
}  // namespace tarvik
