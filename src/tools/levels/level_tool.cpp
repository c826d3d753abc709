/*
 * Picks a builder by the level word, hands it the step word and turns its bool into the process
 * exit code. The engine and game classes are registered before a builder runs.
 */
#include "tools/levels/level_tool.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/platform/command_line.h"
#include "engine/register_engine_classes.h"
#include "game/register_game_classes.h"
#include "tools/levels/build_level2.h"
#include "tools/levels/build_level3.h"
#include "tools/levels/level1_builder.h"

namespace tarvik {

bool LevelTool::run_step(const std::string& level, const std::string& step) {
    if (level == "level1") return Level1Builder().run(step);
    if (level == "level2") return BuildLevel2().run(step);
    if (level == "level3") return BuildLevel3().run(step);
    // Only an unknown level ends here; an unknown step is left to the builder.
    Log::print("%s", USAGE);
    return false;
}

int LevelTool::run(const CommandLine& args) {
    // The level and the step follow "--"; without it they are the only arguments.
    const std::vector<std::string>& words =
        args.user_args().empty() ? args.engine_args() : args.user_args();
    // The count is checked before registration, so a usage error ends early.
    if (words.size() != 2) {
        Log::print("%s", USAGE);
        return EXIT_FAILED;
    }
    register_engine_classes();
    register_game_classes();
    return run_step(words[0], words[1]) ? EXIT_OK : EXIT_FAILED;
}

}  // namespace tarvik
