// Draws the placeholder art into the data folder (or the folder given after "--").
#include "engine/platform/command_line.h"
#include "tools/sprites/sprite_tool.h"

int main(int argc, char** argv) {
    return tarvik::SpriteTool::run(tarvik::CommandLine(argc, argv));
}
