// Builds one level step per run: `tarvik_levels -- <level1|level2|level3> <tileset|scene|tiles>`.
#include "engine/platform/command_line.h"
#include "tools/levels/level_tool.h"

int main(int argc, char** argv) {
    return tarvik::LevelTool::run(tarvik::CommandLine(argc, argv));
}
