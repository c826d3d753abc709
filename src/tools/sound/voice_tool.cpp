/*
 * Has an external speech program say each cue into a scratch WAV, then cleans up the result and
 * stores it beside the other placeholder audio. For each cue run() calls speak(), which waits for
 * the program and decodes its file, then tidy(), which trims, resamples, levels and fades the
 * samples. The cues go one at a time because they share the scratch file. A cue that fails is
 * logged and skipped, and the rest are still tried.
 */
#include "tools/sound/voice_tool.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/audio/wav_decoder.h"
#include "engine/core/log.h"
#include "engine/platform/command_line.h"
#include "engine/platform/file_system.h"
#include "engine/resource/resource_loader.h"
#include "tools/sound/placeholder_audio.h"
#include "tools/sound/voice_cues.h"
#include "tools/sound/wav_writer.h"

// POSIX leaves this declaration to the program; through it the speaker gets the same environment
// as this process.
extern char** environ;

namespace tarvik {

bool VoiceTool::speak(std::string_view words, const std::string& scratch_wav, PcmSound& out) {
    const std::string text(words);
    const std::string speed = std::to_string(WORDS_PER_MINUTE);
    const std::string pitch = std::to_string(PITCH);
    // The array only borrows its pointers, so the strings above must live until the spawn has
    // returned. The closing nullptr marks the end of the arguments.
    std::vector<const char*> argv = {SPEAKER,       "-v",          VOICE,
                                     "-s",          speed.c_str(), "-p",
                                     pitch.c_str(), "-w",          scratch_wav.c_str(),
                                     text.c_str(),  nullptr};
    pid_t pid = 0;
    // No shell: the words go to the engine as one argument, whatever they contain.
    if (posix_spawnp(&pid, SPEAKER, nullptr, nullptr, const_cast<char* const*>(argv.data()),
                     environ) != 0) {
        Log::error("VoiceTool: cannot run %s (is the espeak-ng package installed?)", SPEAKER);
        return false;
    }
    int status = 0;
    // Waiting ensures the speaker has finished with the file before it is read. WEXITSTATUS has a
    // meaning only after WIFEXITED holds, so the order of the tests matters.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Log::error("VoiceTool: %s failed on \"%s\"", SPEAKER, text.c_str());
        return false;
    }
    const FileResult<Bytes> bytes = FileSystem::read_bytes(scratch_wav);
    std::string error;
    // tidy() treats the samples as a single channel and needs a positive rate, so other results
    // are refused here.
    if (!bytes || !WavDecoder::decode(bytes.value, out, error) || out.channels != 1 ||
        out.sample_rate <= 0) {
        Log::error("VoiceTool: %s wrote no usable speech for \"%s\" %s", SPEAKER, text.c_str(),
                   error.c_str());
        return false;
    }
    return true;
}

Sound VoiceTool::tidy(const PcmSound& speech) {
    const std::vector<int16_t>& in = speech.samples;
    // The kept speech is the half-open range from first to end.
    size_t first = 0, end = in.size();
    while (first < end && std::abs(in[first]) < SILENCE) ++first;
    while (end > first && std::abs(in[end - 1]) < SILENCE) --end;
    // Speech that is quiet throughout gives an empty sound. Leaving here also keeps end - first -
    // 1 below from wrapping around.
    if (first == end || speech.sample_rate <= 0) return {};

    // Linear resampling is plenty for placeholder speech; at the engine's usual rate of 22050
    // every output sample lands exactly on an input one.
    const double step = static_cast<double>(speech.sample_rate) / Synth::RATE;
    // Counts the steps that fit between the first and last kept samples, plus one for the first
    // itself: 101 samples at 44100 Hz have a step of 2 and give 51, the last one read at offset
    // 100.
    const auto count = static_cast<size_t>(static_cast<double>(end - first - 1) / step) + 1;
    Sound out(count);
    // Starting at 1 rules out a division by zero. Interpolated values lie between their two
    // neighbours, so the input's peak also bounds the output.
    int peak = 1;
    for (size_t i = first; i < end; ++i) peak = std::max(peak, std::abs(static_cast<int>(in[i])));
    const double scale = PEAK / peak;
    for (size_t i = 0; i < count; ++i) {
        const double at = static_cast<double>(i) * step;
        // At 16000 Hz the step is about 0.726, so output 2 reads at 1.451: 45 % of the way from
        // sample 1 to sample 2.
        const auto below = static_cast<size_t>(at);
        const double fraction = at - static_cast<double>(below);
        const double a = in[first + below];
        // The last kept sample has no right neighbour within the range, so it stands in for its
        // own.
        const double b = first + below + 1 < end ? in[first + below + 1] : a;
        out[i] = static_cast<float>((a + (b - a) * fraction) * scale);
    }
    // The trim cuts where the speech is merely quiet, not at zero: a short fade at both ends
    // keeps the cut from clicking.
    const size_t fade = std::min(static_cast<size_t>(Synth::length(EDGE_FADE)), out.size() / 2);
    for (size_t i = 0; i < fade; ++i) {
        const auto ramp = static_cast<float>(static_cast<double>(i) / static_cast<double>(fade));
        out[i] *= ramp;
        out[out.size() - 1 - i] *= ramp;
    }
    return out;
}

int VoiceTool::run(const CommandLine& args) {
    if (!args.engine_args().empty() || args.user_args().size() > 1) {
        Log::error("VoiceTool: usage: tarvik_voice_cues -- [data_dir]");
        return EXIT_USAGE;
    }
    const std::string data_dir =
        args.user_args().empty() ? ResourceLoader::data_root().string() : args.user_args()[0];
    const std::string voice_root = data_dir + "/" + PlaceholderAudio::OUT + "voice/";
    // The process id keeps two runs at the same time from writing to one scratch file.
    const std::string scratch = (std::filesystem::temp_directory_path() /
                                 ("tarvik_voice_" + std::to_string(getpid()) + ".wav"))
                                    .string();
    bool ok = true;
    for (const VoiceCue& cue : VoiceCues::CUES) {
        PcmSound speech;
        if (!speak(cue.words, scratch, speech)) {
            ok = false;
            continue;
        }
        const std::string path = voice_root + std::string(cue.key) + ".wav";
        // The encoder gets samples at Synth::RATE whatever rate the speaker used, because tidy()
        // has resampled them.
        const FileStatus status =
            FileSystem::write_bytes(path, WavWriter::encode(tidy(speech), WavWriter::Loop::NONE));
        if (!status) {
            Log::error("VoiceTool: cannot write %s (%s)", path.c_str(), status.error.c_str());
            ok = false;
            continue;
        }
        Log::print("%s", path.c_str());
    }
    // With an error code the removal reports a failure instead of throwing, so a leftover scratch
    // file does not change the exit code.
    std::error_code ignored;
    std::filesystem::remove(scratch, ignored);
    return ok ? EXIT_OK : EXIT_FAILED;
}

}  // namespace tarvik
