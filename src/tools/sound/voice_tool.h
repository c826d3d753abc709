// VoiceTool: the speech command, `tarvik_voice_cues -- [data_dir]`. It has espeak-ng speak each
// cue of VoiceCues in English with a fixed voice, speed and pitch, then rewrites the speech
// through our own WAV writer (silence trimmed, peak levelled, 16-bit mono at Synth::RATE) into
// "<data_dir>/assets/audio/voice/<key>.wav". The files are checked in, so the game needs no
// speech engine.
#pragma once

#include <string>
#include <string_view>

#include "engine/audio/pcm_sound.h"
#include "engine/platform/platform_fwd.h"
#include "tools/sound/synth.h"

namespace tarvik {

class VoiceTool {
public:
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_FAILED = 1;
    static constexpr int EXIT_USAGE = 2;
    /// The speech engine's program and the settings that fix its output.
    static constexpr const char* SPEAKER = "espeak-ng";
    static constexpr const char* VOICE = "en";
    static constexpr int WORDS_PER_MINUTE = 150;
    static constexpr int PITCH = 45;
    /// Samples quieter than this (of 32767) at either end count as silence.
    static constexpr int SILENCE = 200;
    /// Seconds of the fade in and out at the trimmed ends.
    static constexpr double EDGE_FADE = 0.005;
    /// Level of the loudest sample after levelling, of 1.0.
    static constexpr double PEAK = 0.9;

    /// Runs the speech engine on `words` into a file and reads it back; false with an error
    /// line when the engine is missing, fails or writes no usable 16-bit mono WAV file.
    static bool speak(std::string_view words, const std::string& scratch_wav, PcmSound& out);
    /// The speech as a cue: resampled to Synth::RATE when the engine used another rate,
    /// trimmed of the silence at both ends, faded in and out over EDGE_FADE and levelled to
    /// PEAK.
    static Sound tidy(const PcmSound& speech);
    /// The whole command; returns the exit code.
    static int run(const CommandLine& args);
};

}  // namespace tarvik
