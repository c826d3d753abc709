// The gateway's default room program: the dedicated room server when it is built next to the
// gateway, else the game itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tools/gateway/gateway.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

TEST(GatewayRoomProgram, PrefersTheDedicatedServerNextToItself) {
    const fs::path folder =
        fs::temp_directory_path() / ("tarvik_room_program_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string self = (folder / "tarvik-gateway").string();
    const auto touch = [&](const char* name) { std::ofstream(folder / name) << "x"; };

    EXPECT_EQ(Gateway::default_room_program(self), (folder / "tarvik").string())
        << "nothing built: the game's name all the same";
    touch("tarvik");
    EXPECT_EQ(Gateway::default_room_program(self), (folder / "tarvik").string());
    touch("tarvik-server");
    EXPECT_EQ(Gateway::default_room_program(self), (folder / "tarvik-server").string());
    fs::remove_all(folder);
}

}  // namespace
}  // namespace tarvik
