// Every menu screen laid out at the narrowest view (480 x 270) in English and in French: the
// title, the main menu, the mission map with each mission chosen (a fresh save and a finished
// campaign), each tab of the options, the credits, and the co-op page in each phase as the host
// and as the guest. A control past the view's edge or two controls over each other fail the
// test, named with their rectangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../support/layout_audit.h"
#include "../support/stand_in_client.h"
#include "../support/temp_user_dir.h"
#include "engine/render/screen_layer.h"
#include "engine/render/viewport.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "game/menus/coop_lobby.h"
#include "game/menus/level_select.h"
#include "game/menus/main_menu.h"
#include "game/menus/options_menu.h"
#include "game/net/net.h"
#include "game/net/net_client.h"
#include "game/services/events.h"
#include "game/services/save_manager.h"
#include "game/ui/menu_paths.h"
#include "menu_rig.h"

namespace tarvik {
namespace {

using testing::LayoutAudit;
using testing::MenuRig;
using testing::StandInClient;
using testing::TempUserDir;

constexpr Vector2 NARROWEST{480.0f, 270.0f};
const char* const LOCALES[] = {"en", "fr"};

void expect_sound(MenuRig& rig, const std::string& what) {
    SCOPED_TRACE(what);
    for (const std::string& fault : LayoutAudit::faults(rig.graph.root(), NARROWEST)) {
        ADD_FAILURE() << fault;
    }
}

/// The main menu at the narrowest view, `page` opened when given.
MenuPage* open(MenuRig& rig, const char* page = nullptr) {
    rig.graph.extension<Viewport>().set_view_size(NARROWEST);
    rig.frames(2);
    auto* menu = rig.scene<MainMenu>();
    EXPECT_NE(menu, nullptr);
    if (menu == nullptr || page == nullptr) return nullptr;
    menu->open_page(page);
    rig.frames(2);  // the mission map lays its nodes out at the end of a frame
    MenuPage* opened = menu->page(page);
    EXPECT_TRUE(opened != nullptr && opened->is_visible()) << page;
    return opened;
}

// The audit itself, on a small screen of its own: what it must find and what it must let be.
TEST(MenuLayout, TheAuditFindsControlsPastTheEdgeAndOverEachOther) {
    SceneGraph graph;
    graph.extension<Viewport>().set_view_size(NARROWEST);
    auto* lower = graph.root()->add_new_child<ScreenLayer>();
    lower->layer = 40;
    lower->add_new_child<Label>("under the card")->set_position({100.0f, 100.0f});
    lower->add_new_child<Label>("beside the card")->set_position({250.0f, 100.0f});
    auto* upper = graph.root()->add_new_child<ScreenLayer>();
    upper->layer = 60;
    auto* card = upper->add_new_child<PanelContainer>();
    card->set_position({90.0f, 90.0f});
    card->set_custom_minimum_size({120.0f, 60.0f});
    card->add_new_child<Button>("on the card")->add_new_child<Label>("part of the button");
    upper->add_new_child<Label>("loose")->set_position({250.0f, 104.0f});
    upper->add_new_child<Label>("past the edge")->set_position({440.0f, 260.0f});

    const std::vector<std::string> found = LayoutAudit::faults(graph.root(), NARROWEST);
    const auto mentions = [&found](const std::string& a, const std::string& b) {
        return std::count_if(found.begin(), found.end(), [&](const std::string& line) {
            return line.find(a) != std::string::npos && line.find(b) != std::string::npos;
        });
    };
    // A loose label over the one beneath, and one that runs off the view.
    EXPECT_EQ(mentions("\"beside the card\"", "\"loose\""), 1);
    EXPECT_EQ(mentions("\"past the edge\"", "outside the view"), 1);
    // The card covers what lies beneath, and a button's parts are one control.
    EXPECT_EQ(mentions("\"on the card\"", "\"under the card\""), 0);
    EXPECT_EQ(mentions("\"part of the button\"", "\"on the card\""), 0);
    EXPECT_EQ(found.size(), 2u) << ::testing::PrintToString(found);
}

TEST(MenuLayout, TitleAndMainMenuFitTheView) {
    for (const char* locale : LOCALES) {
        SCOPED_TRACE(locale);
        TempUserDir user;
        {
            MenuRig rig(MenuPaths::TITLE, locale);
            rig.graph.extension<Viewport>().set_view_size(NARROWEST);
            rig.frames(20);  // the prompt shows in the first part of its blink
            expect_sound(rig, "title");
        }
        MenuRig rig(MenuPaths::MAIN_MENU, locale);
        open(rig);
        expect_sound(rig, "main menu");
    }
}

TEST(MenuLayout, MissionMapFitsTheViewWithEachMissionChosen) {
    for (const char* locale : LOCALES) {
        for (const bool finished : {false, true}) {
            SCOPED_TRACE(std::string(locale) + (finished ? ", campaign finished" : ", fresh"));
            TempUserDir user;
            MenuRig rig(MenuPaths::MAIN_MENU, locale);
            if (finished) {
                SaveManager* save = Services::of(rig.graph).save_manager();
                for (const char* id : {"level1", "level2", "level3"}) {
                    save->record_level_stats(Dictionary{{"level_id", id},
                                                        {"score", 9876543},
                                                        {"time", 3599.0},
                                                        {"rank", "S"},
                                                        {"completed", true}});
                }
                for (int index = 1; index < 4; ++index) save->unlock_level(index);
            }
            auto* page = dynamic_cast<LevelSelect*>(open(rig, "LevelSelect"));
            ASSERT_NE(page, nullptr);
            for (int index = 0; index < page->level_count(); ++index) {
                page->select(index);
                rig.frames(1);
                expect_sound(rig, "mission " + std::to_string(index + 1));
            }
        }
    }
}

TEST(MenuLayout, OptionsTabsAndCreditsFitTheView) {
    for (const char* locale : LOCALES) {
        SCOPED_TRACE(locale);
        TempUserDir user;
        MenuRig rig(MenuPaths::MAIN_MENU, locale);
        auto* options = dynamic_cast<OptionsMenu*>(open(rig, "Options"));
        ASSERT_NE(options, nullptr);
        for (int tab = 0; tab < options->tab_count(); ++tab) {
            options->show_tab(tab);
            rig.frames(1);
            expect_sound(rig, "options, tab " + std::to_string(tab));
        }
        options->close();
        rig.frames(1);
        rig.scene<MainMenu>()->open_page("Credits");
        rig.frames(2);
        expect_sound(rig, "credits");
    }
}

/// The co-op page over a stand-in room client whose phase and lobby each case sets.
struct LobbyCase {
    const char* name;
    int slot;  ///< -1: no room yet
    NetClient::Phase phase;
    bool partner;
    bool playing;
    const char* error;
};
const LobbyCase LOBBY_CASES[] = {
    {"home", -1, NetClient::Phase::CLOSED, false, false, ""},
    {"connecting", 0, NetClient::Phase::CONNECTING, false, false, ""},
    {"host waiting", 0, NetClient::Phase::ROOM, false, false, ""},
    {"host with a partner", 0, NetClient::Phase::ROOM, true, false, ""},
    {"guest", 1, NetClient::Phase::ROOM, true, false, ""},
    {"host loading", 0, NetClient::Phase::LOADING, true, true, ""},
    {"guest loading", 1, NetClient::Phase::LOADING, true, true, ""},
    {"refused", 0, NetClient::Phase::ERROR, false, false, "NET_ERROR_VERSION"},
    {"level refused", 0, NetClient::Phase::ERROR, false, false, "NET_ERROR_LEVEL"},
};

TEST(MenuLayout, CoopPageFitsTheViewInEachPhase) {
    for (const char* locale : LOCALES) {
        for (const LobbyCase& c : LOBBY_CASES) {
            SCOPED_TRACE(std::string(locale) + ", " + c.name);
            TempUserDir user;
            MenuRig rig(MenuPaths::MAIN_MENU, locale);
            Services::of(rig.graph).save_manager()->unlock_level(1);
            auto* lobby = dynamic_cast<CoopLobby*>(open(rig, "CoopLobby"));
            ASSERT_NE(lobby, nullptr);
            if (c.slot >= 0) {
                Net* net = Net::of(rig.graph);
                net->set_mode(Net::Mode::CLIENT);
                net->set_local_slot(c.slot);
                auto* client = dynamic_cast<StandInClient*>(
                    net->adopt_client(std::make_unique<StandInClient>()));
                client->phase = c.phase;
                client->room = "K7QX";
                client->error = c.error;
                client->lobby = Dictionary{{"code", "K7QX"},
                                           {"slots", Array{true, c.partner}},
                                           {"level_id", "level2"},
                                           {"playing", c.playing}};
                net->lobby_changed.emit();
            }
            Services::of(rig.graph).events()->net_status.emit("NET_STATUS_PARTNER_BACK");
            rig.frames(2);
            expect_sound(rig, "co-op page");
        }
    }
}

}  // namespace
}  // namespace tarvik
