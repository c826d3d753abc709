// The co-op page drawn through the real renderer, in English and in French: the home view, and
// the host's room view with both players in. The room comes from a stand-in client whose lobby
// the test sets. The pictures are written to $TARVIK_SCREENSHOT_DIR (default: the temporary
// folder's "tarvik_menu_screens") for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../../engine/render/gl/offscreen_display.h"
#include "../support/stand_in_client.h"
#include "../support/temp_user_dir.h"
#include "engine/render/image.h"
#include "engine/render/viewport.h"
#include "game/menus/coop_lobby.h"
#include "game/menus/main_menu.h"
#include "game/net/net.h"
#include "game/net/net_client.h"
#include "game/services/events.h"
#include "game/services/save_manager.h"
#include "game/ui/menu_paths.h"
#include "menu_rig.h"

namespace tarvik {
namespace {

using testing::MenuRig;
using testing::TempUserDir;

std::filesystem::path screenshot_dir() {
    const char* dir = std::getenv("TARVIK_SCREENSHOT_DIR");
    const std::filesystem::path path =
        dir ? std::filesystem::path(dir)
            : std::filesystem::temp_directory_path() / "tarvik_menu_screens";
    // Missing parent folders are created too, and a folder left by an earlier run is accepted.
    std::filesystem::create_directories(path);
    return path;
}

// The picture is made from the rig's current draw list, so the test runs frames before each call.
// A failed ASSERT here returns from this helper alone; the test that called it goes on.
void shoot(OffscreenDisplay& display, MenuRig& rig, const std::string& name) {
    const Image picture = display.draw(rig.graph.extension<Viewport>().collect_draw_list());
    ASSERT_EQ(picture.width(), 480);
    ASSERT_EQ(picture.height(), 270);
    EXPECT_TRUE(picture.save_png_file((screenshot_dir() / (name + ".png")).string()));
}

struct Texts {
    const char* locale;
    const char* create;
    const char* you;
    const char* partner;
    const char* mission;
};
const Texts LANGUAGES[] = {
    {"en", "Create room", "P1 (you)  ready", "P2 Partner  ready", "Mission 2  Ruined Town"},
    {"fr", "Créer un salon", "P1 (vous)  prêt", "P2 Partenaire  prêt",
     "Mission 2  La ville en ruines"},
};

TEST(CoopLobbyScreenshot, HomeAndRoomInEachLanguage) {
    OffscreenDisplay display;
    // Without GL there is nothing to draw with, and the test counts as skipped, not failed.
    if (!display.open()) GTEST_SKIP() << OffscreenDisplay::NO_GL;
    for (const Texts& t : LANGUAGES) {
        SCOPED_TRACE(t.locale);
        // Declared before the rig, so it is in place when the menu is built and outlives it. Each
        // language gets its own.
        TempUserDir user;
        MenuRig rig(MenuPaths::MAIN_MENU, t.locale);
        Services::of(rig.graph).save_manager()->unlock_level(1);
        rig.frames(1);
        auto* menu = rig.scene<MainMenu>();
        ASSERT_NE(menu, nullptr);
        rig.tap(menu->button("UI_COOP"));
        auto* lobby = dynamic_cast<CoopLobby*>(menu->page("CoopLobby"));
        ASSERT_NE(lobby, nullptr);
        ASSERT_EQ(lobby->shown_view(), CoopLobby::HOME);
        // What is compared is the text on display, not its key, so a missing French translation
        // would fail here.
        EXPECT_EQ(lobby->create_button()->displayed_text(), t.create);
        rig.frames(2);
        shoot(display, rig, "coop_home_" + std::string(t.locale));

        Net* net = Net::of(rig.graph);
        net->set_mode(Net::Mode::CLIENT);
        net->set_local_slot(0);
        NetClient* client = net->adopt_client(std::make_unique<testing::StandInClient>());
        client->phase = NetClient::Phase::ROOM;
        client->room = "K7QX";
        client->lobby = Dictionary{{"code", "K7QX"},
                                   {"slots", Array{true, true}},
                                   {"level_id", "level2"},
                                   {"playing", false}};
        net->lobby_changed.emit();
        Services::of(rig.graph).events()->net_status.emit("NET_STATUS_PARTNER_BACK");
        rig.frames(2);
        ASSERT_EQ(lobby->shown_view(), CoopLobby::ROOM);
        // Slot 0 was made the local one above, so its label carries the "you" text and slot 1 the
        // partner's.
        EXPECT_EQ(lobby->slot_label(0)->displayed_text(), t.you);
        EXPECT_EQ(lobby->slot_label(1)->displayed_text(), t.partner);
        EXPECT_EQ(lobby->mission_label()->displayed_text(), t.mission);
        // This player holds slot 0, the host's, and both slots are taken while the room is not
        // playing, so Start is on.
        EXPECT_FALSE(lobby->start_button()->is_disabled());
        shoot(display, rig, "coop_room_" + std::string(t.locale));
    }
}

}  // namespace
}  // namespace tarvik
