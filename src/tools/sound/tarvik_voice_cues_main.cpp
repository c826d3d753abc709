// Speaks the voice cues into the data folder (or the folder given after "--").
#include "engine/platform/command_line.h"
#include "tools/sound/voice_tool.h"

int main(int argc, char** argv) {
    return tarvik::VoiceTool::run(tarvik::CommandLine(argc, argv));
}
