/*
 * Checks VoiceTool in two parts. tidy() is fed small hand-made recordings, so its trimming,
 * levelling, fading and resampling can be tested without a speech program. run() needs espeak-ng
 * and is skipped where that is missing; its output goes to a temporary folder and is compared with
 * the checked-in cues. The checked-in files also get a test of their own that needs no speech
 * program, so their format is verified on machines without one.
 */
#include "tools/sound/voice_tool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/wav_decoder.h"
#include "engine/core/log.h"
#include "engine/platform/command_line.h"
#include "engine/resource/resource_loader.h"
#include "tools/sound/placeholder_audio.h"
#include "tools/sound/voice_cues.h"
#include "tools/sound/wav_writer.h"

namespace tarvik {
namespace {

Bytes read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), {}};
}

// The shell's command -v exits with 0 only when it finds the program, and its output is discarded
// so that nothing leaks into the test log.
bool speaker_installed() {
    return std::system("command -v espeak-ng > /dev/null 2>&1") == 0;
}

PcmSound speech(int rate, std::vector<int16_t> samples) {
    PcmSound pcm;
    pcm.sample_rate = rate;
    pcm.channels = 1;
    pcm.samples = std::move(samples);
    return pcm;
}

// Of 1400 samples in, the 100 at level 10 and the 300 at level -50 are dropped, which leaves the
// 1000 loud ones. The largest, 8000, is scaled to PEAK. Sample 500 is an even one, so it holds
// 8000 and must come out at exactly PEAK, while the last holds -4000 and ends near zero only
// because of the fade.
TEST(VoiceTool, TidyTrimsTheQuietEndsAndLevelsThePeak) {
    std::vector<int16_t> samples(100, 10);  // quiet lead-in
    for (int i = 0; i < 1000; ++i)
        samples.push_back(static_cast<int16_t>(i % 2 == 0 ? 8000 : -4000));
    samples.resize(samples.size() + 300, -50);  // quiet tail
    const Sound cue = VoiceTool::tidy(speech(Synth::RATE, samples));
    ASSERT_EQ(cue.size(), 1000u);
    float peak = 0.0f;
    for (const float sample : cue) peak = std::max(peak, std::abs(sample));
    EXPECT_FLOAT_EQ(peak, static_cast<float>(VoiceTool::PEAK));
    EXPECT_EQ(cue.front(), 0.0f) << "faded in";
    EXPECT_FLOAT_EQ(cue[500], static_cast<float>(VoiceTool::PEAK)) << "the middle is untouched";
    EXPECT_LT(std::abs(cue.back()), 0.02f) << "faded out";
}

TEST(VoiceTool, TidyResamplesOtherRatesAndKeepsSilenceEmpty) {
    std::vector<int16_t> ramp;
    // The ramp runs from 1000 to 5409, loud enough from its first sample that trimming takes
    // nothing and the length shows the resampling alone: 4410 samples at 44100 Hz last 0.1 s,
    // which is 2205 at the synth rate.
    for (int i = 0; i < 4410; ++i) ramp.push_back(static_cast<int16_t>(1000 + i));
    EXPECT_NEAR(static_cast<double>(VoiceTool::tidy(speech(44100, ramp)).size()), 2205.0, 1.0);
    // A recording that is quiet throughout is trimmed to nothing, so there is no peak left to
    // level.
    EXPECT_TRUE(VoiceTool::tidy(speech(Synth::RATE, std::vector<int16_t>(500, 3))).empty());
    EXPECT_TRUE(VoiceTool::tidy(speech(Synth::RATE, {})).empty());
}

TEST(VoiceTool, EveryCueIsCheckedInAsSpeechAtTheSynthRate) {
    const std::filesystem::path voice =
        ResourceLoader::data_root() / PlaceholderAudio::OUT / "voice";
    for (const VoiceCue& cue : VoiceCues::CUES) {
        PcmSound pcm;
        std::string error;
        // A missing file reads as empty bytes and fails to decode, so the message names the cue
        // that has no recording.
        ASSERT_TRUE(WavDecoder::decode(read(voice / (std::string(cue.key) + ".wav")), pcm, error))
            << cue.key << ": " << error;
        EXPECT_EQ(pcm.sample_rate, Synth::RATE) << cue.key;
        EXPECT_EQ(pcm.channels, 1) << cue.key;
        // Spoken words, not a beep: between a quarter of a second and two seconds.
        EXPECT_GT(pcm.frame_count(), Synth::RATE / 4) << cue.key;
        EXPECT_LT(pcm.frame_count(), 2 * Synth::RATE) << cue.key;
    }
}

TEST(VoiceTool, SpeakingAgainGivesTheCheckedInBytes) {
    if (!speaker_installed()) GTEST_SKIP() << "espeak-ng is not installed";
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tarvik_voice_tool_" + std::to_string(::getpid()));
    // The folder is removed but not created again, so run() has to make the whole path itself.
    std::filesystem::remove_all(dir);
    std::vector<const char*> argv = {"tarvik_voice_cues", "--", dir.c_str()};
    int code = -1;
    std::vector<std::string> printed;
    {
        LogCapture log;
        code = VoiceTool::run(CommandLine(static_cast<int>(argv.size()), argv.data()));
        printed = log.lines();
    }
    // Stops here on failure, because read() turns a missing file into empty bytes and the
    // comparisons below mean something only after a complete run.
    ASSERT_EQ(code, VoiceTool::EXIT_OK);
    EXPECT_EQ(printed.size(), VoiceCues::CUES.size()) << "one line per file";
    const std::filesystem::path checked_in =
        ResourceLoader::data_root() / PlaceholderAudio::OUT / "voice";
    for (const VoiceCue& cue : VoiceCues::CUES) {
        const std::string name = std::string(cue.key) + ".wav";
        EXPECT_TRUE(read(dir / "assets/audio/voice" / name) == read(checked_in / name))
            << name << " is not current: run `make content`";
    }
    std::filesystem::remove_all(dir);
}

TEST(VoiceTool, AFileThatCannotBeWrittenIsNamedAndFailsTheRun) {
    if (!speaker_installed()) GTEST_SKIP() << "espeak-ng is not installed";
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tarvik_voice_tool_blocked_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // A folder in place of laser.wav makes that one write fail, and creating it also creates its
    // parents.
    std::filesystem::create_directories(dir / "assets/audio/voice/laser.wav");
    std::vector<const char*> argv = {"tarvik_voice_cues", "--", dir.c_str()};
    LogCapture log;
    EXPECT_EQ(VoiceTool::run(CommandLine(static_cast<int>(argv.size()), argv.data())),
              VoiceTool::EXIT_FAILED);
    EXPECT_TRUE(
        log.contains("VoiceTool: cannot write " + dir.string() + "/assets/audio/voice/laser.wav"));
    // Another cue still arrives, so one blocked file does not cost the rest.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "assets/audio/voice/thank_you.wav"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tarvik
