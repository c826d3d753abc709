/*
 * Checks WavWriter at two levels: the raw bytes of the encoded file, read at fixed offsets with
 * u32() and tag_at(), and the result of passing the same bytes through the engine's WavDecoder.
 * The first pins the layout, the second shows that writer and reader agree on samples and loop
 * points.
 */
#include "tools/sound/wav_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/audio/wav_decoder.h"
#include "tools/sound/music_loop.h"

namespace tarvik {
namespace {

// Reads little-endian: 27 B1 00 00 in hex gives 45351. The top byte is cast before its shift
// because a value of 128 or more would reach the sign bit of an int. There is no bounds check, so
// callers assert the file size first.
uint32_t u32(const Bytes& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<uint32_t>(bytes[at + 3]) << 24;
}

bool tag_at(const Bytes& bytes, size_t at, const char* tag) {
    return bytes.size() >= at + 4 && std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// Full scale is 32000, and the fraction is cut towards zero: 0.99999 gives 31999.68 and is written
// as 31999, where rounding would give 32000. NaN has no place in the clamped range and must become
// 0.
TEST(WavWriter, SamplesAreClampedScaledAndTruncated) {
    struct Case {
        float sample;
        int16_t written;
    };
    const Case cases[] = {
        {0.0f, 0},
        {1.0f, 32000},
        {-1.0f, -32000},
        {1.5f, 32000},
        {-7.0f, -32000},
        {0.5f, 16000},
        {0.99999f, 31999},
        {-0.99999f, -31999},
        {std::numeric_limits<float>::infinity(), 32000},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(WavWriter::quantise(c.sample), c.written) << c.sample;
}

TEST(WavWriter, TheEngineReadsBackTheSamplesOfAnEffect) {
    const Sound sound = {0.0f, 0.25f, -0.5f, 1.0f, -2.0f};
    const Bytes file = WavWriter::encode(sound, WavWriter::Loop::NONE);
    ASSERT_EQ(file.size(), 44u + 10u);
    EXPECT_TRUE(tag_at(file, 0, "RIFF"));
    // The RIFF size leaves out the tag and the size field itself, hence 54 - 8 = 46 here.
    EXPECT_EQ(u32(file, 4), file.size() - 8);
    EXPECT_TRUE(tag_at(file, 8, "WAVE"));
    EXPECT_TRUE(tag_at(file, 12, "fmt "));
    EXPECT_EQ(u32(file, 16), 16u);
    EXPECT_EQ(u32(file, 28), 44100u) << "byte rate";
    EXPECT_TRUE(tag_at(file, 36, "data"));
    EXPECT_EQ(u32(file, 40), 10u);

    PcmSound pcm;
    std::string error;
    ASSERT_TRUE(WavDecoder::decode(file, pcm, error)) << error;
    EXPECT_EQ(pcm.sample_rate, Synth::RATE);
    EXPECT_EQ(pcm.channels, 1);
    EXPECT_EQ(pcm.samples, (std::vector<int16_t>{0, 8000, -16000, 32000, -32000}));
    EXPECT_FALSE(pcm.loop.enabled);
}

TEST(WavWriter, AMusicLoopRepeatsTheWholeSoundForever) {
    const Sound sound(1001, 0.1f);  // an odd count: the data stays even, so no pad byte
    const Bytes file = WavWriter::encode(sound, WavWriter::Loop::WHOLE);
    // The smpl chunk adds 68 bytes: an 8-byte chunk header, 36 fixed bytes and one 24-byte loop
    // record.
    ASSERT_EQ(file.size(), 44u + 2002u + 68u);
    EXPECT_EQ(u32(file, 4), file.size() - 8);
    const size_t smpl = 44 + 2002;
    ASSERT_TRUE(tag_at(file, smpl, "smpl"));
    EXPECT_EQ(u32(file, smpl + 4), 60u);
    EXPECT_EQ(u32(file, smpl + 8 + 8), 45351u) << "sample period in ns";
    EXPECT_EQ(u32(file, smpl + 8 + 12), 60u) << "unity note";
    EXPECT_EQ(u32(file, smpl + 8 + 28), 1u) << "one loop";
    // The file stores the last frame played, 1000, while the decoder reports an exclusive end,
    // 1001.
    EXPECT_EQ(u32(file, smpl + 8 + 48), 1000u) << "the last frame, included";

    PcmSound pcm;
    std::string error;
    ASSERT_TRUE(WavDecoder::decode(file, pcm, error)) << error;
    EXPECT_EQ(pcm.frame_count(), 1001);
    EXPECT_EQ(pcm.loop, (LoopPoints{true, 0, 1001, 0}));
}

// With no frames there is no last frame for a loop to name, so even WHOLE must leave out the smpl
// chunk and give the bare 44-byte header.
TEST(WavWriter, AnEmptySoundIsAValidEmptyFileWithoutALoop) {
    for (const WavWriter::Loop loop : {WavWriter::Loop::NONE, WavWriter::Loop::WHOLE}) {
        const Bytes file = WavWriter::encode({}, loop);
        ASSERT_EQ(file.size(), 44u);
        EXPECT_EQ(u32(file, 4), 36u);
        PcmSound pcm;
        std::string error;
        ASSERT_TRUE(WavDecoder::decode(file, pcm, error)) << error;
        EXPECT_EQ(pcm.frame_count(), 0);
        EXPECT_FALSE(pcm.loop.enabled);
    }
}

}  // namespace
}  // namespace tarvik
