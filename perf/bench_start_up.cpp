// Start-up: the game program started headless for one frame, as a room gateway or a test starts
// it (wall time from spawn to exit, with a user folder of its own), and the part of that start
// that loads the default theme's font.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/file_system.h"
#include "engine/resource/resource_loader.h"
#include "engine/text/font.h"
#include "engine/ui/default_theme.h"

extern char** environ;

namespace tarvik {
namespace {

// Runs the program to its end; false when it could not start or did not exit with 0.
bool run_to_exit(const std::vector<std::string>& arguments, char** environment) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environment);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_ColdStartHeadless(benchmark::State& state) {
    // A user folder of its own, so the runs neither read nor write the real one.
    char folder_template[] = "/tmp/tarvik_start_up_XXXXXX";
    const char* folder = mkdtemp(folder_template);
    if (!folder) {
        state.SkipWithError("cannot make a user folder");
        return;
    }
    std::vector<std::string> environment_text = {std::string("TARVIK_USER_DIR=") + folder};
    for (char** e = environ; *e; ++e) {
        if (std::string(*e).rfind("TARVIK_USER_DIR=", 0) != 0) environment_text.push_back(*e);
    }
    std::vector<char*> environment;
    for (std::string& e : environment_text) environment.push_back(e.data());
    environment.push_back(nullptr);
    const std::vector<std::string> arguments = {TARVIK_GAME_PROGRAM, "--headless", "--frames=1"};
    for (auto _ : state) {
        if (!run_to_exit(arguments, environment.data())) {
            state.SkipWithError("the program did not run to its end");
            break;
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_ColdStartHeadless)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DefaultFontLoad(benchmark::State& state) {
    const auto file = ResourceLoader::find_file(DefaultTheme::FONT_PATH, {".ttf"});
    const FileResult<Bytes> bytes = FileSystem::read_bytes(file.string());
    if (!bytes) {
        state.SkipWithError("the default font is missing");
        return;
    }
    for (auto _ : state) {
        Font font;
        if (!font.load_from_memory(bytes.value, "default font")) {
            state.SkipWithError("the default font did not load");
            break;
        }
        benchmark::DoNotOptimize(font.line_height(10));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.value.size()));
}
BENCHMARK(BM_DefaultFontLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvik
