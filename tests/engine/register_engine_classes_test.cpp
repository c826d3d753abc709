/*
 * Registers the engine's classes twice, then builds "Node" and "Timer" through ClassDB by name
 * alone, checking that each object reports its own name, counts as a Node and is no game class.
 */
#include "engine/register_engine_classes.h"

#include <gtest/gtest.h>

#include "engine/object/class_db.h"
#include "engine/object/object.h"

namespace tarvik {
namespace {

TEST(RegisterEngineClasses, SceneClassesBecomeCreatableByName) {
    register_engine_classes();
    register_engine_classes();  // twice: harmless
    for (const char* name : {"Node", "Timer"}) {
        std::unique_ptr<Object> object = ClassDB::create(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(object->class_name(), name);
        EXPECT_TRUE(object->is_class("Node"));
        EXPECT_FALSE(object->is_game_class());
    }
}

}  // namespace
}  // namespace tarvik
