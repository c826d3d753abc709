// The placeholder tiles and the test level's tiles, one step per run:
// `tarvik_placeholders -- png | tileset | level`.
#include "engine/platform/command_line.h"
#include "engine/register_engine_classes.h"
#include "game/register_game_classes.h"
#include "tools/levels/placeholder_tiles.h"

int main(int argc, char** argv) {
    tarvik::register_engine_classes();
    tarvik::register_game_classes();
    return tarvik::PlaceholderTiles::run(tarvik::CommandLine(argc, argv));
}
