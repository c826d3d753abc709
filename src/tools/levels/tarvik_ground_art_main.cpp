// Draws the levels' ground atlases from the art packs in the staging folder given after "--".
#include "engine/platform/command_line.h"
#include "tools/levels/ground_art.h"

int main(int argc, char** argv) {
    return tarvik::GroundArt::run(tarvik::CommandLine(argc, argv));
}
