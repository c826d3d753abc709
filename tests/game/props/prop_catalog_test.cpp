// PropCatalog: a prop kind from a layout table or a scene file becomes a scene path only when it
// is one of the known kinds; anything else is reported and gives no path.
#include "game/props/prop_catalog.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace tarvik {
namespace {

TEST(PropCatalog, OnlyKnownKindsBecomePaths) {
    struct Case {
        const char* kind;
        const char* path;
    };
    const Case cases[] = {
        {"crate", "scenes/props/crate"},
        {"explosive_barrel", "scenes/props/explosive_barrel"},
        {"golden_idol", "scenes/props/golden_idol"},
        {"../player/player", ""},
        {"Crate", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        LogCapture log;
        EXPECT_EQ(PropCatalog::scene_path(c.kind), c.path);
        EXPECT_EQ(log.contains("PropCatalog: unknown prop kind"), *c.path == '\0');
    }
}

}  // namespace
}  // namespace tarvik
