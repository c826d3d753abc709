// Every in-level overlay laid out over the HUD at the narrowest view (480 x 270), in every state
// it has: alone and online, as the host and as the guest, with one or two players, with a record
// or without, with the next mission offered or not, in English and in French. A control past the
// view's edge or two controls over each other fail the test, named with their rectangles.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/layout_audit.h"
#include "../support/stand_in_client.h"
#include "../support/temp_user_dir.h"
#include "engine/render/viewport.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "game/data/level_data.h"
#include "game/data/weapon_data.h"
#include "game/menus/game_over_screen.h"
#include "game/menus/level_complete_screen.h"
#include "game/menus/level_overlays.h"
#include "game/menus/options_menu.h"
#include "game/menus/pause_menu.h"
#include "game/net/net.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/save_manager.h"
#include "menu_rig.h"

namespace tarvik {
namespace {

using testing::LayoutAudit;
using testing::MenuRig;
using testing::StandInClient;
using testing::TempUserDir;

constexpr Vector2 NARROWEST{480.0f, 270.0f};
const char* const LOCALES[] = {"en", "fr"};

/// Who plays: alone, or online in `slot` of a room of `players`.
struct Seat {
    const char* name;
    bool online;
    int slot;
    int players;
};
const Seat SEATS[] = {
    {"solo", false, 0, 1},
    {"online host alone", true, 0, 1},
    {"online host with a partner", true, 0, 2},
    {"online guest", true, 1, 2},
};

/// The level overlays of a running level, with the level's HUD under them, as `seat` sees them.
class OverlayStage {
public:
    OverlayStage(const char* locale, const Seat& seat)
        : rig("scenes/menus/level_overlays", locale) {
        rig.graph.extension<Viewport>().set_view_size(NARROWEST);
        if (seat.online) {
            Net* net = Net::of(rig.graph);
            net->set_mode(Net::Mode::CLIENT);
            net->configure_room(seat.players, 0.0f);
            net->set_local_slot(seat.slot);
            net->adopt_client(std::make_unique<StandInClient>());
        }
        state()->new_game();
        auto level = std::make_shared<LevelData>();
        level->id = "level1";
        level->next_level_id = "level2";
        state()->start_level(level);
        auto hud_scene = ResourceLoader::load_as<SceneAsset>("scenes/ui/hud/hud");
        EXPECT_NE(hud_scene, nullptr);
        if (hud_scene) rig.graph.root()->add_child(hud_scene->create());
        // What a run shows in the corner: a named weapon, lives, grenades and a score.
        auto pistol = ResourceLoader::load_as<WeaponData>("resources/weapons/pistol");
        events()->weapon_changed.emit(seat.slot, pistol.get(), -1);
        state()->add_score(48250, {}, seat.slot);
        rig.frames(30);  // past the weapon box's punch
    }

    GameState* state() { return Services::of(rig.graph).game_state(); }
    Events* events() { return Services::of(rig.graph).events(); }
    LevelOverlays* overlays() { return rig.scene<LevelOverlays>(); }
    void expect_sound(const std::string& what) {
        SCOPED_TRACE(what);
        for (const std::string& fault : LayoutAudit::faults(rig.graph.root(), NARROWEST)) {
            ADD_FAILURE() << fault;
        }
    }

    TempUserDir user;
    MenuRig rig;
};

Dictionary results(int players, int score) {
    Dictionary stats;
    stats.set("score", score);
    stats.set("hostages", 12);
    stats.set("hostages_total", 14);
    stats.set("accuracy", 0.873);
    stats.set("time", 754.0);
    stats.set("enemies_killed", 188);
    stats.set("rank", "S");
    Array per_player;
    for (int slot = 0; slot < players; ++slot) {
        Dictionary entry;
        entry.set("slot", slot);
        entry.set("score", score / players);
        entry.set("accuracy", 0.9 - 0.1 * slot);
        per_player.push_back(entry);
    }
    stats.set("per_player", per_player);
    return stats;
}

TEST(OverlayLayout, PauseMenuAndItsOptionsPagesFitTheView) {
    for (const char* locale : LOCALES) {
        for (const Seat& seat : SEATS) {
            SCOPED_TRACE(std::string(locale) + ", " + seat.name);
            OverlayStage stage(locale, seat);
            stage.state()->set_paused(true);
            stage.rig.frames(1);
            PauseMenu* menu = stage.overlays()->pause_menu();
            ASSERT_TRUE(menu->is_visible());
            stage.expect_sound("pause menu");
            menu->button("UI_OPTIONS")->pressed.emit();
            stage.rig.frames(1);
            auto* options = dynamic_cast<OptionsMenu*>(menu->options_page());
            ASSERT_NE(options, nullptr);
            ASSERT_TRUE(options->is_visible());
            for (int tab = 0; tab < options->tab_count(); ++tab) {
                options->show_tab(tab);
                stage.rig.frames(1);
                stage.expect_sound("pause options, tab " + std::to_string(tab));
            }
        }
    }
}

TEST(OverlayLayout, GameOverFitsTheViewOverTheHud) {
    for (const char* locale : LOCALES) {
        for (const Seat& seat : SEATS) {
            SCOPED_TRACE(std::string(locale) + ", " + seat.name);
            OverlayStage stage(locale, seat);
            stage.events()->game_over.emit();
            stage.rig.frames(1);
            ASSERT_TRUE(stage.overlays()->game_over_screen()->is_visible());
            stage.expect_sound("game over");
        }
    }
}

TEST(OverlayLayout, ResultsFitTheViewInEveryState) {
    for (const char* locale : LOCALES) {
        for (const Seat& seat : SEATS) {
            for (const bool record : {false, true}) {
                for (const bool next : {false, true}) {
                    SCOPED_TRACE(std::string(locale) + ", " + seat.name +
                                 (record ? ", a record" : ", no record") +
                                 (next ? ", next mission" : ", no next mission"));
                    OverlayStage stage(locale, seat);
                    if (next) Services::of(stage.rig.graph).save_manager()->unlock_level(1);
                    LevelCompleteScreen* screen = stage.overlays()->level_complete_screen();
                    screen->set_previous_best(record ? 1000 : 900000);
                    stage.events()->level_completed.emit(results(seat.players, 48250));
                    stage.rig.frames(240);  // the reveal, the score's count and the rank
                    ASSERT_TRUE(screen->is_visible());
                    EXPECT_EQ(screen->record_label()->is_visible(), record);
                    EXPECT_EQ(screen->next_button()->is_visible(), next && seat.slot == 0);
                    EXPECT_EQ(screen->players()->is_visible(), seat.players > 1);
                    stage.expect_sound("results");
                }
            }
        }
    }
}

}  // namespace
}  // namespace tarvik
