#include "engine/runtime/sdl_backend.h"

#include <gtest/gtest.h>

#include <cstdio>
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

// SDL's video, once a display has opened, stays started for the whole process, so a driver
// asked for later is never tried: the missing one is asked for in a process of its own, which
// runs this test alone.
TEST(SdlBackend, NoVideoDriverFailsCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ScopedEnv driver("SDL_VIDEODRIVER", "no_such_driver");
            SdlBackend backend;
            Input input;
            LogCapture log;
            bool clean = true;
            const auto check = [&clean](bool holds, const char* what) {
                if (!holds) std::fprintf(stderr, "not so: %s\n", what);
                clean = clean && holds;
            };
            check(!backend.open({}, input), "open fails");
            check(!backend.is_open(), "the backend stays closed");
            check(log.contains("SdlBackend: cannot start SDL video"), "the failure is logged");
            Image picture;
            check(!backend.read_back(picture), "no picture is read back");
            backend.present(DrawList{});  // harmless on a closed backend
            backend.close();
            std::fflush(stderr);
            std::_Exit(clean ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tarvik
