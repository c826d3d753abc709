/*
 * Builds the whole file in memory, in order: RIFF header, "fmt ", "data", then "smpl" when looped.
 * The chunk sizes are summed before any byte is written, so the sum and the writes below must
 * change together.
 */
#include "tools/sound/wav_writer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace tarvik {
namespace {

constexpr uint32_t FMT_SIZE = 16;
// Fifteen fields of 4 bytes each, the list that encode writes.
constexpr uint32_t SMPL_SIZE = 60;
constexpr uint32_t NANOSECONDS = 1'000'000'000u;
constexpr uint32_t UNITY_NOTE = 60;

// Writes the lowest byte first, whatever the host's byte order: 0x1234 in 2 bytes becomes 34 12.
void put(Bytes& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>((value >> (8 * i)) & 0xFF));
}

void put_tag(Bytes& out, std::string_view tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}

}  // namespace

int16_t WavWriter::quantise(float sample) {
    // NaN would survive the clamp; it is silence.
    const double clamped =
        std::isnan(sample) ? 0.0 : std::clamp(static_cast<double>(sample), -1.0, 1.0);
    return static_cast<int16_t>(std::trunc(clamped * FULL_SCALE));
}

Bytes WavWriter::encode(const Sound& sound, Loop loop) {
    const auto data_size = static_cast<uint32_t>(sound.size() * 2);
    // An empty sound has no last frame, and size() - 1 would wrap, so it gets no loop.
    const bool looped = loop == Loop::WHOLE && !sound.empty();
    // Each chunk adds 8 bytes for its tag and size. 100 unlooped samples give 24 + 208 = 232, a
    // RIFF size of 236 and a file of 244 bytes.
    const uint32_t chunks = (8 + FMT_SIZE) + (8 + data_size) + (looped ? 8 + SMPL_SIZE : 0);
    Bytes out;
    out.reserve(12 + chunks);
    put_tag(out, "RIFF");
    put(out, 4 + chunks, 4);
    put_tag(out, "WAVE");

    put_tag(out, "fmt ");
    put(out, FMT_SIZE, 4);
    put(out, 1, 2);  // PCM
    put(out, 1, 2);  // mono
    put(out, Synth::RATE, 4);
    put(out, Synth::RATE * 2, 4);
    put(out, 2, 2);
    put(out, 16, 2);

    put_tag(out, "data");
    put(out, data_size, 4);
    for (const float sample : sound) put(out, static_cast<uint16_t>(quantise(sample)), 2);

    if (looped) {
        put_tag(out, "smpl");
        put(out, SMPL_SIZE, 4);
        const uint32_t fields[] = {
            0,
            0,
            NANOSECONDS / Synth::RATE,
            UNITY_NOTE,
            0,
            0,
            0,
            1,  // one loop
            0,  // no sampler data
            0,
            0,
            0,                                        // cue 0, forward, from the first frame
            static_cast<uint32_t>(sound.size() - 1),  // to the last frame, included
            0,
            0,  // no fraction, endless
        };
        for (const uint32_t field : fields) put(out, field, 4);
    }
    return out;
}

}  // namespace tarvik
