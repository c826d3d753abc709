// The save file, read from a user folder of its own: any bytes load (as defaults when
// unreadable), and a save written after it loads back to the same data.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/file_system.h"
#include "fuzz_support.h"
#include "game/services/save_manager.h"

namespace {
std::string user_dir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tarvik::fuzz::silence_log();
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarvik_fuzz_save_XXXXXX").string();
    const char* made = ::mkdtemp(pattern.data());
    tarvik::fuzz::require(made != nullptr, "cannot make a user folder");
    user_dir = made;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(user_dir, ignored);
    });
    ::setenv("TARVIK_USER_DIR", user_dir.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvik;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(user_dir, ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
    FileSystem::write_bytes(SaveManager::save_file_path(), Bytes(data, data + size));
    SaveManager save;
    save.load_game();
    save.save_game();
    SaveManager again;
    again.load_game();
    fuzz::require(again.data == save.data, "a written save loads back differently");
    return 0;
}
