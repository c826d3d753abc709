/*
 * Reads a sound file whole and picks the stream class by the file's extension. A stream that fails
 * to load is dropped and null returned, so callers never receive a half-loaded one.
 */
#include "engine/audio/audio_stream_format.h"

#include "engine/audio/audio_stream_ogg.h"
#include "engine/audio/audio_stream_wav.h"
#include "engine/core/log.h"
#include "engine/resource/resource_loader.h"

namespace tarvik {

std::shared_ptr<Resource> AudioStreamFormat::load(const std::string& path,
                                                  const std::filesystem::path& file) {
    std::string bytes;
    if (!ResourceLoader::read_file(file, bytes, "AudioStreamFormat")) return nullptr;
    const std::string extension = file.extension().string();
    // The match is exact, so a name ending in ".OGG" would go on to the error below.
    if (extension == ".ogg") {
        auto stream = std::make_shared<AudioStreamOgg>();
        if (!stream->load_from_memory(std::vector<uint8_t>(bytes.begin(), bytes.end()), path)) {
            return nullptr;
        }
        return stream;
    }
    if (extension == ".wav") {
        auto stream = std::make_shared<AudioStreamWav>();
        const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
        // Passes a view into the local `bytes`, which is valid only until this function returns.
        if (!stream->load_from_memory({data, bytes.size()}, path)) return nullptr;
        return stream;
    }
    Log::error("AudioStreamFormat: %s is neither an ogg nor a WAV file", file.string().c_str());
    return nullptr;
}

void AudioStreamFormat::install() {
    // A function-local static is initialised once, even when threads race, so repeated calls
    // register a single loader.
    static const bool installed = [] {
        ResourceLoader::add_format(std::make_unique<AudioStreamFormat>());
        return true;
    }();
    (void)installed;
}

}  // namespace tarvik
