// Draws the stand-in art packs into the staging folder given after "--".
#include "engine/platform/command_line.h"
#include "tools/levels/stand_in_packs.h"

int main(int argc, char** argv) {
    return tarvik::StandInPacks::run(tarvik::CommandLine(argc, argv));
}
