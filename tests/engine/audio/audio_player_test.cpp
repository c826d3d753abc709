/*
 * Checks AudioPlayer inside a real SceneGraph with its AudioServer, using generated sounds of
 * known length. sound_of() makes the stream, and Fixture puts a player in the tree and counts its
 * finished signals. Most tests then step the graph and compare the playing state, position and
 * signal count with the time that has passed. Expected ends are bracketed by a frame count just
 * before and one just after, so rounding on the exact frame does not matter.
 */
#include "engine/audio/audio_player.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream_wav.h"
#include "engine/core/log.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

// These run on the silent server (no device is opened), which keeps the same time a device
// would: one graph frame of step_physics is 1/60 s of sound.

constexpr int RATE = 22050;

// The sample count sets the length: 0.5 s * 22050 gives 11025 samples. The default LoopPoints
// plays the sound once.
std::shared_ptr<AudioStreamWav> sound_of(double seconds, LoopPoints loop = {}) {
    PcmSound pcm;
    pcm.sample_rate = RATE;
    pcm.channels = 1;
    pcm.samples.assign(static_cast<size_t>(seconds * RATE), 1000);
    pcm.loop = loop;
    auto stream = std::make_shared<AudioStreamWav>();
    stream->set_sound(std::move(pcm));
    return stream;
}

// The tree owns the player, so the pointer is good only while the node exists. The signal handler
// captures this, so a Fixture must stay where it was constructed.
struct Fixture {
    SceneGraph graph;
    AudioPlayer* player = nullptr;
    int finished = 0;

    explicit Fixture(std::shared_ptr<AudioStream> stream) {
        player = graph.root()->add_new_child<AudioPlayer>();
        player->set_stream(std::move(stream));
        player->finished.connect([this] { ++finished; });
    }
};

TEST(AudioPlayer, PlaysForTheStreamsLengthThenEmitsFinishedOnce) {
    Fixture f(sound_of(0.5));
    ASSERT_TRUE(AudioServer::of(f.graph).is_silent());
    f.player->play();
    EXPECT_TRUE(f.player->is_playing());
    f.graph.step_physics(29);  // 0.483 s
    EXPECT_TRUE(f.player->is_playing());
    EXPECT_EQ(f.finished, 0);
    // 31 frames in all, 0.517 s, just past the end.
    f.graph.step_physics(2);
    EXPECT_FALSE(f.player->is_playing());
    EXPECT_EQ(f.finished, 1);
    // Another half second would reveal a second signal from the same sound.
    f.graph.step_physics(30);
    EXPECT_EQ(f.finished, 1);
    EXPECT_EQ(f.player->playback_position(), 0.0);
}

TEST(AudioPlayer, PitchScalesHowLongASoundLasts) {
    struct Case {
        double pitch;
        int frames_still_playing;
        int frames_finished;
    };
    // The 0.5 s sound lasts 0.5 / pitch: 15 frames at 2.0, 60 at 0.5 and 30 at 1.0. Each case
    // looks one frame before and one frame after that.
    for (const Case& c : {Case{2.0, 14, 16}, Case{0.5, 59, 61}, Case{1.0, 29, 31}}) {
        Fixture f(sound_of(0.5));
        f.player->set_pitch_scale(c.pitch);
        f.player->play();
        f.graph.step_physics(c.frames_still_playing);
        EXPECT_TRUE(f.player->is_playing()) << c.pitch;
        f.graph.step_physics(c.frames_finished - c.frames_still_playing);
        EXPECT_EQ(f.finished, 1) << c.pitch;
    }
}

TEST(AudioPlayer, ReportsItsPositionAndStartsWhereAsked) {
    Fixture f(sound_of(1.0));
    f.player->play();
    f.graph.step_physics(15);
    // Half a frame of tolerance, about 0.008 s, is enough to tell neighbouring frames apart.
    EXPECT_NEAR(f.player->playback_position(), 0.25, 0.5 / 60);
    // Playing again while the sound runs jumps to the given second. The later count of one shows
    // that the sound cut off here sent no signal.
    f.player->play(0.9);
    EXPECT_NEAR(f.player->playback_position(), 0.9, 1e-9);
    f.graph.step_physics(7);  // 0.117 s: past the end
    EXPECT_EQ(f.finished, 1);
}

TEST(AudioPlayer, ALoopingStreamNeverFinishesAndItsPositionFoldsBack) {
    // A 0.5 s sound whose second half repeats for ever (as a "smpl" chunk would say).
    Fixture f(sound_of(0.5, LoopPoints{true, RATE / 4, 0, 0}));
    f.player->play();
    f.graph.step_physics(60 * 10 + 3);
    EXPECT_TRUE(f.player->is_playing());
    EXPECT_EQ(f.finished, 0);
    // 10.05 s in: 0.5 s to the loop's end, then 38 passes of 0.25 s and 0.05 s of the next.
    EXPECT_NEAR(f.player->playback_position(), 0.30, 0.5 / 60);
    // 0.1 s more stays within the same pass, so the position simply moves on from 0.30 to 0.40.
    f.graph.step_physics(6);
    EXPECT_NEAR(f.player->playback_position(), 0.40, 0.5 / 60);
}

TEST(AudioPlayer, ALoopWithAPlayCountEndsAfterItsRepeats) {
    // The second half plays three times: 0.5 + 2 * 0.25 = 1 s in all.
    Fixture f(sound_of(0.5, LoopPoints{true, RATE / 4, 0, 3}));
    f.player->play();
    // 59 frames are 0.983 s and 61 are 1.017 s, on either side of the 1 s total.
    f.graph.step_physics(59);
    EXPECT_EQ(f.finished, 0);
    f.graph.step_physics(2);
    EXPECT_EQ(f.finished, 1);
}

TEST(AudioPlayer, StopAndLeavingTheTreeEndWithoutFinished) {
    Fixture f(sound_of(0.5));
    f.player->play();
    f.graph.step_physics(5);
    f.player->stop();
    EXPECT_FALSE(f.player->is_playing());
    f.player->play();
    // Holding the returned pointer keeps the node alive, so f.player can still be asked after it
    // has left the tree.
    std::unique_ptr<Node> detached = f.graph.root()->remove_child(f.player);
    EXPECT_FALSE(f.player->is_playing());
    // Twice the sound's length, so a voice that had been left running would have ended and
    // signalled by now.
    f.graph.step_physics(60);
    EXPECT_EQ(f.finished, 0);
    EXPECT_EQ(AudioServer::of(f.graph).active_voice_count(), 0);
}

TEST(AudioPlayer, FreeingAPlayingPlayerReleasesItsVoice) {
    Fixture f(sound_of(0.5));
    f.player->play();
    f.player->queue_free();
    // The step lets the queued deletion happen. f.player must not be used from here on, so the
    // checks go to the server.
    f.graph.step_physics(1);
    EXPECT_EQ(AudioServer::of(f.graph).active_voice_count(), 0);
    f.graph.step_physics(60);  // nothing left to tell
}

TEST(AudioPlayer, AnotherStreamStopsTheSoundAndPlayCutsTheSoundBefore) {
    Fixture f(sound_of(0.5));
    f.player->play();
    f.player->set_stream(sound_of(0.2));
    EXPECT_FALSE(f.player->is_playing());
    f.player->play();
    f.graph.step_physics(6);
    // The first play is 6 frames into a 12-frame sound. After 11 more it would have ended, so a
    // count of zero proves the restart; after 13 the new sound is over.
    f.player->play();  // starts over: 0.2 s from here
    f.graph.step_physics(11);
    EXPECT_EQ(f.finished, 0);
    f.graph.step_physics(2);
    EXPECT_EQ(f.finished, 1);
    EXPECT_EQ(AudioServer::of(f.graph).active_voice_count(), 0);
}

TEST(AudioPlayer, AFinishedListenerMayPlayAgain) {
    Fixture f(sound_of(0.1));
    int restarts = 0;
    f.player->finished.connect([&] {
        // The player must accept play() from inside its own signal. The handler restarts it after
        // the first and second end but not the third, giving three sounds of 6 frames each, well
        // within the 60 stepped.
        if (++restarts < 3) f.player->play();
    });
    f.player->play();
    f.graph.step_physics(60);
    EXPECT_EQ(restarts, 3);
    EXPECT_EQ(f.finished, 3);
    EXPECT_FALSE(f.player->is_playing());
}

TEST(AudioPlayer, AutoplayStartsOnEnteringTheTree) {
    SceneGraph graph;
    auto player = std::make_unique<AudioPlayer>();
    player->set_stream(sound_of(0.5));
    player->set_autoplay(true);
    EXPECT_FALSE(player->is_playing());
    // Entering the tree is enough: the sound is playing before any frame has been stepped.
    AudioPlayer* added = graph.root()->add_child(std::move(player));
    EXPECT_TRUE(added->is_playing());
}

TEST(AudioPlayer, HoldsItsSoundWhileTheGraphPausesIt) {
    Fixture f(sound_of(1.0));
    AudioPlayer* menu = f.graph.root()->add_new_child<AudioPlayer>();
    // This player ignores the pause and serves as the control: it advances 15 + 30 frames to 0.75
    // s while the other stays at 0.25 s.
    menu->set_process_mode(ProcessMode::ALWAYS);
    menu->set_stream(sound_of(1.0));
    f.player->play();
    menu->play();
    f.graph.step_physics(15);
    f.graph.set_paused(true);
    f.graph.step_physics(30);
    EXPECT_TRUE(f.player->is_playing());
    EXPECT_NEAR(f.player->playback_position(), 0.25, 0.5 / 60);
    EXPECT_NEAR(menu->playback_position(), 0.75, 0.5 / 60);
    f.graph.set_paused(false);
    f.graph.step_physics(15);
    EXPECT_NEAR(f.player->playback_position(), 0.5, 0.5 / 60);
    // Started while paused, a pausable player waits for the game to go on.
    f.graph.set_paused(true);
    // play() starts over from the beginning, so a held player reads exactly 0.0 and not the 0.5 s
    // reached before.
    f.player->play();
    f.graph.step_physics(30);
    EXPECT_EQ(f.player->playback_position(), 0.0);
}

TEST(AudioPlayer, TheOldestVoiceIsStolenWhenAllAreBusy) {
    SceneGraph graph;
    std::vector<AudioPlayer*> players;
    int finished = 0;
    // The <= makes one player more than there are voices.
    for (int i = 0; i <= AudioServer::MAX_VOICES; ++i) {
        AudioPlayer* p = graph.root()->add_new_child<AudioPlayer>();
        p->set_stream(sound_of(2.0));
        p->finished.connect([&finished] { ++finished; });
        players.push_back(p);
    }
    for (int i = 0; i < AudioServer::MAX_VOICES; ++i) {
        players[static_cast<size_t>(i)]->play();
        // A frame between starts gives the voices different ages, so the first player is clearly
        // the oldest.
        graph.step_physics(1);
    }
    players.back()->play();
    EXPECT_FALSE(players.front()->is_playing());
    for (size_t i = 1; i < players.size(); ++i) EXPECT_TRUE(players[i]->is_playing()) << i;
    EXPECT_EQ(AudioServer::of(graph).active_voice_count(), AudioServer::MAX_VOICES);
    // 120 frames are the full 2 s of the sound started last, so all surviving voices have ended by
    // then.
    graph.step_physics(120);
    EXPECT_EQ(finished, AudioServer::MAX_VOICES);  // all but the stolen one
}

TEST(AudioPlayer, PropertiesWorkByNameAndRefuseUnusableValues) {
    Fixture f(sound_of(0.5));
    f.player->set("volume_db", -6.0);
    // A pitch of zero is raised to the minimum, whereas the NaN values below are refused and leave
    // the old value in place.
    f.player->set("pitch_scale", 0.0);
    f.player->set("bus", "SFX");
    EXPECT_EQ(f.player->volume_db(), -6.0);
    EXPECT_EQ(f.player->pitch_scale(), AudioPlayer::MIN_PITCH_SCALE);
    EXPECT_EQ(f.player->bus(), "SFX");
    // Capturing starts after the valid settings, so the two lines counted below come from the two
    // NaN calls.
    LogCapture log;
    f.player->set_volume_db(std::nan(""));
    f.player->set_pitch_scale(std::nan(""));
    EXPECT_EQ(f.player->volume_db(), -6.0);
    EXPECT_EQ(f.player->pitch_scale(), AudioPlayer::MIN_PITCH_SCALE);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(AudioPlayer, AnUnknownBusPlaysOnMasterWithAWarning) {
    Fixture f(sound_of(0.5));
    f.player->set_bus("Ambience");
    // The capture opens after set_bus(), so the warning must come from play().
    LogCapture log;
    f.player->play();
    EXPECT_TRUE(f.player->is_playing());
    EXPECT_TRUE(log.contains("no bus \"Ambience\"; it plays on Master"));
}

TEST(AudioPlayer, PlayOutsideATreeIsRefusedAndNoStreamPlaysNothing) {
    AudioPlayer loose;
    loose.set_stream(sound_of(0.5));
    {
        LogCapture log;
        loose.play();
        EXPECT_TRUE(log.contains("cannot play outside a tree"));
    }
    EXPECT_FALSE(loose.is_playing());
    // A player in the tree but without a stream: play() starts nothing, and no finished signal
    // follows.
    Fixture f(nullptr);
    f.player->play();
    EXPECT_FALSE(f.player->is_playing());
    f.graph.step_physics(2);
    EXPECT_EQ(f.finished, 0);
}

}  // namespace
}  // namespace tarvik
