// PlaceholderAudio: the placeholder sound command, `tarvik_placeholder_audio -- [data_dir]`. It
// synthesises every effect, music loop, jingle and the "GO" cue from fixed recipes and writes
// them as WAV files under "<data_dir>/assets/audio/<category>/<key>.wav", the folders in which
// the sound service looks keys up. A recording saved later under the same key as ogg is found
// first, so real sounds replace these without removing them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "engine/platform/platform_fwd.h"

namespace tarvik {

/// One generated file: its path below the audio root ("sfx/explosion.wav") and its bytes.
struct AudioFile {
    std::string path;
    Bytes bytes;
};

class PlaceholderAudio {
public:
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_FAILED = 1;
    static constexpr int EXIT_USAGE = 2;
    /// The audio root below the data folder.
    static constexpr const char* OUT = "assets/audio/";

    /// Every file in writing order: effects, music loops, jingles, then the voice cue.
    static std::vector<AudioFile> render();
    /// Writes the files below `audio_root`, creating folders; every file is tried, and each one
    /// that cannot be written gets an error line. False when any failed.
    static bool write(const std::string& audio_root, const std::vector<AudioFile>& files);
    /// The whole command; returns the exit code.
    static int run(const CommandLine& args);
};

}  // namespace tarvik
