// The physics classes as scene files see them: created by name, settings set by name.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/object/class_db.h"
#include "engine/physics/collider.h"
#include "engine/physics/kinematic_body.h"
#include "engine/physics/overlap_area.h"
#include "engine/physics/ray_cast.h"
#include "engine/physics/static_body.h"
#include "engine/register_engine_classes.h"

namespace tarvik {
namespace {

// Creates an object by class name for each table row, sets one property by name and reads it back,
// then checks that the abstract base cannot be created. Registration has to come first, since
// ClassDB is asked for the classes by name. Each row gets a new object, so no setting carries over
// to the next.
TEST(PhysicsClasses, CreatedAndConfiguredByName) {
    register_engine_classes();
    struct Case {
        const char* class_name;
        const char* property;
        Variant value;
    };
    const Case cases[] = {
        {"Collider", "shape", 2},
        {"Collider", "size", Vector2(14, 38)},
        {"Collider", "radius", 6.5},
        {"Collider", "height", 30.0},
        {"Collider", "point_b", Vector2(0, 12)},
        {"Collider", "disabled", true},
        {"Collider", "one_way", true},
        {"StaticBody", "collision_layer", 1},
        {"StaticBody", "stay_solid_when_disabled", true},
        {"KinematicBody", "collision_mask", 3},
        {"KinematicBody", "velocity", Vector2(125, -362)},
        {"KinematicBody", "up_direction", Vector2(0, -1)},
        {"KinematicBody", "motion_mode", 1},
        {"KinematicBody", "max_slides", 6},
        {"KinematicBody", "safe_margin", 0.5},
        {"KinematicBody", "floor_snap_length", 2.0},
        {"OverlapArea", "monitoring", false},
        {"OverlapArea", "monitorable", false},
        {"RayCast", "target_position", Vector2(0, 16)},
        {"RayCast", "collide_with_areas", true},
        {"RayCast", "enabled", false},
        {"TileLayer", "collision_enabled", false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Object> o = ClassDB::create(c.class_name);
        // Fatal, because the lines below dereference the object.
        ASSERT_NE(o, nullptr) << c.class_name;
        EXPECT_TRUE(o->set(c.property, c.value)) << c.class_name << "." << c.property;
        // Compared as text, so a row needs a value that reads back with the same spelling.
        // Fractions such as 6.5 and 0.5 are exact in binary and would survive storage in a float.
        EXPECT_EQ(o->get(c.property).to_string(), c.value.to_string())
            << c.class_name << "." << c.property;
    }
    LogCapture log;
    EXPECT_EQ(ClassDB::create("PhysicsObject"), nullptr) << "abstract";
}

}  // namespace
}  // namespace tarvik
