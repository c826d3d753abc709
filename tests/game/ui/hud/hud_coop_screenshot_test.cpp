// Level 1 drawn through the real renderer as the first player of a two-player room whose shared
// frame is narrower than the view: both soldiers, the bands outside the frame, the partner's
// block and a network status. The checks read the picture where the layout fixes it; the
// picture is written to $TARVIK_SCREENSHOT_DIR (default: the temporary folder's
// "tarvik_menu_screens") for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../../../engine/render/gl/offscreen_display.h"
#include "../../support/stand_in_client.h"
#include "../../support/temp_user_dir.h"
#include "engine/input/default_input_map.h"
#include "engine/input/input.h"
#include "engine/platform/command_line.h"
#include "engine/register_engine_classes.h"
#include "engine/render/image.h"
#include "engine/render/viewport.h"
#include "engine/resource/install_scene_loader.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/resource/translation_server.h"
#include "engine/scene/scene_graph.h"
#include "game/game_services.h"
#include "game/level/level.h"
#include "game/net/net.h"
#include "game/net/net_client.h"
#include "game/register_game_classes.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/services.h"
#include "game/ui/hud/hud.h"
#include "game/ui/hud/hud_partner.h"

namespace tarvik {
namespace {

constexpr float FRAME_WIDTH = 400.0f;

std::filesystem::path screenshot_dir() {
    const char* dir = std::getenv("TARVIK_SCREENSHOT_DIR");
    const std::filesystem::path path =
        dir ? std::filesystem::path(dir)
            : std::filesystem::temp_directory_path() / "tarvik_menu_screens";
    std::filesystem::create_directories(path);
    return path;
}

Hud* find_hud(Node& node) {
    if (auto* hud = dynamic_cast<Hud*>(&node)) return hud;
    for (const auto& child : node.children()) {
        if (Hud* found = find_hud(*child)) return found;
    }
    return nullptr;
}

TEST(HudCoopScreenshot, LevelOneWithThePartnerBandsAndStatus) {
    OffscreenDisplay display;
    if (!display.open()) GTEST_SKIP() << OffscreenDisplay::NO_GL;
    for (const char* locale : {"en", "fr"}) {
        SCOPED_TRACE(locale);
        testing::TempUserDir user;
        register_engine_classes();
        register_game_classes();
        SceneGraph graph;
        DefaultInputMap::install(Input::of(graph));
        install_scene_loader(graph);
        install_game_services(graph, CommandLine());
        TranslationServer::instance().set_locale(locale);
        const Services& services = Services::of(graph);
        services.audio_manager()->set_silent(true);
        // An online client of a room whose client connects nowhere: the level is the one the
        // room would load, and the frame the one both players share.
        Net* net = Net::of(graph);
        net->set_mode(Net::Mode::CLIENT);
        net->configure_room(2, FRAME_WIDTH);
        net->set_local_slot(0);
        net->adopt_client(std::make_unique<testing::StandInClient>());
        services.game_state()->new_game();

        auto scene = ResourceLoader::load_as<SceneAsset>("levels/level1/level1");
        ASSERT_NE(scene, nullptr);
        graph.change_scene_to_node(scene->create());
        graph.step_physics(30);
        Hud* hud = find_hud(*graph.current_scene());
        ASSERT_NE(hud, nullptr);
        auto* partner = dynamic_cast<HudPartner*>(hud->find_child("Partner1"));
        ASSERT_NE(partner, nullptr);

        services.events()->score_changed.emit(1, 4200);
        services.events()->lives_changed.emit(1, 2);
        services.events()->net_status.emit("NET_STATUS_PARTNER_BACK");
        graph.step_physics(150);  // past the mission's opening announcement
        services.events()->net_status.emit("NET_STATUS_PARTNER_BACK");
        graph.step_physics(2);

        EXPECT_EQ(hud->frame_bands()->left_width(), 40);
        EXPECT_EQ(hud->frame_bands()->right_width(), 40);
        EXPECT_EQ(partner->score_label()->displayed_text(), "0004200");
        EXPECT_EQ(partner->lives_label()->displayed_text(), "x2");
        EXPECT_EQ(hud->net_status_label()->displayed_text(), std::string(locale) == "fr"
                                                                 ? "Votre partenaire est de retour"
                                                                 : "Your partner is back");

        const Image picture = display.draw(graph.extension<Viewport>().collect_draw_list());
        ASSERT_EQ(picture.width(), 480);
        EXPECT_TRUE(picture.save_png_file(
            (screenshot_dir() / ("hud_coop_level1_" + std::string(locale) + ".png")).string()));
        // The bands darken what lies outside the shared frame, and only that.
        const auto brightness = [&](int x, int y) {
            const Color c = picture.get_pixel(x, y);
            return c.r + c.g + c.b;
        };
        float outside = 0.0f;
        float inside = 0.0f;
        for (int y = 60; y < 200; y += 10) {
            outside += brightness(20, y);
            inside += brightness(60, y);
        }
        EXPECT_LT(outside, inside * 0.6f);
    }
}

}  // namespace
}  // namespace tarvik
