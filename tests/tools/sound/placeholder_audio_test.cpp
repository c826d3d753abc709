/*
 * Checks the placeholder sounds both in memory, as PlaceholderAudio::render() returns them, and on
 * disk, as run() writes them. The rendered list is the yardstick: it is decoded with the engine's
 * WavDecoder, then compared with the files under the data root and with the output of run() in a
 * temporary folder. For run(), the exit code and the captured log lines count as well.
 */
#include "tools/sound/placeholder_audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/wav_decoder.h"
#include "engine/core/log.h"
#include "engine/platform/command_line.h"
#include "engine/resource/resource_loader.h"
#include "tools/sound/synth.h"

namespace tarvik {
namespace {

// The process id keeps test processes that run side by side apart, and name separates the tests
// within one process. The folder is cleared first because an aborted run can leave files behind,
// which would pass for fresh output if the id came round again.
std::filesystem::path temp_dir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("tarvik_placeholder_audio_" + std::to_string(::getpid()) + "_" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The pointers in argv are borrowed, so a c_str() passed in needs its string alive until this call
// returns.
int run(std::vector<const char*> argv) {
    return PlaceholderAudio::run(CommandLine(static_cast<int>(argv.size()), argv.data()));
}

// A file that cannot be opened gives empty Bytes rather than an error, so a missing file shows up
// as a failed comparison with the rendered bytes.
Bytes read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), {}};
}

TEST(PlaceholderAudio, EveryFileIsAMonoWavAtTheSynthRateAndOnlyMusicLoops) {
    const std::vector<AudioFile> files = PlaceholderAudio::render();
    std::set<std::string> paths;
    int effects = 0, loops = 0;
    for (const AudioFile& file : files) {
        EXPECT_TRUE(paths.insert(file.path).second) << "two sounds write " << file.path;
        PcmSound pcm;
        std::string error;
        ASSERT_TRUE(WavDecoder::decode(file.bytes, pcm, error)) << file.path << ": " << error;
        EXPECT_EQ(pcm.sample_rate, Synth::RATE) << file.path;
        EXPECT_EQ(pcm.channels, 1) << file.path;
        EXPECT_GT(pcm.frame_count(), 0) << file.path;
        // The two jingles share the music/ folder but play once, so they are excluded by name.
        // Another one-shot piece placed there has to be added here too.
        const bool music_loop = file.path.starts_with("music/") &&
                                file.path != "music/level_complete.wav" &&
                                file.path != "music/game_over.wav";
        EXPECT_EQ(pcm.loop.enabled, music_loop) << file.path;
        if (pcm.loop.enabled) {
            EXPECT_EQ(pcm.loop.end, pcm.frame_count()) << file.path;
        }
        // Effects and jingles are short; a music loop is a few seconds.
        EXPECT_LE(pcm.frame_count(), (music_loop ? 10.0 : 2.5) * Synth::RATE) << file.path;
        effects += file.path.starts_with("sfx/") ? 1 : 0;
        loops += music_loop ? 1 : 0;
    }
    EXPECT_EQ(loops, 8);
    EXPECT_GE(effects, 24);
    EXPECT_EQ(files.back().path, "voice/go.wav") << "the voice cue is written last";
}

TEST(PlaceholderAudio, RenderingTwiceGivesTheSameBytesAsTheCheckedInFiles) {
    const std::vector<AudioFile> files = PlaceholderAudio::render();
    const std::vector<AudioFile> again = PlaceholderAudio::render();
    ASSERT_EQ(files.size(), again.size());
    const std::filesystem::path root = ResourceLoader::data_root() / PlaceholderAudio::OUT;
    for (size_t i = 0; i < files.size(); ++i) {
        // Comparing inside EXPECT_TRUE reports just the path, where EXPECT_EQ would also print
        // part of both byte arrays.
        EXPECT_TRUE(files[i].bytes == again[i].bytes) << files[i].path;
        EXPECT_TRUE(read(root / files[i].path) == files[i].bytes)
            << files[i].path << " is not current: run `make content`";
    }
}

TEST(PlaceholderAudio, WritesUnderTheAudioRootAndPrintsOneClosingLine) {
    const auto dir = temp_dir("out");
    std::vector<std::string> printed;
    int code = -1;
    {
        LogCapture log;
        code = run({"tarvik_placeholder_audio", "--", dir.c_str()});
        // The lines are copied out because the capture ends with this block.
        printed = log.lines();
    }
    EXPECT_EQ(code, PlaceholderAudio::EXIT_OK);
    const std::string root = dir.string() + "/assets/audio/";
    EXPECT_EQ(printed, std::vector<std::string>{"placeholder audio written to " + root});
    for (const AudioFile& file : PlaceholderAudio::render()) {
        EXPECT_TRUE(read(root + file.path) == file.bytes) << file.path;
    }
    std::filesystem::remove_all(dir);
}

TEST(PlaceholderAudio, AFileThatCannotBeWrittenIsNamedAndFailsTheRun) {
    const auto dir = temp_dir("blocked");
    // A folder where the file should go: that one write fails, the others still happen.
    std::filesystem::create_directories(dir / "assets/audio/sfx/explosion.wav");
    std::vector<std::string> printed;
    int code = -1;
    {
        LogCapture log;
        code = run({"tarvik_placeholder_audio", "--", dir.c_str()});
        printed = log.lines();
    }
    EXPECT_EQ(code, PlaceholderAudio::EXIT_FAILED);
    // Exactly one line: after a failed write the closing "written to" line must not appear.
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_TRUE(printed[0].find("PlaceholderAudio: cannot write " + dir.string() +
                                "/assets/audio/sfx/explosion.wav") != std::string::npos)
        << printed[0];
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "assets/audio/music/menu.wav"));
    // render() lists this file last, so finding it here shows that the run went on past the failed
    // write.
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "assets/audio/voice/go.wav"));
    std::filesystem::remove_all(dir);
}

TEST(PlaceholderAudio, RefusesMoreThanOneFolder) {
    LogCapture log;
    EXPECT_EQ(run({"tarvik_placeholder_audio", "--", "a", "b"}), PlaceholderAudio::EXIT_USAGE);
}

}  // namespace
}  // namespace tarvik
