// LaserBeam: measured once against walls, the grown screen edge and its longest length; every
// hurtbox in it is hit once with the beam's direction; it lasts its pulse; a cosmetic beam only
// shows.
#include "game/projectiles/laser_beam.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/collider.h"
#include "shot_rig.h"

namespace tarvik {
namespace {

using testing::ShotRig;

// Fires a damage 2 beam for slot 0 and steps twice, because a beam attaches on the first step and
// measures itself on the second. It comes back measured, with its length and shape ready to check.
LaserBeam* fire_beam(ShotRig& rig, Vector2 from, Vector2 direction) {
    auto* beam = rig.take<LaserBeam>("LaserBeam");
    auto w = std::make_shared<WeaponData>();
    w->damage = 2;
    beam->launch(from, direction, w.get(), Damage::Team::PLAYER);
    beam->owner_slot = 0;
    rig.graph.step_physics(1);  // attached
    rig.graph.step_physics(1);  // measured
    return beam;
}

// Lengths count from x 100, y 135. The wall is centred on x 210 and 20 wide, so its near face is
// at 200, 100 px away. The screen grown by 16 ends at x 496 and y -16, which gives 396 to the
// right and 151 upward.
TEST(LaserBeam, ReachesTheFirstWallTheGrownScreenEdgeOrItsLongestLength) {
    struct Case {
        const char* name;
        bool wall;
        bool frame;
        Vector2 direction;
        double length;
    };
    const Case cases[] = {
        {"a wall 100 px away", true, true, {1, 0}, 100},
        {"no wall: the grown right edge", false, true, {1, 0}, 396},
        {"no wall: the grown top edge", false, true, {0, -1}, 151},
        {"no wall and no frame: the longest beam", false, false, {1, 0}, 1200},
        {"no direction points right", true, true, {0, 0}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShotRig rig;
        if (!c.frame) rig.remove_frame();
        if (c.wall) rig.wall({210, 135}, {20, 80});
        LaserBeam* beam = fire_beam(rig, {100, 135}, c.direction);
        EXPECT_FALSE(beam->is_pending());
        EXPECT_NEAR(beam->length(), c.length, 1e-2);
        auto* shape = dynamic_cast<Collider*>(beam->get_node("Shape"));
        ASSERT_NE(shape, nullptr);
        EXPECT_FALSE(shape->disabled());
        EXPECT_NEAR(shape->size().x, c.length, 1e-2);
        // The shape is centred on its position, so half the length puts its near end on the
        // muzzle: a 100 px beam sits at 50 and covers 0 to 100.
        EXPECT_NEAR(shape->position().x, c.length / 2, 1e-2);
    }
}

// The beam runs at y 140 while the boxes are centred on 135. A direction taken from the muzzle to
// a box would tilt upward, so the exact (1, 0) shows that the hit carries the beam's own
// direction.
TEST(LaserBeam, HitsEachHurtboxInItOnceAlongItsDirectionAndLastsItsPulse) {
    ShotRig rig;
    rig.wall({210, 135}, {20, 80});
    std::vector<Vector2> directions;
    for (float x : {130.0f, 170.0f, 250.0f}) {  // the last one is behind the wall
        rig.hurtbox({x, 135})->hurt.connect(
            [&directions](const HitRef& hit) { directions.push_back(hit.get()->direction); });
    }
    LaserBeam* beam = fire_beam(rig, {100, 140}, {1, 0});
    rig.graph.step_physics(4);
    EXPECT_TRUE(beam->is_live());
    EXPECT_EQ(rig.hurts, 2);
    // Two boxes are hurt but the shot counts as one hit, so a beam through a crowd cannot push the
    // hit count above the shots fired.
    EXPECT_EQ(rig.hits_counted(0), 1);
    for (Vector2 d : directions) EXPECT_EQ(d, Vector2(1.0f, 0.0f));
    rig.graph.step_physics(1);  // 5 steps old: 0.083 s
    EXPECT_TRUE(beam->is_live());
    rig.graph.step_physics(1);  // 0.1 s, past the 0.09 s pulse
    EXPECT_FALSE(beam->is_live());
    EXPECT_TRUE(ShotRig::ended(beam));
    EXPECT_EQ(rig.hurts, 2);
}

TEST(LaserBeam, ACosmeticBeamIsMeasuredAndShownButHitsNothing) {
    ShotRig rig;
    rig.net->set_mode(Net::Mode::CLIENT);
    rig.wall({210, 135}, {20, 80});
    // The box spans x 145 to 155, well inside the 100 px beam, so zero hurts later cannot come
    // from a miss.
    rig.hurtbox({150, 135});
    LaserBeam* beam = fire_beam(rig, {100, 135}, {1, 0});
    EXPECT_TRUE(beam->is_cosmetic());
    EXPECT_EQ(beam->collision_layer(), 0u);
    EXPECT_EQ(beam->collision_mask(), 0u);
    EXPECT_NEAR(beam->length(), 100.0, 1e-2);
    EXPECT_TRUE(dynamic_cast<Collider*>(beam->get_node("Shape"))->disabled());
    rig.graph.step_physics(6);
    EXPECT_EQ(rig.hurts, 0);
    EXPECT_TRUE(ShotRig::ended(beam));
}

}  // namespace
}  // namespace tarvik
