// The interface sounds as the player hears them on the main menu: a focus move by the player
// plays "ui_move", a focus moved by code does not (nor does a move within 80 ms of it), a
// press plays "ui_confirm", a closing page "ui_back", and dragging the effects slider previews
// the shot at most once per 0.15 s.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "../support/temp_user_dir.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/audio_stream_wav.h"
#include "game/menus/main_menu.h"
#include "game/services/audio_manager.h"
#include "game/services/save_manager.h"
#include "game/ui/menu_paths.h"
#include "game/ui/menu_ui.h"
#include "menu_rig.h"

namespace tarvik {
namespace {

using testing::MenuRig;
using testing::TempUserDir;

struct SoundRig : MenuRig {
    SoundRig() : MenuRig(MenuPaths::MAIN_MENU) {
        MenuUi::set_clock([this] { return now_msec; });
        audio = Services::of(graph).audio_manager();
        audio->set_silent(false);  // run the players; nothing is heard in tests
        for (const char* key : {"ui_move", "ui_confirm", "ui_back", "pistol_fire"}) {
            auto stream = std::make_shared<AudioStreamWav>();
            PcmSound pcm;
            pcm.sample_rate = 22050;
            pcm.channels = 1;
            pcm.samples.assign(22050 * 30, 0);  // long enough to still play at the end
            stream->set_sound(std::move(pcm));
            audio->register_stream("sfx", key, stream);
            streams[key] = stream;
        }
        frames(1);  // the home screen comes up, Play focused by code
    }
    ~SoundRig() { MenuUi::set_clock(nullptr); }

    /// How many effect players have played `key` so far (each play takes the next player).
    int played(const std::string& key) const {
        int count = 0;
        for (const AudioPlayer* player : audio->sfx_players()) {
            if (player->stream() == streams.at(key)) ++count;
        }
        return count;
    }
    void later(int64_t msec, Key k) {
        now_msec += msec;
        key(k);
    }

    int64_t now_msec = 10'000;
    AudioManager* audio = nullptr;
    std::map<std::string, std::shared_ptr<AudioStream>> streams;
};

TEST(MenuSounds, MovesByThePlayerAreHeardAndMovesByCodeAreNot) {
    TempUserDir user;
    SoundRig rig;
    EXPECT_EQ(rig.played("ui_move"), 0);  // Play took the focus quietly
    rig.later(100, Key::DOWN);
    EXPECT_EQ(rig.played("ui_move"), 1);
    rig.later(100, Key::DOWN);
    EXPECT_EQ(rig.played("ui_move"), 2);
    rig.later(100, Key::DOWN);
    EXPECT_EQ(rig.played("ui_move"), 3);

    rig.later(100, Key::ENTER);  // opens the options: confirm, then a quiet focus
    EXPECT_EQ(rig.played("ui_confirm"), 1);
    EXPECT_EQ(rig.played("ui_move"), 3);
    rig.later(50, Key::DOWN);  // within the quiet window
    EXPECT_EQ(rig.played("ui_move"), 3);
    rig.later(80, Key::DOWN);
    EXPECT_EQ(rig.played("ui_move"), 4);

    rig.later(100, Key::ESCAPE);  // the page closes; home takes the focus back quietly
    EXPECT_EQ(rig.played("ui_back"), 1);
    EXPECT_EQ(rig.played("ui_move"), 4);
}

// A quiet window is a span of one clock: read on another (a test's own, or the real one
// before it), it would silence the player's moves for however far apart the two clocks are.
TEST(MenuSounds, AQuietWindowOpenedOnAnotherClockSilencesNothing) {
    TempUserDir user;
    SoundRig rig;
    MenuUi::set_clock([] { return int64_t{1'000'000}; });
    MenuUi::focus_quietly(rig.focused());
    MenuUi::set_clock([&rig] { return rig.now_msec; });
    rig.later(100, Key::DOWN);
    EXPECT_EQ(rig.played("ui_move"), 1);
}

TEST(MenuSounds, TheEffectsSliderPreviewsAtMostOncePerInterval) {
    TempUserDir user;
    SoundRig rig;
    rig.later(100, Key::DOWN);
    rig.later(100, Key::DOWN);
    rig.later(100, Key::DOWN);
    rig.later(100, Key::ENTER);
    rig.later(100, Key::DOWN);   // Sound tab
    rig.later(100, Key::RIGHT);  // music slider: no preview
    rig.later(100, Key::LEFT);
    EXPECT_EQ(rig.played("pistol_fire"), 0);
    rig.later(100, Key::DOWN);                              // effects slider, at 1.0
    for (int i = 0; i < 20; ++i) rig.later(50, Key::LEFT);  // a second of moves, 0.05 s apart
    EXPECT_DOUBLE_EQ(Services::of(rig.graph).save_manager()->get_option("sfx_volume").to_float(),
                     0.0);
    // The first move previews, then one in every three (0.15 s).
    EXPECT_EQ(rig.played("pistol_fire"), 7);
}

}  // namespace
}  // namespace tarvik
