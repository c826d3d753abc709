/*
 * Checks an ogg file once with a temporary decoder, then keeps the compressed bytes for the
 * readings to open. _bytes is null until a load succeeds, and create_playback() relies on that to
 * tell whether there is sound.
 */
#include "engine/audio/audio_stream_ogg.h"

#include <climits>

#include "engine/audio/ogg_playback.h"
#include "engine/audio/ogg_vorbis.h"
#include "engine/audio/vorbis_decoder.h"
#include "engine/core/log.h"

namespace tarvik {

bool AudioStreamOgg::load_from_memory(std::vector<uint8_t> bytes, const std::string& where) {
    // Drops the old sound first, so that any failure below leaves an empty stream of length 0.
    _bytes.reset();
    _set_format(44100, 1, 0);
    // stb_vorbis takes the size of its memory as an int.
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        Log::error("AudioStreamOgg: %s is too large", where.c_str());
        return false;
    }
    std::string error;
    const std::unique_ptr<VorbisDecoder> decoder = VorbisDecoder::open(bytes, error);
    if (!decoder) {
        Log::error("AudioStreamOgg: %s is not a usable ogg file (%s)", where.c_str(),
                   error.c_str());
        return false;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(decoder->get());
    const unsigned int frames = stb_vorbis_stream_length_in_samples(decoder->get());
    if (info.channels != 1 && info.channels != 2) {
        Log::error("AudioStreamOgg: %s has %d channels (only mono and stereo play)", where.c_str(),
                   info.channels);
        return false;
    }
    // A rate of 0 would make length_seconds() divide by zero, and one above INT_MAX would not fit
    // the int it is stored in.
    if (info.sample_rate == 0 || info.sample_rate > static_cast<unsigned int>(INT_MAX)) {
        Log::error("AudioStreamOgg: %s has no usable sample rate", where.c_str());
        return false;
    }
    if (frames == 0 || frames == UINT_MAX) {
        // The length comes from the last page; without it loops and the end cannot be placed.
        Log::error("AudioStreamOgg: %s has no readable length", where.c_str());
        return false;
    }
    _set_format(static_cast<int>(info.sample_rate), info.channels, frames);
    // Set last, after every check has passed.
    _bytes = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    return true;
}

std::unique_ptr<AudioStreamPlayback> AudioStreamOgg::create_playback() const {
    if (!_bytes) return nullptr;
    return OggPlayback::open(_bytes, channels());
}

}  // namespace tarvik
