// Synthesises the placeholder sounds into the data folder (or the folder given after "--").
#include "engine/platform/command_line.h"
#include "tools/sound/placeholder_audio.h"

int main(int argc, char** argv) {
    return tarvik::PlaceholderAudio::run(tarvik::CommandLine(argc, argv));
}
