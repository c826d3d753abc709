/*
 * Checks the decibel conversions and then AudioServer itself: its buses, their gains and its
 * voices. Each server is fetched from a fresh SceneGraph through AudioServer::of(), so no bus
 * setting or voice carries over between tests. The bus tests set volumes and mutes by name and
 * read the resulting gain by index. The voice test calls start_voice() and update() directly,
 * without any AudioPlayer, and counts frames to know when a sound must end.
 */
#include "engine/audio/audio_server.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/audio/audio_db.h"
#include "engine/audio/audio_stream_wav.h"
#include "engine/core/log.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

TEST(AudioDb, ConvertsBetweenDecibelsAndAmplitude) {
    struct Case {
        double db;
        double linear;
    };
    // Amplitude decibels are 20 * log10(linear), so halving the amplitude is about -6.02 dB and a
    // tenth is -20 dB.
    const Case cases[] = {
        {0.0, 1.0}, {-6.0205999, 0.5}, {-20.0, 0.1}, {-80.0, 0.0001}, {6.0205999, 2.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(db_to_linear(c.db), c.linear, 1e-6) << c.db;
        EXPECT_NEAR(linear_to_db(c.linear), c.db, 1e-6) << c.linear;
    }
    // The limits are compared exactly: silence is minus infinity in decibels, and a negative
    // amplitude is treated as silence instead of giving NaN.
    EXPECT_EQ(db_to_linear(-INF), 0.0);
    EXPECT_EQ(linear_to_db(0.0), -INF);
    EXPECT_EQ(linear_to_db(-1.0), -INF);
}

TEST(AudioServer, HasTheGameBusesSendingIntoMaster) {
    SceneGraph graph;
    AudioServer& server = AudioServer::of(graph);
    ASSERT_EQ(server.bus_count(), 4);
    EXPECT_EQ(server.bus(0).name, "Master");
    for (const char* name : {"Music", "SFX", "Voice"}) {
        const int index = server.bus_index(name);
        // Above zero rules out both -1, the answer for an unknown bus, and 0, which is Master.
        ASSERT_GT(index, 0) << name;
        EXPECT_EQ(server.bus(index).send, 0) << name;
        EXPECT_EQ(server.bus_volume_db(name), 0.0) << name;
        EXPECT_FALSE(server.is_bus_mute(name)) << name;
    }
    EXPECT_EQ(server.bus_index("Ambience"), -1);
    // Asking again for the same graph must give the same server, not a new one.
    EXPECT_EQ(&AudioServer::of(graph), &server);
}

TEST(AudioServer, BusGainIsTheProductOfItsVolumeAndMastersUnlessEitherIsMuted) {
    struct Case {
        const char* what;
        double master_db;
        double sfx_db;
        bool master_mute;
        bool sfx_mute;
        double sfx_gain;
        double music_gain;
    };
    // Music keeps its own 0 dB throughout, so its gain shows Master's effect alone. With both
    // others at half, SFX gets 0.5 * 0.5 = 0.25 and Music 0.5. The -80 dB row still leaves 0.0001,
    // which the 1e-6 tolerance tells apart from true silence.
    const Case cases[] = {
        {"unity", 0.0, 0.0, false, false, 1.0, 1.0},
        {"half on SFX", 0.0, -6.0205999, false, false, 0.5, 1.0},
        {"half on both", -6.0205999, -6.0205999, false, false, 0.25, 0.5},
        {"the options' floor", 0.0, -80.0, false, false, 0.0001, 1.0},
        {"-inf dB is silence", 0.0, -INF, false, false, 0.0, 1.0},
        {"boost", 0.0, 6.0205999, false, false, 2.0, 1.0},
        {"SFX muted", 0.0, 0.0, false, true, 0.0, 1.0},
        {"Master muted", 0.0, 0.0, true, false, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SceneGraph graph;
        AudioServer& server = AudioServer::of(graph);
        ASSERT_TRUE(server.set_bus_volume_db("Master", c.master_db));
        ASSERT_TRUE(server.set_bus_volume_db("SFX", c.sfx_db));
        ASSERT_TRUE(server.set_bus_mute("Master", c.master_mute));
        ASSERT_TRUE(server.set_bus_mute("SFX", c.sfx_mute));
        EXPECT_NEAR(server.bus_gain(server.bus_index("SFX")), c.sfx_gain, 1e-6) << c.what;
        EXPECT_NEAR(server.bus_gain(server.bus_index("Music")), c.music_gain, 1e-6) << c.what;
    }
}

TEST(AudioServer, RefusesUnknownBusesAndUnusableVolumes) {
    SceneGraph graph;
    AudioServer& server = AudioServer::of(graph);
    // A value other than the default, so that the check after the refused calls can show it was
    // kept.
    ASSERT_TRUE(server.set_bus_volume_db("Music", -12.0));
    LogCapture log;
    EXPECT_FALSE(server.set_bus_volume_db("Ambience", -3.0));
    EXPECT_FALSE(server.set_bus_mute("Ambience", true));
    EXPECT_TRUE(log.contains("AudioServer: no bus \"Ambience\""));
    EXPECT_FALSE(server.set_bus_volume_db("Music", std::nan("")));
    // Only plus infinity is refused; minus infinity is a valid volume, as the gain test shows.
    EXPECT_FALSE(server.set_bus_volume_db("Music", INF));
    EXPECT_EQ(server.bus_volume_db("Music"), -12.0);
    // Reading an unknown bus answers 0 dB, so the volume alone does not tell whether a bus exists.
    EXPECT_EQ(server.bus_volume_db("Ambience"), 0.0);
}

TEST(AudioServer, IsSilentWithoutAnOpenDevice) {
    SceneGraph graph;
    EXPECT_TRUE(AudioServer::of(graph).is_silent());
}

// Zero samples are enough here because these tests measure only time and voice counts.
std::shared_ptr<AudioStreamWav> silence_of(double seconds) {
    constexpr int RATE = 22050;
    PcmSound pcm;
    pcm.sample_rate = RATE;
    pcm.channels = 1;
    pcm.samples.assign(static_cast<size_t>(seconds * RATE), 0);
    auto stream = std::make_shared<AudioStreamWav>();
    stream->set_sound(std::move(pcm));
    return stream;
}

// The frame pass visits only the slots that hold a sound; a slot freed in any way and taken
// again must be visited again, and one that is free must no longer count.
TEST(AudioServer, AVoiceInAReusedSlotKeepsTimeAndFinishesOnce) {
    constexpr double FRAME = 1.0 / 60.0;
    struct Case {
        const char* how;
        /// Frees a slot (after `keep` has started in another one).
        std::function<void(AudioServer&, const AudioStream&)> free_one;
        int busy_after;   ///< voices still sounding once the slot is free
        bool keep_plays;  ///< the voice started first still sounds (it is not the stolen one)
    };
    // Three ways to free a slot. Each leaves room for one more voice, so the same steps below can
    // be run after any of them.
    const Case cases[] = {
        {"its sound ended",
         [&](AudioServer& s, const AudioStream&) {
             // The temporary pointer ends with this statement, so the voice plays on without the
             // caller holding the stream.
             s.start_voice(*silence_of(0.05), {}, nullptr, nullptr);
             // Four frames are 0.067 s, safely past the 0.05 s sound.
             for (int i = 0; i < 4; ++i) s.update(FRAME);
         },
         1, true},
        {"it was stopped",
         [](AudioServer& s, const AudioStream& long_sound) {
             s.stop_voice(s.start_voice(long_sound, {}, nullptr, nullptr));
         },
         1, true},
        {"it was stolen",
         [](AudioServer& s, const AudioStream& long_sound) {
             // Fills every slot, with the voice started before this call as the oldest. The extra
             // start after the loop then steals that oldest voice, and stopping the newcomer frees
             // one slot.
             while (s.active_voice_count() < AudioServer::MAX_VOICES) {
                 s.start_voice(long_sound, {}, nullptr, nullptr);
             }
             s.stop_voice(s.start_voice(long_sound, {}, nullptr, nullptr));
         },
         AudioServer::MAX_VOICES - 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        SceneGraph graph;
        AudioServer& server = AudioServer::of(graph);
        const auto long_sound = silence_of(10.0);
        // Its 10 s far outlast the roughly one second simulated below, so it can only be inactive
        // at the end if it was stolen.
        const AudioServer::VoiceId keep = server.start_voice(*long_sound, {}, nullptr, nullptr);
        c.free_one(server, *long_sound);
        EXPECT_EQ(server.active_voice_count(), c.busy_after);
        int finished = 0;
        // This voice takes a free slot without stealing, which the count of one more confirms.
        const AudioServer::VoiceId id = server.start_voice(
            *silence_of(0.5), {}, [&finished] { ++finished; }, nullptr);
        EXPECT_EQ(server.active_voice_count(), c.busy_after + 1);
        // 29 frames are 0.483 s of the 0.5 s sound. If the reused slot were not visited, the
        // position would stand still.
        for (int i = 0; i < 29; ++i) server.update(FRAME);
        EXPECT_TRUE(server.is_voice_active(id));
        EXPECT_NEAR(server.voice_position(id), 29 * FRAME, 1e-3);
        EXPECT_EQ(finished, 0);
        // 31 frames in all, 0.517 s, so the sound has ended and its slot no longer counts.
        for (int i = 0; i < 2; ++i) server.update(FRAME);
        EXPECT_FALSE(server.is_voice_active(id));
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(server.active_voice_count(), c.busy_after);
        // Half a second more shows that the freed slot does not call the handler again.
        for (int i = 0; i < 30; ++i) server.update(FRAME);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(server.is_voice_active(keep), c.keep_plays);
    }
}

}  // namespace
}  // namespace tarvik
