// TempUserDir: a fresh user data folder for one test (TARVIK_USER_DIR points at it while the
// object lives), so save files never leak between tests or into the developer's own folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tarvik::testing {

class TempUserDir {
public:
    TempUserDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarvik_game_test_XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        _path = made ? made : pattern;
        ::setenv("TARVIK_USER_DIR", _path.c_str(), 1);
    }
    ~TempUserDir() {
        ::unsetenv("TARVIK_USER_DIR");
        std::error_code ignored;
        std::filesystem::remove_all(_path, ignored);
    }
    TempUserDir(const TempUserDir&) = delete;
    TempUserDir& operator=(const TempUserDir&) = delete;

    const std::string& path() const { return _path; }
    std::string file(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};

}  // namespace tarvik::testing
