/*
 * Turns the recipes, tracks and jingles into encoded WAV files in memory, then writes them out.
 * run() checks the arguments, picks the data folder, and passes the result of render() to write().
 * Nothing reaches the disk until every sound has been rendered.
 */
#include "tools/sound/placeholder_audio.h"

#include "engine/core/log.h"
#include "engine/platform/command_line.h"
#include "engine/platform/file_system.h"
#include "engine/resource/resource_loader.h"
#include "tools/sound/arsenal_sfx.h"
#include "tools/sound/core_sfx.h"
#include "tools/sound/hostile_sfx.h"
#include "tools/sound/music_loop.h"
#include "tools/sound/wav_writer.h"

namespace tarvik {

std::vector<AudioFile> PlaceholderAudio::render() {
    std::vector<AudioFile> files;
    // Encodes at once, so only the file's bytes are kept and the float samples can go after each
    // call.
    const auto add = [&](std::string path, const Sound& sound, WavWriter::Loop loop) {
        files.push_back({std::move(path), WavWriter::encode(sound, loop)});
    };
    for (const SfxRecipes& group :
         {CoreSfx::recipes(), ArsenalSfx::recipes(), HostileSfx::recipes()}) {
        for (const SfxRecipe& recipe : group) {
            add("sfx/" + std::string(recipe.key) + ".wav", recipe.make(), WavWriter::Loop::NONE);
        }
    }
    for (const MusicTrack& track : MusicLoop::TRACKS) {
        // Only the tracks are marked as loops; the two jingles share their folder but play once.
        add("music/" + std::string(track.key) + ".wav", MusicLoop::render(track),
            WavWriter::Loop::WHOLE);
    }
    // Five notes of 0.13 s and a last one of 0.9 s make 1.55 s.
    add("music/level_complete.wav", Synth::jingle({72, 76, 79, 84, 79, 84}, 0.13, 0.9),
        WavWriter::Loop::NONE);
    add("music/game_over.wav", Synth::jingle({67, 63, 60, 55}, 0.28, 1.4), WavWriter::Loop::NONE);
    add("voice/go.wav", Synth::voice_go(), WavWriter::Loop::NONE);
    return files;
}

bool PlaceholderAudio::write(const std::string& audio_root, const std::vector<AudioFile>& files) {
    bool ok = true;
    for (const AudioFile& file : files) {
        // Joined without a separator, so audio_root must end in a slash, as OUT does.
        const std::string path = audio_root + file.path;
        if (const FileStatus status = FileSystem::write_bytes(path, file.bytes); !status) {
            Log::error("PlaceholderAudio: cannot write %s (%s)", path.c_str(),
                       status.error.c_str());
            ok = false;
        }
    }
    return ok;
}

int PlaceholderAudio::run(const CommandLine& args) {
    if (!args.engine_args().empty() || args.user_args().size() > 1) {
        Log::error("PlaceholderAudio: usage: tarvik_placeholder_audio -- [data_dir]");
        return EXIT_USAGE;
    }
    const std::string data_dir =
        args.user_args().empty() ? ResourceLoader::data_root().string() : args.user_args()[0];
    const std::string audio_root = data_dir + "/" + OUT;
    // Files written before or after a failed one stay in place; the exit code alone tells that the
    // set is incomplete.
    if (!write(audio_root, render())) return EXIT_FAILED;
    Log::print("placeholder audio written to %s", audio_root.c_str());
    return EXIT_OK;
}

}  // namespace tarvik
