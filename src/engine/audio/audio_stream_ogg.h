// AudioStreamOgg: an ogg Vorbis stream (stb_vorbis). The file's bytes stay in memory and each
// reading decodes them a chunk at a time, so long music costs little memory. It loops only
// when told to (`loop`, from `loop_offset` to the end).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_stream.h"

namespace tarvik {

class AudioStreamOgg : public AudioStream {
    TARVIK_CLASS(AudioStreamOgg, AudioStream)

public:
    AudioStreamOgg() = default;

    /// Takes an ogg file's bytes after checking that they open as a mono or stereo Vorbis
    /// stream of known length. False, with an error line naming `where`, otherwise; the
    /// stream then holds no sound.
    bool load_from_memory(std::vector<uint8_t> bytes, const std::string& where);

    std::unique_ptr<AudioStreamPlayback> create_playback() const override;

private:
    std::shared_ptr<const std::vector<uint8_t>> _bytes;
};

}  // namespace tarvik
