// OggPlayback: a reading of an ogg Vorbis stream, decoded a chunk at a time as a voice asks for
// it, from the file's bytes which it shares with its stream.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_stream_playback.h"

namespace tarvik {

class VorbisDecoder;

class OggPlayback : public AudioStreamPlayback {
public:
    /// Null when the bytes do not open as a Vorbis stream.
    static std::unique_ptr<OggPlayback> open(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                             int channels);
    ~OggPlayback() override;

protected:
    int _read_raw(int16_t* out, int frames) override;
    bool _seek_raw(int64_t frame) override;

private:
    OggPlayback(std::shared_ptr<const std::vector<uint8_t>> bytes,
                std::unique_ptr<VorbisDecoder> decoder, int channels);

    std::shared_ptr<const std::vector<uint8_t>> _bytes;
    std::unique_ptr<VorbisDecoder> _decoder;
};

}  // namespace tarvik
