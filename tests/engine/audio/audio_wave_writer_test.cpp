// Plays through the real OpenAL Soft mixer into its wave file writer, selected by a
// configuration file the test writes, and measures what it recorded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "../../support/wave_writer_device.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream_wav.h"
#include "engine/audio/wav_decoder.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

constexpr int RATE = 44100;
constexpr double TONE_SECONDS = 0.5;
constexpr double TONE_HZ = 440.0;

std::string le(uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

/// A full-scale mono sine of `seconds` as a 16-bit WAV file; its samples go to `samples`.
std::string sine_wav(double seconds, std::vector<int16_t>& samples) {
    const int frames = static_cast<int>(seconds * RATE);
    std::string data;
    for (int i = 0; i < frames; ++i) {
        const double phase = 2.0 * M_PI * TONE_HZ * i / RATE;
        samples.push_back(static_cast<int16_t>(std::lround(32767.0 * std::sin(phase))));
        data += le(static_cast<uint16_t>(samples.back()), 2);
    }
    const std::string fmt =
        le(1, 2) + le(1, 2) + le(RATE, 4) + le(RATE * 2, 4) + le(2, 2) + le(16, 2);
    const std::string body =
        "WAVEfmt " + le(16, 4) + fmt + "data" + le(static_cast<uint32_t>(data.size()), 4) + data;
    return "RIFF" + le(static_cast<uint32_t>(body.size()), 4) + body;
}

double rms(const std::vector<int16_t>& samples, size_t first, size_t end, size_t stride,
           size_t offset) {
    double sum = 0.0;
    for (size_t i = first; i < end; ++i) {
        const double v = samples[i * stride + offset];
        sum += v * v;
    }
    return std::sqrt(sum / static_cast<double>(end - first));
}

using testing::WaveWriterDevice;

/// Plays `player`'s sound to its end. The writer mixes on OpenAL's own thread at the pace of
/// real time, so this waits for it rather than stepping a clock; the bound only stops a hang.
int play_to_the_end(SceneGraph& graph, AudioPlayer* player) {
    int finished = 0;
    player->finished.connect([&] { ++finished; });
    player->play();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (player->is_playing() && std::chrono::steady_clock::now() < give_up) {
        graph.step_physics(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return finished;
}

/// The frames where the left channel sounds: everything else the writer recorded is silence.
/// `longest_gap` is the longest run of quiet frames inside them.
bool sounding_span(const PcmSound& mix, size_t& first, size_t& end, size_t& longest_gap) {
    const double threshold = 0.01 * 32767.0;
    bool found = false;
    size_t gap = 0;
    longest_gap = 0;
    for (size_t i = 0; i < static_cast<size_t>(mix.frame_count()); ++i) {
        if (std::abs(mix.samples[2 * i]) <= threshold) {
            ++gap;
            continue;
        }
        if (!found) first = i;
        if (found) longest_gap = std::max(longest_gap, gap);
        found = true;
        gap = 0;
        end = i + 1;
    }
    return found;
}

std::shared_ptr<AudioStreamWav> stream_of(const std::string& file) {
    auto stream = std::make_shared<AudioStreamWav>();
    stream->load_from_memory({reinterpret_cast<const uint8_t*>(file.data()), file.size()}, "sine");
    return stream;
}

TEST(AudioDevice, WaveWriterRecordsAnEffectAtItsVolumeAndPitch) {
    WaveWriterDevice device("tarvik_wave_writer");
    if (!AudioDevice::instance().open()) {
        GTEST_SKIP() << "OpenAL Soft cannot open even its wave file writer";
    }
    std::vector<int16_t> input;
    {
        SceneGraph graph;
        AudioPlayer* player = graph.root()->add_new_child<AudioPlayer>();
        player->set_stream(stream_of(sine_wav(TONE_SECONDS, input)));
        player->set_bus(AudioServer::SFX_BUS);
        player->set_volume_db(-6.0);
        player->set_pitch_scale(2.0);
        ASSERT_FALSE(AudioServer::of(graph).is_silent());
        EXPECT_EQ(play_to_the_end(graph, player), 1);
    }
    PcmSound mix;
    ASSERT_TRUE(device.recording(mix)) << "the wave writer wrote no usable file";
    ASSERT_EQ(mix.channels, 2);
    ASSERT_EQ(mix.sample_rate, RATE);
    size_t first = 0, end = 0, gap = 0;
    ASSERT_TRUE(sounding_span(mix, first, end, gap)) << "the recording is silent";
    EXPECT_NEAR(static_cast<double>(end - first) / RATE, TONE_SECONDS / 2.0, 0.005);
    const double input_rms = rms(input, 0, input.size(), 1, 0);
    const double left_db = 20.0 * std::log10(rms(mix.samples, first, end, 2, 0) / input_rms);
    const double right_db = 20.0 * std::log10(rms(mix.samples, first, end, 2, 1) / input_rms);
    EXPECT_NEAR(left_db, -6.0, 0.25);
    EXPECT_NEAR(right_db, -6.0, 0.25);  // a mono sound plays on both sides at its own level
}

TEST(AudioDevice, WaveWriterRecordsALongLoopedStreamWithoutGaps) {
    WaveWriterDevice device("tarvik_wave_writer");
    if (!AudioDevice::instance().open()) {
        GTEST_SKIP() << "OpenAL Soft cannot open even its wave file writer";
    }
    {
        // 1 s whose second half plays twice: 1.5 s of sound, many times what the source
        // holds queued at once, so it only plays whole if the frame loop keeps refilling it
        // and jumps back at the loop. At pitch 4 that is 0.375 s of recording.
        std::vector<int16_t> input;
        std::shared_ptr<AudioStreamWav> stream = stream_of(sine_wav(1.0, input));
        stream->set_loop_points(LoopPoints{true, RATE / 2, 0, 2});
        SceneGraph graph;
        AudioPlayer* player = graph.root()->add_new_child<AudioPlayer>();
        player->set_stream(stream);
        player->set_bus(AudioServer::MUSIC_BUS);
        player->set_pitch_scale(4.0);
        EXPECT_EQ(play_to_the_end(graph, player), 1);
    }
    PcmSound mix;
    ASSERT_TRUE(device.recording(mix)) << "the wave writer wrote no usable file";
    size_t first = 0, end = 0, gap = 0;
    ASSERT_TRUE(sounding_span(mix, first, end, gap)) << "the recording is silent";
    EXPECT_NEAR(static_cast<double>(end - first) / RATE, 1.5 / 4.0, 0.005);
    EXPECT_LE(gap, 2u) << "the stream ran dry or skipped";
}

}  // namespace
}  // namespace tarvik
