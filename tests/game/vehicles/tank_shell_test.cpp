// TankShell: a direct hit deals the weapon's damage and the splash spares that target while
// hurting the others in reach; a shell that leaves the screen ends without a splash; the
// packaged shell scenes load as shells.
#include "game/vehicles/tank_shell.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/components/hurtbox_component.h"
#include "game/core/camera_frame.h"
#include "game/data/weapon_data.h"
#include "game/services/pools.h"
#include "tank_rig.h"

namespace tarvik {
namespace {

using testing::TankRig;

// Adds targets that record their hits and a way to fire one shell with known numbers: damage 4 at
// 300 px/s, which is 5 px in a step of 1/60 s.
struct ShellRig : TankRig {
    HurtboxComponent* add_target(Vector2 at) {
        auto* box = graph.root()->add_new_child<HurtboxComponent>();
        box->team = Damage::Team::ENEMY;
        box->set_collision_layer(Layers::ENEMY_HURTBOX);
        // With an empty mask the target looks for nothing itself; it has to be found on its
        // ENEMY_HURTBOX layer.
        box->set_collision_mask(0);
        box->set_position(at);
        box->add_new_child<Collider>(ShapeDef::rectangle({8.0f, 8.0f}));
        box->hurt.connect(
            [this, box](const HitRef& hit) {
                hits.push_back({box, hit->amount});
            },
            box);
        return box;
    }
    int damage_to(const HurtboxComponent* box) const {
        int total = 0;
        // Hits are summed per target, so one struck twice shows a higher total and not just a
        // second entry.
        for (const Hit& h : hits) total += h.box == box ? h.amount : 0;
        return total;
    }
    TankShell* fire(Vector2 from, Vector2 direction) {
        // The record is kept in the rig because launch gets a bare pointer and the shell flies on
        // during later steps. Another call replaces it.
        weapon = std::make_shared<WeaponData>();
        weapon->damage = 4;
        weapon->projectile_speed = 300.0;
        auto* shell = dynamic_cast<TankShell*>(pools->spawn("scenes/vehicles/tank_shell", from));
        // ASSERT_NE cannot be used in a function that returns a value, hence the check for null
        // before launch.
        EXPECT_NE(shell, nullptr);
        if (shell) shell->launch(from, direction, weapon.get(), Damage::Team::PLAYER);
        return shell;
    }
    struct Hit {
        const HurtboxComponent* box;
        int amount;
    };
    std::vector<Hit> hits;
    std::shared_ptr<WeaponData> weapon;
};

TEST(TankShell, ADirectHitTakesTheWeaponsDamageAndTheSplashSparesThatTarget) {
    ShellRig rig;
    HurtboxComponent* struck = rig.add_target({100.0f, -100.0f});
    HurtboxComponent* beside = rig.add_target({100.0f, -112.0f});  // 12 px from the impact
    // This box spans y from -144 to -136, so its nearest edge is 36 px above the shell's path at y
    // = -100.
    HurtboxComponent* beyond = rig.add_target({100.0f, -140.0f});  // out of the 18 px splash
    rig.fire({40.0f, -100.0f}, {1.0f, 0.0f});
    rig.step(30);
    // Exactly the direct 4. If the splash also counted the struck target, its 2 would bring the
    // sum to 6.
    EXPECT_EQ(rig.damage_to(struck), 4);
    EXPECT_EQ(rig.damage_to(beside), 2);
    EXPECT_EQ(rig.damage_to(beyond), 0);
    EXPECT_EQ(rig.event_count("explosion"), 1);
    EXPECT_EQ(rig.sound_count("tank_shell_explode"), 1);
}

TEST(TankShell, AShellMeetingAWallSplashesAndOneLeavingTheScreenDoesNot) {
    struct Case {
        const char* name;
        bool wall;
        int splashes;
    };
    for (const Case& c : {Case{"wall", true, 1}, Case{"off screen", false, 0}}) {
        SCOPED_TRACE(c.name);
        ShellRig rig;
        auto* frame = rig.graph.root()->add_new_child<CameraFrame>();
        // The view covers y from -270 to 0, so a shell flying level at y = -100 can leave it only
        // through the right edge at x = 480.
        frame->set_rect(Rect2(0.0f, -270.0f, 480.0f, 270.0f));
        // The wall spans x from 465 to 475, inside the view, so the shell starting at 420 meets it
        // before the screen edge.
        if (c.wall) rig.add_wall({470.0f, -100.0f}, {10.0f, 100.0f});
        TankShell* shell = rig.fire({420.0f, -100.0f}, {1.0f, 0.0f});
        rig.step(40);
        EXPECT_EQ(rig.event_count("explosion"), c.splashes);
        EXPECT_EQ(rig.sound_count("tank_shell_explode"), c.splashes);
        // The shell came from the pools, so its end is read from their active state in both cases.
        EXPECT_FALSE(Pools::is_active(shell));
    }
}

TEST(TankShell, ThePackagedShellScenesLoadAsShells) {
    TankRig rig;
    for (const char* path : {"scenes/vehicles/tank_shell", "scenes/vehicles/tank_lob_shell"}) {
        SCOPED_TRACE(path);
        std::unique_ptr<Node> node = TankRig::instance(path);
        EXPECT_NE(dynamic_cast<TankShell*>(node.get()), nullptr);
    }
}

}  // namespace
}  // namespace tarvik
