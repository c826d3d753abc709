// Test fixture shared by the suites that load resources from files: a fresh data folder of the
// running test's own, installed as the resource loader's root while it lives, then removed.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/resource/resource_loader.h"

namespace tarvik::testing {

class TempDataRoot {
public:
    /// `tag` names the folder, with the process id and the running test's name after it.
    explicit TempDataRoot(std::string_view tag) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _path = std::filesystem::temp_directory_path() /
                (std::string(tag) + "_" + std::to_string(::getpid()) + "_" +
                 (info ? info->name() : "outside_a_test"));
        std::filesystem::remove_all(_path);
        ResourceLoader::set_data_root(_path);
    }
    ~TempDataRoot() {
        ResourceLoader::reset_data_root();
        std::filesystem::remove_all(_path);
    }
    TempDataRoot(const TempDataRoot&) = delete;
    TempDataRoot& operator=(const TempDataRoot&) = delete;

    const std::filesystem::path& path() const { return _path; }
    /// Writes `text` to a file below the root, creating its folders.
    void write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path file = _path / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

private:
    std::filesystem::path _path;
};

}  // namespace tarvik::testing
