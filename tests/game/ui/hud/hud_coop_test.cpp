// The HUD's co-op part on a services rig: the partner's block, the network status line, the
// continue announcement and the bands outside a shared frame narrower than the view.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../support/service_rig.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/resource/translation_server.h"
#include "engine/ui/label.h"
#include "game/core/camera_frame.h"
#include "game/ui/hud/frame_bands.h"
#include "game/ui/hud/hud.h"
#include "game/ui/hud/hud_partner.h"

namespace tarvik {
namespace {

using testing::ServiceRig;

constexpr double STEP = 1.0 / 60.0;

class HudCoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        register_engine_classes();
        TranslationServer::instance().set_locale("en");
    }

    /// Starts the HUD; with `slots` above 1 as the online player of `local` in such a room.
    void start(int slots, int local = 0) {
        if (slots > 1) {
            rig.net->set_mode(Net::Mode::CLIENT);
            rig.net->configure_room(slots, 0.0f);
            rig.net->set_local_slot(local);
            rig.state->new_game();
        }
        auto scene = ResourceLoader::load_as<SceneAsset>("scenes/ui/hud/hud");
        ASSERT_NE(scene, nullptr);
        hud = dynamic_cast<Hud*>(rig.graph.root()->add_child(scene->create()));
        ASSERT_NE(hud, nullptr);
        rig.graph.step_physics(1);
    }
    HudPartner* partner(int slot) const {
        return dynamic_cast<HudPartner*>(hud->find_child("Partner" + std::to_string(slot)));
    }
    float status_alpha() const { return hud->net_status_label()->modulate().a; }
    void seconds(double s) { rig.graph.step_physics(static_cast<int>(s / STEP + 0.5)); }

    ServiceRig rig;
    Hud* hud = nullptr;
};

TEST_F(HudCoopTest, AloneThereIsNoPartnerNoBandAndNoStatus) {
    start(1);
    EXPECT_EQ(hud->partners()->child_count(), 0u);
    EXPECT_EQ(hud->children().front().get(), hud->frame_bands());
    EXPECT_EQ(hud->frame_bands()->left_width(), 0);
    EXPECT_EQ(hud->frame_bands()->right_width(), 0);
    EXPECT_EQ(status_alpha(), 0.0f);
    // A continue of the only player is not announced as a co-op one.
    rig.events->continue_used.emit(0);
    EXPECT_EQ(hud->element<Label>("Announce")->displayed_text(), "");
}

TEST_F(HudCoopTest, PartnerBlockFollowsOnlyItsSlot) {
    rig.state->start_lives = 4;
    start(2, 1);
    ASSERT_EQ(hud->partners()->child_count(), 1u);
    HudPartner* block = partner(0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->tag_label()->displayed_text(), "P1");
    EXPECT_EQ(block->lives_label()->displayed_text(), "x4");
    EXPECT_EQ(block->score_label()->displayed_text(), "0000000");

    struct Case {
        int slot;
        int lives;
        const char* shown;
    };
    for (const Case c : {Case{0, 2, "x2"}, Case{1, 7, "x2"}, Case{0, -1, "x0"}}) {
        rig.events->lives_changed.emit(c.slot, c.lives);
        EXPECT_EQ(block->lives_label()->displayed_text(), c.shown) << c.slot << " " << c.lives;
    }
    rig.events->score_changed.emit(0, 1234);
    rig.events->score_changed.emit(1, 99);
    EXPECT_EQ(block->score_label()->displayed_text(), "0001234");

    // Out of lives: dimmed, "NET_OUT" in place of the score, until a continue of its slot or
    // of every slot.
    rig.events->player_out.emit(0);
    EXPECT_TRUE(block->out_label()->is_visible());
    EXPECT_EQ(block->out_label()->displayed_text(), "OUT");
    EXPECT_FALSE(block->score_label()->is_visible());
    EXPECT_FLOAT_EQ(block->modulate().a, 0.45f);
    rig.events->continue_used.emit(1);
    EXPECT_TRUE(block->is_out());
    rig.events->continue_used.emit(-1);
    EXPECT_FALSE(block->out_label()->is_visible());
    EXPECT_TRUE(block->score_label()->is_visible());
    EXPECT_FLOAT_EQ(block->modulate().a, 1.0f);
}

TEST_F(HudCoopTest, LostPartnerBlinksRedEveryHalfSecondAndTurnsGreenWhenBack) {
    start(2, 0);
    HudPartner* block = partner(1);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->dot()->self_modulate(), block->connected_color);
    rig.events->player_connection_changed.emit(1, false);
    EXPECT_EQ(block->dot()->self_modulate(), block->disconnected_color);
    // Sampled every frame for two seconds: lit in half the frames, in runs of about 15.
    int lit = 0;
    int switches = 0;
    bool was = block->dot()->is_visible();
    for (int i = 0; i < 120; ++i) {
        rig.graph.step_physics(1);
        const bool now = block->dot()->is_visible();
        lit += now ? 1 : 0;
        switches += now != was ? 1 : 0;
        was = now;
    }
    EXPECT_NEAR(lit, 60, 2);
    EXPECT_NEAR(switches, 8, 1);
    // Slow motion does not slow the blink: it runs on real time (on game time half a second
    // of frames would be an eighth of a second, at most one switch).
    rig.graph.set_time_scale(0.25);
    switches = 0;
    for (int i = 0; i < 30; ++i) {
        rig.graph.step_physics(1);
        const bool now = block->dot()->is_visible();
        switches += now != was ? 1 : 0;
        was = now;
    }
    EXPECT_GE(switches, 2);
    rig.graph.set_time_scale(1.0);

    rig.events->player_connection_changed.emit(1, true);
    EXPECT_EQ(block->dot()->self_modulate(), block->connected_color);
    for (int i = 0; i < 60; ++i) {
        rig.graph.step_physics(1);
        ASSERT_TRUE(block->dot()->is_visible()) << i;
    }
}

TEST_F(HudCoopTest, StatusLineStaysThreeSecondsAndANewOneRestartsIt) {
    start(2, 0);
    Label* line = hud->net_status_label();
    rig.events->net_status.emit("NET_STATUS_RECONNECTING");
    EXPECT_EQ(line->displayed_text(), "Reconnecting...");
    EXPECT_EQ(status_alpha(), 1.0f);
    seconds(1.0);
    rig.events->net_status.emit("NET_STATUS_RECONNECTED");
    EXPECT_EQ(line->displayed_text(), "Reconnected");
    seconds(2.55);
    EXPECT_EQ(status_alpha(), 1.0f);
    seconds(0.2);  // 2.75 s: half way through the fade
    EXPECT_NEAR(status_alpha(), 0.625f, 0.05f);
    seconds(0.3);
    EXPECT_EQ(status_alpha(), 0.0f);
    // The network layer's error keys come through the same line.
    rig.events->net_status.emit("NET_ERROR_CONNECTION");
    EXPECT_EQ(line->displayed_text(), "Connection lost.");
}

TEST_F(HudCoopTest, OwnContinueWhilePartnerPlaysOnIsAnnounced) {
    start(2, 1);
    rig.events->continue_used.emit(0);
    EXPECT_EQ(hud->element<Label>("Announce")->displayed_text(), "");
    rig.events->continue_used.emit(-1);
    EXPECT_EQ(hud->element<Label>("Announce")->displayed_text(), "");
    rig.events->continue_used.emit(1);
    EXPECT_EQ(hud->element<Label>("Announce")->displayed_text(), "Continue");
}

TEST_F(HudCoopTest, BandsCoverTheViewOutsideTheSharedFrame) {
    start(2, 0);
    auto* frame = rig.graph.root()->add_child(std::make_unique<CameraFrame>());
    struct Case {
        Rect2 rect;
        int left;
        int right;
    };
    const Case cases[] = {
        {Rect2({40.0f, 0.0f}, {400.0f, 270.0f}), 40, 40},
        {Rect2({40.5f, 0.0f}, {399.0f, 270.0f}), 40, 40},
        {Rect2({0.5f, 0.0f}, {479.2f, 270.0f}), 0, 0},
        {Rect2({0.0f, 0.0f}, {480.0f, 270.0f}), 0, 0},
        {Rect2({-30.0f, 0.0f}, {400.0f, 270.0f}), 0, 110},
    };
    for (const Case& c : cases) {
        frame->set_rect(c.rect);
        rig.graph.step_physics(1);
        EXPECT_EQ(hud->frame_bands()->left_width(), c.left) << c.rect.position.x;
        EXPECT_EQ(hud->frame_bands()->right_width(), c.right) << c.rect.position.x;
    }
    frame->queue_free();
    rig.graph.step_physics(2);
    EXPECT_EQ(hud->frame_bands()->left_width(), 0);
}

}  // namespace
}  // namespace tarvik
