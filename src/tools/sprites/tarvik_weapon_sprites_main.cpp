// Draws the six special-weapon pictures into the folder given after "--" (default: the working
// folder).
#include "engine/platform/command_line.h"
#include "tools/sprites/weapon_sprite_painter.h"

int main(int argc, char** argv) {
    const tarvik::CommandLine args(argc, argv);
    const bool written = tarvik::WeaponSpritePainter::write_pictures(
        tarvik::WeaponSpritePainter::output_folder(args));
    return written ? 0 : 1;
}
