// The in-level overlays driven the way a player does: keys, gamepad buttons and taps through the
// GUI router, with the game's notices emitted on its own Events bus.
#include "game/menus/level_overlays.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "../support/stand_in_client.h"
#include "../support/temp_user_dir.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/resource/translation_server.h"
#include "engine/ui/picture_rect.h"
#include "game/data/level_data.h"
#include "game/menus/game_over_screen.h"
#include "game/menus/level_catalog.h"
#include "game/menus/level_complete_screen.h"
#include "game/menus/main_menu.h"
#include "game/menus/pause_menu.h"
#include "game/net/net.h"
#include "game/net/net_control.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/save_manager.h"
#include "game/ui/menu_ui.h"
#include "game/ui/touch/touch_controls.h"
#include "menu_rig.h"

namespace tarvik {
namespace {

using testing::MenuRig;
using testing::StandInClient;
using testing::TempUserDir;

constexpr const char* OVERLAYS = "scenes/menus/level_overlays";

class LevelOverlaysTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig.emplace(OVERLAYS);
        enter_level();
    }
    /// What a level does when it starts: the run's level is current and the pause key counts.
    void enter_level() {
        level = std::make_shared<LevelData>();
        level->id = "level1";
        level->next_level_id = "level2";
        state()->start_level(level);
    }
    LevelOverlays* overlays() { return rig->scene<LevelOverlays>(); }
    GameState* state() { return Services::of(rig->graph).game_state(); }
    Events* events() { return Services::of(rig->graph).events(); }
    bool paused() { return rig->graph.is_paused(); }

    TempUserDir user;
    std::optional<MenuRig> rig;
    std::shared_ptr<LevelData> level;
};

TEST_F(LevelOverlaysTest, PauseKeyOpensThePauseMenuAndEachWayOutResumes) {
    struct Way {
        const char* name;
        void (*leave)(MenuRig&);
    };
    const Way ways[] = {
        {"resume button", [](MenuRig& r) { r.key(Key::ENTER); }},
        {"pause key again", [](MenuRig& r) { r.key(Key::P); }},
        {"back press", [](MenuRig& r) { r.key(Key::BACKSPACE); }},
        {"gamepad start", [](MenuRig& r) { r.pad(GamepadButton::START); }},
        {"gamepad accept", [](MenuRig& r) { r.pad(GamepadButton::SOUTH); }},
    };
    PauseMenu* menu = overlays()->pause_menu();
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        rig->pad(GamepadButton::START);
        ASSERT_TRUE(paused());
        ASSERT_TRUE(menu->is_visible());
        EXPECT_EQ(rig->focused(), menu->button("UI_RESUME"));
        way.leave(*rig);
        EXPECT_FALSE(paused());
        EXPECT_FALSE(menu->is_visible());
        EXPECT_EQ(overlays()->active(), nullptr);
    }
}

TEST_F(LevelOverlaysTest, PauseThenQuitLoadsTheMainMenu) {
    rig->key(Key::ESCAPE);
    ASSERT_TRUE(overlays()->pause_menu()->is_visible());
    for (int i = 0; i < 3; ++i) rig->key(Key::DOWN);
    EXPECT_EQ(rig->focused(), overlays()->pause_menu()->button("UI_QUIT_TO_MENU"));
    rig->key(Key::ENTER);
    ASSERT_TRUE(rig->finish_change());
    EXPECT_NE(rig->scene<MainMenu>(), nullptr);
    EXPECT_FALSE(paused());
}

TEST_F(LevelOverlaysTest, ASceneChangeClosesThePauseMenuWithItsOptionsPage) {
    rig->key(Key::P);
    PauseMenu* menu = overlays()->pause_menu();
    rig->key(Key::DOWN);
    rig->key(Key::DOWN);
    rig->key(Key::ENTER);
    ASSERT_TRUE(menu->options_page()->is_visible());
    rig->loader()->change_scene(OVERLAYS);
    rig->frames(1);
    EXPECT_FALSE(menu->options_page()->is_visible());
    EXPECT_FALSE(menu->is_visible());
}

TEST_F(LevelOverlaysTest, RestartWhileASceneChangeRunsKeepsTheRun) {
    state()->add_score(500, {}, 0);
    rig->key(Key::P);
    rig->key(Key::DOWN);
    EXPECT_EQ(rig->focused(), overlays()->pause_menu()->button("UI_RESTART"));
    rig->loader()->change_scene(OVERLAYS);
    ASSERT_TRUE(rig->loader()->is_busy());
    // The menu closed with the scene change; a press on its restart meanwhile changes nothing.
    overlays()->pause_menu()->button("UI_RESTART")->pressed.emit();
    EXPECT_EQ(state()->team_score(), 500);
}

TEST_F(LevelOverlaysTest, GameOverIgnoresThePauseKeyAndContinues) {
    rig->key(Key::P);
    events()->game_over.emit();
    GameOverScreen* screen = overlays()->game_over_screen();
    EXPECT_FALSE(overlays()->pause_menu()->is_visible());
    ASSERT_TRUE(screen->is_visible());
    EXPECT_EQ(rig->focused(), screen->continue_button());
    EXPECT_FALSE(paused()) << "the game over stands over a running game";
    rig->key(Key::P);
    EXPECT_FALSE(paused());
    EXPECT_TRUE(screen->is_visible());

    state()->lose_life(0);
    int continued = 0;
    screen->continued.connect([&] { ++continued; });
    rig->pad(GamepadButton::SOUTH);
    EXPECT_FALSE(screen->is_visible());
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(state()->run_state(0)->lives, state()->start_lives);
    EXPECT_EQ(overlays()->active(), nullptr);
}

TEST_F(LevelOverlaysTest, GameOverCountsDownToTheMainMenu) {
    TranslationServer::instance().set_locale("en");
    events()->game_over.emit();
    GameOverScreen* screen = overlays()->game_over_screen();
    EXPECT_EQ(screen->countdown_label()->displayed_text(), "Continue? 10");
    rig->frames(60);
    EXPECT_EQ(screen->countdown_label()->displayed_text(), "Continue? 9");
    // A single slot's continue leaves the screen; the team's closes it.
    events()->continue_used.emit(0);
    EXPECT_TRUE(screen->is_visible());
    rig->frames(9 * 60);
    EXPECT_FALSE(screen->is_visible());
    ASSERT_TRUE(rig->finish_change());
    EXPECT_NE(rig->scene<MainMenu>(), nullptr);
}

// Leaving the window pauses the game, and under the game-over screen no pause menu opens and the
// pause key does nothing: the countdown holds while the player is away and goes on once back.
TEST_F(LevelOverlaysTest, GameOverCountdownGoesOnWhenThePlayerComesBack) {
    struct Case {
        const char* name;
        int away;
        int back;
    };
    const Case cases[] = {
        {"window focus", NOTIFICATION_APPLICATION_FOCUS_OUT, NOTIFICATION_APPLICATION_FOCUS_IN},
        {"background", NOTIFICATION_APPLICATION_PAUSED, NOTIFICATION_APPLICATION_RESUMED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.emplace(OVERLAYS);
        enter_level();
        events()->game_over.emit();
        GameOverScreen* screen = overlays()->game_over_screen();
        rig->frames(60);
        ASSERT_EQ(screen->seconds_left(), 9);
        rig->graph.notify_application(c.away);
        rig->frames(120);
        EXPECT_TRUE(paused());
        EXPECT_EQ(screen->seconds_left(), 9) << "held while the player is away";
        rig->key(Key::P);
        rig->graph.notify_application(c.back);
        rig->frames(60);
        EXPECT_FALSE(paused());
        EXPECT_EQ(screen->seconds_left(), 8);
        rig->frames(8 * 60);
        EXPECT_FALSE(screen->is_visible());
        ASSERT_TRUE(rig->finish_change());
        EXPECT_NE(rig->scene<MainMenu>(), nullptr);
    }
}

// Online a pause is only the player's flag, which a game over leaves set when it replaces the
// pause menu: the countdown must not wait on a flag that no menu can clear.
TEST_F(LevelOverlaysTest, GameOverCountdownRunsOnlineAfterThePauseMenuGaveWay) {
    Net* net = Net::of(rig->graph);
    net->set_mode(Net::Mode::CLIENT);
    net->set_local_slot(0);
    net->adopt_client(std::make_unique<StandInClient>());
    enter_level();
    rig->key(Key::P);
    ASSERT_TRUE(overlays()->pause_menu()->is_visible());
    events()->game_over.emit();
    GameOverScreen* screen = overlays()->game_over_screen();
    ASSERT_TRUE(screen->is_visible());
    rig->frames(61);
    EXPECT_EQ(screen->seconds_left(), 9);
    EXPECT_FALSE(state()->paused());
}

// The hint beside Continue says what a continue does, and the game does just that: the score
// back to 0, every soldier's lives and grenades as at the start.
TEST_F(LevelOverlaysTest, GameOverHintSaysWhatAContinueDoes) {
    struct Case {
        const char* locale;
        const char* hint;
    };
    const Case cases[] = {
        {"en",
         "Your score goes back to 0; every soldier comes back at the last checkpoint with fresh "
         "lives and grenades."},
        {"fr",
         "Votre score repart de 0 ; chaque soldat revient au dernier point de contrôle avec de "
         "nouvelles vies et grenades."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        rig.emplace(OVERLAYS, c.locale);
        enter_level();
        state()->add_score(4200, {}, 0);
        state()->use_grenade(0);
        for (int i = 0; i < state()->start_lives; ++i) state()->lose_life(0);
        events()->game_over.emit();
        GameOverScreen* screen = overlays()->game_over_screen();
        ASSERT_TRUE(screen->is_visible());
        EXPECT_EQ(screen->hint_label()->displayed_text(), c.hint);
        rig->key(Key::ENTER);
        ASSERT_FALSE(screen->is_visible());
        EXPECT_EQ(state()->team_score(), 0);
        EXPECT_EQ(state()->run_state(0)->lives, state()->start_lives);
        EXPECT_EQ(state()->run_state(0)->grenades, state()->start_grenades);
    }
}

Dictionary stats(int score, const char* rank) {
    Dictionary d;
    d.set("score", score);
    d.set("hostages", 3);
    d.set("hostages_total", 0);
    d.set("accuracy", 0.456);
    d.set("time", 125.5);
    d.set("enemies_killed", 42);
    d.set("rank", rank);
    d.set("per_player", Array{});
    return d;
}

// What a player running through the level still holds when an overlay opens (a direction key
// repeating, a stick pushed over) moves nothing on it; only a press that begins once the screen
// shows does. Each overlay is tried with the direction its buttons line up in.
TEST_F(LevelOverlaysTest, InputHeldFromBeforeAnOverlayOpenedDoesNotMoveItsFocus) {
    struct Screen {
        const char* name;
        Key key;
        GamepadAxis axis;
        std::function<void()> open;
    };
    const Screen screens[] = {
        {"game over", Key::RIGHT, GamepadAxis::LEFT_X, [this] { events()->game_over.emit(); }},
        {"pause", Key::DOWN, GamepadAxis::LEFT_Y, [this] { state()->set_paused(true); }},
        {"results", Key::DOWN, GamepadAxis::LEFT_Y,
         [this] {
             Services::of(rig->graph).save_manager()->unlock_level(1);
             events()->level_completed.emit(stats(2000, "S"));
             rig->frames(80);
         }},
    };
    const auto axis = [](GamepadAxis which, float value) {
        GamepadAxisEvent e;
        e.axis = which;
        e.value = value;
        return InputEvent(e);
    };
    for (const Screen& screen : screens) {
        for (const bool stick : {false, true}) {
            SCOPED_TRACE(std::string(screen.name) + (stick ? ", stick" : ", keyboard"));
            rig.emplace(OVERLAYS);
            enter_level();
            const auto hold = [&] {
                rig->send(stick ? axis(screen.axis, 0.9f) : ui_test::key(screen.key, true));
            };
            const auto keep_holding = [&](int times) {
                for (int i = 0; i < times; ++i) {
                    rig->send(stick ? axis(screen.axis, 0.92f + 0.02f * static_cast<float>(i % 2))
                                    : ui_test::key(screen.key, true, true));
                }
            };
            const auto let_go = [&] {
                rig->send(stick ? axis(screen.axis, 0.0f) : ui_test::key(screen.key, false));
            };
            hold();
            keep_holding(2);
            screen.open();
            ASSERT_NE(overlays()->active(), nullptr);
            const auto focused = [&] {
                auto* button = dynamic_cast<Button*>(rig->focused());
                return button ? button->text() : std::string("(no button)");
            };
            const std::string first = focused();
            keep_holding(4);
            EXPECT_EQ(focused(), first) << "held since before the screen";
            let_go();
            hold();
            EXPECT_NE(focused(), first) << "pressed anew";
        }
    }
}

// The player holds right and presses jump as the game ends: the jump may continue the run,
// never throw it away.
TEST_F(LevelOverlaysTest, RunningRightAndJumpingIntoTheGameOverKeepsTheRun) {
    rig->send(ui_test::key(Key::RIGHT, true));
    events()->game_over.emit();
    GameOverScreen* screen = overlays()->game_over_screen();
    for (int i = 0; i < 5; ++i) rig->send(ui_test::key(Key::RIGHT, true, true));
    rig->key(Key::SPACE);
    EXPECT_FALSE(screen->is_visible());
    EXPECT_FALSE(rig->loader()->is_busy()) << "no way back to the main menu";
    EXPECT_EQ(state()->run_state(0)->lives, state()->start_lives);
}

TEST_F(LevelOverlaysTest, ResultsRevealThenRetryStartsTheLevelAfresh) {
    TranslationServer::instance().set_locale("en");
    LevelCompleteScreen* results = overlays()->level_complete_screen();
    results->set_previous_best(1000);
    events()->level_completed.emit(stats(1000, "B"));
    rig->frames(60);
    EXPECT_FALSE(results->is_visible());
    // A game over that comes after the level ended must not cover the results.
    events()->game_over.emit();
    EXPECT_FALSE(overlays()->game_over_screen()->is_visible());
    rig->frames(20);
    ASSERT_TRUE(results->is_visible());
    EXPECT_TRUE(paused());
    EXPECT_EQ(results->value("UI_HOSTAGES")->displayed_text(), "3");
    EXPECT_EQ(results->value("UI_ACCURACY")->displayed_text(), "46%");
    EXPECT_EQ(results->value("UI_TIME")->displayed_text(), "2:05");
    EXPECT_FALSE(results->is_new_record());  // equal to the best is no record
    EXPECT_FALSE(results->players()->is_visible());
    rig->frames(90);
    EXPECT_EQ(results->value("UI_SCORE")->displayed_text(), "1000");
    // Level 2 is still locked, so Retry is the way on and has the focus.
    EXPECT_FALSE(results->next_button()->is_visible());
    EXPECT_EQ(rig->focused(), results->retry_button());
    rig->key(Key::P);
    EXPECT_TRUE(results->is_visible());

    state()->add_score(700, {}, 0);
    rig->tap(results->retry_button());
    EXPECT_TRUE(rig->loader()->is_busy());
    EXPECT_EQ(state()->team_score(), 0);
    ASSERT_TRUE(rig->finish_change());
    EXPECT_NE(rig->scene<LevelOverlays>(), nullptr);
    EXPECT_FALSE(paused());
}

TEST_F(LevelOverlaysTest, ResultsOfferTheNextMissionOnceItIsUnlocked) {
    Services::of(rig->graph).save_manager()->unlock_level(1);
    LevelCompleteScreen* results = overlays()->level_complete_screen();
    events()->level_completed.emit(stats(2000, "S"));
    rig->frames(80);
    ASSERT_TRUE(results->is_visible());
    EXPECT_TRUE(results->is_new_record());
    EXPECT_TRUE(results->next_button()->is_visible());
    EXPECT_EQ(rig->focused(), results->next_button());
    EXPECT_FALSE(results->record_label()->is_visible());
    rig->frames(80);  // the score has counted up and the rank is revealed
    EXPECT_TRUE(results->record_label()->is_visible());
    EXPECT_EQ(results->stars()->modulate().a, 1.0f);
}

TEST_F(LevelOverlaysTest, ResultsShowTheRankWithItsStars) {
    struct Case {
        const char* rank;
        const char* shown;
        int full_stars;
    };
    const Case cases[] = {
        {"S", "S", 3}, {"A", "A", 3}, {"B", "B", 2},
        {"D", "D", 1}, {"", "-", 0},  // no rank at all earns no star, and names no letter
        {"Z", "Z", 0},
    };
    const auto full_star = MenuUi::icon(MenuUi::ICON_STAR_FULL);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("rank \"") + c.rank + "\"");
        rig.emplace(OVERLAYS);
        enter_level();
        LevelCompleteScreen* results = overlays()->level_complete_screen();
        events()->level_completed.emit(stats(500, c.rank));
        rig->frames(160);
        ASSERT_TRUE(results->is_visible());
        EXPECT_EQ(results->value("UI_RANK")->displayed_text(), c.shown);
        int full = 0;
        for (const auto& child : results->stars()->children()) {
            const auto* star = dynamic_cast<const PictureRect*>(child.get());
            if (star != nullptr && star->texture() == full_star) ++full;
        }
        EXPECT_EQ(full, c.full_stars);
        EXPECT_EQ(results->stars()->child_count(), 3u);
    }
}

TEST_F(LevelOverlaysTest, TheTouchLayerStepsAsideWhileAnOverlayStands) {
    Services::of(rig->graph).save_manager()->set_option("show_touch_on_desktop", true);
    auto scene = ResourceLoader::load_as<SceneAsset>("scenes/ui/touch_controls");
    ASSERT_NE(scene, nullptr);
    auto* touch = dynamic_cast<TouchControls*>(overlays()->add_child(scene->create()));
    ASSERT_NE(touch, nullptr);
    ASSERT_TRUE(touch->visible);
    rig->send(ui_test::touch(touch->button("Fire")->center_global(), true));
    ASSERT_TRUE(rig->input.is_action_pressed("fire"));

    rig->key(Key::P);
    EXPECT_FALSE(touch->visible);
    EXPECT_FALSE(rig->input.is_action_pressed("fire"));  // let go, not left held under the menu
    // A touch option changed from the options page keeps the layer away while the menu stands.
    Services::of(rig->graph).save_manager()->set_option("touch_scale", 1.2);
    rig->frames(1);
    EXPECT_FALSE(touch->visible);
    rig->key(Key::P);
    EXPECT_TRUE(touch->visible);
}

// Online the room server decides: a continue, the next mission and a retry are asked of it, and
// quitting leaves the room before the menu comes.
TEST_F(LevelOverlaysTest, OnlineTheHostsChoicesGoToTheRoomAndQuittingLeavesIt) {
    Net* net = Net::of(rig->graph);
    net->set_mode(Net::Mode::CLIENT);
    net->set_local_slot(0);
    net->configure_room(2, 0.0f);
    auto* client =
        dynamic_cast<StandInClient*>(net->adopt_client(std::make_unique<StandInClient>()));
    state()->new_game();
    enter_level();

    events()->game_over.emit();
    GameOverScreen* over = overlays()->game_over_screen();
    ASSERT_TRUE(over->is_visible());
    state()->lose_life(0);
    rig->pad(GamepadButton::SOUTH);
    ASSERT_EQ(client->sent.size(), 1u);
    EXPECT_EQ(client->sent[0], NetControl::continue_run(-1));
    EXPECT_EQ(state()->run_state(0)->lives, state()->start_lives - 1);

    Services::of(rig->graph).save_manager()->unlock_level(1);
    LevelCompleteScreen* results = overlays()->level_complete_screen();
    events()->level_completed.emit(stats(2000, "S"));
    rig->frames(80);
    ASSERT_TRUE(results->is_visible());
    client->sent.clear();
    rig->tap(results->next_button());
    rig->tap(results->retry_button());
    const std::vector<Array> asked = {NetControl::host_start("level2", false),
                                      NetControl::host_start("level1", true)};
    EXPECT_EQ(client->sent, asked);
    EXPECT_FALSE(rig->loader()->is_busy());

    rig->tap(results->quit_button());
    EXPECT_EQ(net->client(), nullptr);
    EXPECT_FALSE(net->is_online());
    ASSERT_TRUE(rig->finish_change());
    EXPECT_NE(rig->scene<MainMenu>(), nullptr);
}

}  // namespace
}  // namespace tarvik
