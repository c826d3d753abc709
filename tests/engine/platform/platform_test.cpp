/*
 * Checks what Platform works out from environment variables, namely the user data folder, plain
 * lookups and the locale, plus the fixed answers of a headless build. Variables are changed
 * through ScopedEnv, which remembers the old values and restores them when it goes out of scope,
 * so one test or table row does not affect the next. The folder tests point the variables into a
 * temporary directory, since asking for the user data folder also creates it.
 */
#include "engine/platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/file_system.h"

namespace tarvik {
namespace {

// Sets or unsets environment variables for one test and puts the old values back.
class ScopedEnv {
public:
    ~ScopedEnv() {
        // Restoring runs backwards so that a variable set twice ends with its first value: going
        // from 1 to 2 to 3 saves 1 and then 2, and undoing gives 2 and then 1.
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }
    void set(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        // The old value is copied before the variable changes, as the pointer from getenv may not
        // survive that. An empty optional records that the variable was unset, which differs from
        // being set to an empty text.
        _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            ::setenv(name.c_str(), value, 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = ::testing::TempDir() + "tarvik_platform_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    std::string root;
    // Destroyed with the fixture, after TearDown, so the variables keep their test values until
    // the folder has been removed.
    ScopedEnv env;
};

TEST_F(PlatformTest, UserDirFollowsTheOverrideAndIsCreated) {
    const std::string dir = root + "/custom/user";
    env.set("TARVIK_USER_DIR", dir.c_str());
    // A usable second choice is offered too, which shows that the override wins. Its path is
    // returned as it is, without "tarvik" added, and both missing levels are created.
    env.set("XDG_DATA_HOME", root.c_str());
    EXPECT_EQ(Platform::user_data_dir(), dir);
    EXPECT_TRUE(FileSystem::is_dir(dir));
}

TEST_F(PlatformTest, UserDirFallsBackToXdgThenHome) {
    struct Case {
        const char* user_dir;
        std::optional<std::string> xdg;
        std::string expected;
    };
    // Home lies inside the temporary root, so the default path is created there and not in the
    // real home of whoever runs the test.
    const std::string home = root + "/home";
    const Case cases[] = {
        {nullptr, root + "/xdg", root + "/xdg/tarvik"},
        {"", root + "/xdg", root + "/xdg/tarvik"},  // empty counts as unset
        {nullptr, std::nullopt, home + "/.local/share/tarvik"},
        {nullptr, "relative/path", home + "/.local/share/tarvik"},  // must be absolute
    };
    for (const Case& c : cases) {
        // One scope per row sets the three variables afresh, so nothing from the caller's
        // environment or the previous row leaks in. The answers must follow each change, so the
        // folder cannot be remembered from an earlier call.
        ScopedEnv scoped;
        scoped.set("HOME", home.c_str());
        scoped.set("TARVIK_USER_DIR", c.user_dir);
        scoped.set("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr);
        EXPECT_EQ(Platform::user_data_dir(), c.expected);
        EXPECT_TRUE(FileSystem::is_dir(c.expected)) << c.expected;
    }
}

TEST_F(PlatformTest, EnvironmentLookupsTellUnsetFromEmpty) {
    env.set("TARVIK_TEST_SET", "1");
    env.set("TARVIK_TEST_EMPTY", "");
    env.set("TARVIK_TEST_UNSET", nullptr);
    EXPECT_EQ(Platform::env("TARVIK_TEST_SET"), "1");
    EXPECT_TRUE(Platform::has_env("TARVIK_TEST_EMPTY"));
    // An empty value is returned as it stands and the fallback serves unset variables only, unlike
    // the folder lookup above, where an empty override is passed over.
    EXPECT_EQ(Platform::env("TARVIK_TEST_EMPTY", "fallback"), "");
    EXPECT_FALSE(Platform::has_env("TARVIK_TEST_UNSET"));
    EXPECT_EQ(Platform::env("TARVIK_TEST_UNSET", "fallback"), "fallback");
}

TEST_F(PlatformTest, SystemLocaleTakesTheFirstSetVariableWithoutEncoding) {
    struct Case {
        const char* lc_all;
        const char* lc_messages;
        const char* lang;
        const char* expected;
    };
    // LC_ALL is tried first, then LC_MESSAGES, then LANG, passing over unset and empty ones. The
    // first with content decides alone, and what follows '.' or '@' is dropped: "es_ES@euro" gives
    // "es_ES". A value that is no language code gives "en" and is not repaired, so "fr_FR/x" does
    // not become "fr_FR".
    const Case cases[] = {
        {nullptr, nullptr, "fr_FR.UTF-8", "fr_FR"},
        {nullptr, "de_DE.ISO-8859-1", "fr_FR.UTF-8", "de_DE"},
        {"es_ES@euro", "de_DE", "fr_FR", "es_ES"},
        {"", "", "pt_BR", "pt_BR"},
        {nullptr, nullptr, "fr", "fr"},
        {nullptr, nullptr, "es_419.UTF-8", "es_419"},
        {nullptr, nullptr, nullptr, "en"},
        {nullptr, nullptr, "C.UTF-8", "en"},
        {"POSIX", nullptr, "fr_FR", "en"},  // LC_ALL wins even when it says "no language"
        {nullptr, nullptr, "../../etc/passwd", "en"},
        {nullptr, nullptr, "fr_FR/x", "en"},
        {nullptr, nullptr, "f", "en"},
    };
    for (const Case& c : cases) {
        ScopedEnv scoped;
        scoped.set("LC_ALL", c.lc_all);
        scoped.set("LC_MESSAGES", c.lc_messages);
        scoped.set("LANG", c.lang);
        EXPECT_EQ(Platform::system_locale(), c.expected)
            << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_messages ? c.lc_messages : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

TEST(Platform, HeadlessBuildHasNoSafeAreaAndIsNeitherMobileNorWeb) {
    // A default SafeAreaInsets stands for no insets. No variables or files are involved, so this
    // test needs no fixture.
    EXPECT_EQ(Platform::safe_area_insets(), SafeAreaInsets{});
    EXPECT_FALSE(Platform::is_mobile());
    EXPECT_FALSE(Platform::is_web());
}

}  // namespace
}  // namespace tarvik
