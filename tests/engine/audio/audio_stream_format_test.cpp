/*
 * Writes small audio files into a temporary data root and loads them back through ResourceLoader
 * by a path that carries no extension. The fixture gives each test a fresh root and registers the
 * engine classes before the test body runs. A test then puts its bytes in place with `write`,
 * loads them, and checks the stream or the log; the last one goes through a scene file to a
 * playing AudioPlayer.
 */
#include "engine/audio/audio_stream_format.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_stream_ogg.h"
#include "engine/audio/audio_stream_wav.h"
#include "engine/core/log.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

// Lowest byte first, as WAV fields are stored: le(22050, 4) gives 22 56 00 00 in hex. `bytes` must
// stay at 4 or below, since a 32-bit value can't be shifted by 32 or more.
std::string le(uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

/// A WAV file of `frames` silent 16-bit mono frames at 22050 Hz.
std::string wav_file(uint32_t frames) {
    // PCM, one channel, the rate, bytes per second (22050 * 2), bytes per frame, bits per sample.
    // These depend on each other, so change them together.
    std::string fmt = le(1, 2) + le(1, 2) + le(22050, 4) + le(44100, 4) + le(2, 2) + le(16, 2);
    std::string body =
        "WAVEfmt " + le(16, 4) + fmt + "data" + le(frames * 2, 4) + std::string(frames * 2, '\0');
    // The RIFF size leaves out its own 8-byte header: 36 + 2 * frames, so 236 for 100 frames in a
    // file of 244 bytes.
    return "RIFF" + le(static_cast<uint32_t>(body.size()), 4) + body;
}

class AudioStreamFiles : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep test processes that run at the same time out of each
        // other's files.
        _base = std::filesystem::temp_directory_path() /
                ("tarvik_audio_files_" + std::to_string(::getpid()) + "_" + info->name());
        std::filesystem::remove_all(_base);
        std::filesystem::create_directories(_base);
        ResourceLoader::set_data_root(_base);
        register_engine_classes();  // the start-up path, which installs the audio format
    }
    void TearDown() override {
        ResourceLoader::reset_data_root();
        std::filesystem::remove_all(_base);
    }
    void write(const std::string& relative, const std::string& bytes) {
        const std::filesystem::path file = _base / relative;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before the test loads them.
        std::ofstream(file, std::ios::binary) << bytes;
    }

    std::filesystem::path _base;
};

TEST_F(AudioStreamFiles, LoadsAWavFileByItsPathWithoutExtension) {
    write("assets/audio/sfx/explosion.wav", wav_file(2205));
    auto stream = ResourceLoader::load_as<AudioStreamWav>("assets/audio/sfx/explosion");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->path(), "assets/audio/sfx/explosion");
    // 2205 frames / 22050 Hz = 0.1 s.
    EXPECT_NEAR(stream->length_seconds(), 0.1, 1e-9);
    EXPECT_EQ(ResourceLoader::load("assets/audio/sfx/explosion"), stream);  // cached
}

TEST_F(AudioStreamFiles, AnOggFileIsPreferredToAWavFileOfTheSameName) {
    // The ogg file is broken, so the only way to get a WAV stream back would be to skip it.
    write("assets/audio/music/menu.wav", wav_file(100));
    write("assets/audio/music/menu.ogg", "OggS not really");
    LogCapture log;
    EXPECT_EQ(ResourceLoader::load("assets/audio/music/menu"), nullptr);
    EXPECT_TRUE(log.contains("AudioStreamOgg: assets/audio/music/menu is not a usable ogg file"));
}

TEST_F(AudioStreamFiles, Mp3FilesAreNotRead) {
    write("assets/audio/voice/go.mp3", "ID3");
    LogCapture log;
    EXPECT_FALSE(ResourceLoader::exists("assets/audio/voice/go"));
    EXPECT_EQ(ResourceLoader::load("assets/audio/voice/go"), nullptr);
}

TEST_F(AudioStreamFiles, ABrokenWavFileGivesNoStreamAndAnErrorLine) {
    // Keeps the 44 header bytes and 6 bytes of sound, while the data chunk still announces 200.
    write("assets/audio/sfx/bad.wav", wav_file(100).substr(0, 50));
    LogCapture log;
    EXPECT_EQ(ResourceLoader::load("assets/audio/sfx/bad"), nullptr);
    EXPECT_TRUE(log.contains("AudioStreamWav: assets/audio/sfx/bad is not a usable WAV file"));
}

TEST_F(AudioStreamFiles, AScenesPlayerFindsItsStreamByPathAndAutoplays) {
    write("assets/audio/music/menu.wav", wav_file(22050));
    write("scenes/menu.json", R"({"format": 1, "nodes": [
        {"name": "Menu", "type": "Node"},
        {"name": "Music", "parent": ".", "type": "AudioPlayer",
         "properties": {"stream": "assets/audio/music/menu", "bus": "Music",
                        "volume_db": -3.5, "autoplay": true}}]})");
    auto scene = ResourceLoader::load_as<SceneAsset>("scenes/menu");
    ASSERT_NE(scene, nullptr);
    SceneGraph graph;
    Node* menu = graph.root()->add_child(scene->create());
    auto* music = menu->get_node_as<AudioPlayer>("Music");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->stream(), nullptr);
    EXPECT_EQ(music->stream()->path(), "assets/audio/music/menu");
    EXPECT_EQ(music->bus(), "Music");
    EXPECT_EQ(music->volume_db(), -3.5);
    // No step of the graph runs before this check, so autoplay has to take effect without one.
    EXPECT_TRUE(music->is_playing());
}

}  // namespace
}  // namespace tarvik
