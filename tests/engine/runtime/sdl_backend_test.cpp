#include "engine/runtime/sdl_backend.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"

namespace tarvik {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old, _had = true;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (_had) {
            setenv(_name, _old.c_str(), 1);
        } else {
            unsetenv(_name);
        }
    }

private:
    const char* _name;
    std::string _old;
    bool _had = false;
};

TEST(SdlBackend, SystemLocaleComesAsLanguageAndRegion) {
    struct Case {
        const char* lc_all;
        const char* expected;
    };
    const Case cases[] = {
        {"fr_FR.UTF-8", "fr_FR"},
        {"de_DE@euro", "de_DE"},
        {"pt", "pt"},
        {"../../etc/x", "en"},  // not a locale: the safe fallback
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lc_all);
        ScopedEnv lc_all("LC_ALL", c.lc_all);
        ScopedEnv language("LANGUAGE", "");
        EXPECT_EQ(SdlBackend().system_locale(), c.expected);
    }
}

TEST(SdlBackend, NoVideoDriverFailsCleanly) {
    ScopedEnv driver("SDL_VIDEODRIVER", "no_such_driver");
    SdlBackend backend;
    Input input;
    LogCapture log;
    EXPECT_FALSE(backend.open({}, input));
    EXPECT_FALSE(backend.is_open());
    EXPECT_TRUE(log.contains("SdlBackend: cannot start SDL video"));
    Image picture;
    EXPECT_FALSE(backend.read_back(picture));
    backend.present(DrawList{});  // harmless on a closed backend
    backend.close();
}

}  // namespace
}  // namespace tarvik
