/*
 * Supplies raw frames and seeks to AudioStreamPlayback from a Vorbis file held in memory, by way
 * of stb_vorbis. An object exists only once its decoder has opened.
 */
#include "engine/audio/ogg_playback.h"

#include <climits>

#include "engine/audio/ogg_vorbis.h"
#include "engine/audio/vorbis_decoder.h"

namespace tarvik {

std::unique_ptr<OggPlayback> OggPlayback::open(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                               int channels) {
    // stb_vorbis takes the length of its input as an int.
    if (!bytes || bytes->size() > static_cast<size_t>(INT_MAX)) return nullptr;
    std::string error;
    std::unique_ptr<VorbisDecoder> decoder = VorbisDecoder::open(*bytes, error);
    if (!decoder) return nullptr;
    return std::unique_ptr<OggPlayback>(
        new OggPlayback(std::move(bytes), std::move(decoder), channels));
}

OggPlayback::OggPlayback(std::shared_ptr<const std::vector<uint8_t>> bytes,
                         std::unique_ptr<VorbisDecoder> decoder, int channels)
    : AudioStreamPlayback(channels), _bytes(std::move(bytes)), _decoder(std::move(decoder)) {}

// Defined here because VorbisDecoder is incomplete in the header. Members go in reverse order, so
// the decoder is destroyed before the bytes it was opened on.
OggPlayback::~OggPlayback() = default;

int OggPlayback::_read_raw(int16_t* out, int frames) {
    // The decoder mixes the file's channels down or up to ours; they agree, as the stream
    // took its channel count from the file.
    return stb_vorbis_get_samples_short_interleaved(_decoder->get(), channels(), out,
                                                    frames * channels());
}

bool OggPlayback::_seek_raw(int64_t frame) {
    // stb_vorbis seeks by unsigned int; without this test frame 4294967301 would wrap round to
    // frame 5.
    if (frame < 0 || frame > static_cast<int64_t>(UINT_MAX)) return false;
    return stb_vorbis_seek(_decoder->get(), static_cast<unsigned int>(frame)) != 0;
}

}  // namespace tarvik
