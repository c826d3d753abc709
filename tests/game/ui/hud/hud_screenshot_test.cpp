// The HUD drawn through the real renderer (SDL's offscreen driver) with a boss bar and a vehicle
// bar, in English and in French. The checks read the widget tree; the pictures are written to
// $TARVIK_SCREENSHOT_DIR (default: the temporary folder's "tarvik_menu_screens").
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../support/screenshot_stage.h"
#include "../../support/service_rig.h"
#include "engine/register_engine_classes.h"
#include "engine/render/image.h"
#include "engine/render/viewport.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/resource/translation_server.h"
#include "engine/ui/label.h"
#include "game/data/weapon_data.h"
#include "game/ui/hud/hud.h"

namespace tarvik {
namespace {

// The label texts expected in one language. The notices carry keys such as "ENEMY_DOG", so
// comparing with what the labels display proves that the HUD translated them.
struct Texts {
    const char* locale;
    const char* boss;
    const char* vehicle;
    const char* announce;
};
const Texts LANGUAGES[] = {
    {"en", "Dog", "Tank", "Checkpoint"},
    {"fr", "Chien", "Char", "Point de contrôle"},
};

TEST(HudScreenshot, BossAndVehicleBarsInEachLanguage) {
    OffscreenDisplay display;
    if (!display.open()) GTEST_SKIP() << OffscreenDisplay::NO_GL;
    for (const Texts& t : LANGUAGES) {
        SCOPED_TRACE(t.locale);
        register_engine_classes();
        // Each language gets its own rig and HUD, so the score, lives and bars of the first pass
        // cannot leak into the second. The locale lives in a singleton outside the rig and has to
        // be set again on each pass.
        testing::ServiceRig rig;
        TranslationServer::instance().set_locale(t.locale);
        auto scene = ResourceLoader::load_as<SceneAsset>("scenes/ui/hud/hud");
        ASSERT_NE(scene, nullptr);
        auto* hud = dynamic_cast<Hud*>(rig.graph.root()->add_child(scene->create()));
        ASSERT_NE(hud, nullptr);
        rig.graph.step_physics(1);

        auto weapon =
            ResourceLoader::load_record<WeaponData>("resources/weapons/heavy_machine_gun");
        // These nodes never join the tree. They serve as identities: the HUD matches a health
        // notice to its bar by the node passed when the boss started or the vehicle was entered.
        Node boss, tank;
        rig.events->lives_changed.emit(0, 7);
        rig.events->armor_changed.emit(0, 2);
        rig.events->hostages_changed.emit(0, 3);
        if (weapon) rig.events->weapon_changed.emit(0, weapon.get(), 150);
        rig.state->add_score(12345, {}, 0);
        rig.events->boss_started.emit(&boss, "ENEMY_DOG", 100, false);
        rig.events->boss_health_changed.emit(&boss, 55, 100);
        rig.events->vehicle_entered.emit(0, &tank);
        rig.events->vehicle_health_changed.emit(&tank, 80, 120);
        rig.graph.step_physics(90);  // the score has rolled up
        // Sent after the long wait because an announcement is gone within 1.3 s (see the
        // checkpoint test in hud_test.cpp), while the 90 steps above last 1.5 s. The index is 1
        // because checkpoint 0, the start, is not announced.
        rig.events->checkpoint_reached.emit(1, {});
        rig.graph.step_physics(12);  // the announcement has popped

        EXPECT_EQ(hud->element<Label>("BossName")->displayed_text(), t.boss);
        EXPECT_EQ(hud->element<Label>("VehicleName")->displayed_text(), t.vehicle);
        EXPECT_EQ(hud->element<Label>("Announce")->displayed_text(), t.announce);
        EXPECT_EQ(hud->element<Label>("LivesCount")->displayed_text(), "x7");
        // The score is padded with zeros to seven digits, so 12345 reads "0012345".
        EXPECT_EQ(hud->element<Label>("Score")->displayed_text(), "0012345");
        EXPECT_TRUE(hud->element<Control>("BossPanel")->is_visible());
        EXPECT_TRUE(hud->element<Control>("VehiclePanel")->is_visible());

        // The draw list is collected only after the widget checks, so the picture shows the same
        // state that they read.
        const Image picture = display.draw(rig.graph.extension<Viewport>().collect_draw_list());
        ASSERT_EQ(picture.width(), 480);
        EXPECT_TRUE(testing::save_screenshot(picture, "hud_" + std::string(t.locale)));
    }
}

}  // namespace
}  // namespace tarvik
