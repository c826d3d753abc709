// Which scene paths a server may name as a level or as an entity to spawn: one of the game's
// levels (the catalogue's scenes, or a packaged test level) whose root is a Level, and for a
// spawn a packaged 2D scene.
#include <gtest/gtest.h>

#include "engine/register_engine_classes.h"
#include "game/net/net_allow_list.h"
#include "game/net/net_control.h"
#include "game/register_game_classes.h"

namespace tarvik {
namespace {

TEST(NetLevelPaths, OnlyTheGamesOwnLevelsAreLevels) {
    register_engine_classes();
    register_game_classes();
    struct Case {
        const char* path;
        bool level;
    };
    for (const Case& c :
         {Case{"levels/level1/level1", true}, Case{"scenes/test/level_sandbox", true},
          Case{"scenes/test/empty", false}, Case{"scenes/props/crate", false},
          Case{"resources/weapons/shotgun", false}, Case{"levels/level1/../level2/level2", false},
          Case{"/etc/passwd", false}, Case{"levels/nowhere", false}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(NetAllowList::is_level_scene(c.path), c.level);
    }
    // The catalogue's levels travel in LOAD_LEVEL although they lie outside "scenes/".
    EXPECT_TRUE(NetControl::read_load_level(
        NetControl::load_level({"levels/level2/level2", 2, 480.0, true})));
    EXPECT_TRUE(NetAllowList::is_scene_of("scenes/props/crate", "Transformable"));
    EXPECT_FALSE(NetAllowList::is_scene_of("scenes/test/empty", "Transformable"));
}

}  // namespace
}  // namespace tarvik
