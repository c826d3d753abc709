// The HUD laid out at the narrowest view (480 x 270) in English and in French, alone and online
// (as the host and as the guest, with the partner's block), quiet and with everything it can show
// at once: many lives, armour, hostages, a boss and a vehicle bar, an announcement, the GO sign
// and a network status. A control past the view's edge or two controls over each other fail the
// test, named with their rectangles.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../support/layout_audit.h"
#include "../../support/service_rig.h"
#include "engine/register_engine_classes.h"
#include "engine/render/viewport.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/resource/translation_server.h"
#include "game/data/weapon_data.h"
#include "game/ui/hud/hud.h"

namespace tarvik {
namespace {

using testing::LayoutAudit;
using testing::ServiceRig;

constexpr Vector2 NARROWEST{480.0f, 270.0f};

struct Seat {
    const char* name;
    int slots;
    int local;
};
const Seat SEATS[] = {{"solo", 1, 0}, {"online host", 2, 0}, {"online guest", 2, 1}};

void expect_sound(ServiceRig& rig, const std::string& what) {
    SCOPED_TRACE(what);
    for (const std::string& fault : LayoutAudit::faults(rig.graph.root(), NARROWEST)) {
        ADD_FAILURE() << fault;
    }
}

/// Everything the HUD can show at once, for the player of `slot`.
void fill(ServiceRig& rig, int slot, Node& boss, Node& tank) {
    Events* events = rig.events;
    events->lives_changed.emit(slot, 7);
    events->armor_changed.emit(slot, 3);
    events->hostages_changed.emit(slot, 12);
    events->grenades_changed.emit(slot, 0);
    auto weapon = ResourceLoader::load_as<WeaponData>("resources/weapons/pistol");
    events->weapon_changed.emit(slot, weapon.get(), -1);
    rig.state->add_score(9999999, {}, slot);
    events->boss_started.emit(&boss, "BOSS_BOG_CRAWLER", 900, false);
    events->vehicle_entered.emit(slot, &tank);
    events->vehicle_health_changed.emit(&tank, 40, 120);
    events->go_zone_cleared.emit(nullptr);
    events->level_started.emit(nullptr);
    events->net_status.emit("NET_STATUS_PARTNER_LEFT");
    events->lives_changed.emit(1 - slot, 9);
}

TEST(HudLayout, QuietAndBusyFitTheView) {
    register_engine_classes();
    for (const char* locale : {"en", "fr"}) {
        for (const Seat& seat : SEATS) {
            SCOPED_TRACE(std::string(locale) + ", " + seat.name);
            ServiceRig rig;
            TranslationServer::instance().set_locale(locale);
            rig.graph.extension<Viewport>().set_view_size(NARROWEST);
            if (seat.slots > 1) {
                rig.net->set_mode(Net::Mode::CLIENT);
                rig.net->configure_room(seat.slots, 0.0f);
                rig.net->set_local_slot(seat.local);
                rig.state->new_game();
            }
            auto scene = ResourceLoader::load_as<SceneAsset>("scenes/ui/hud/hud");
            ASSERT_NE(scene, nullptr);
            auto* hud = dynamic_cast<Hud*>(rig.graph.root()->add_child(scene->create()));
            ASSERT_NE(hud, nullptr);
            rig.graph.step_physics(30);
            expect_sound(rig, "quiet");

            Node boss, tank;
            fill(rig, seat.local, boss, tank);
            // Past the pops and punches, on a frame where the GO sign blinks on.
            rig.graph.step_physics(30);
            for (int i = 0; i < 30 && !hud->element<Control>("Go")->is_visible(); ++i) {
                rig.graph.step_physics(1);
            }
            ASSERT_TRUE(hud->element<Control>("Go")->is_visible());
            expect_sound(rig, "busy");
        }
    }
}

}  // namespace
}  // namespace tarvik
