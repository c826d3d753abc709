// ScreenFlash: the opacity is the colour's alpha times the effects factor, capped, faded to
// nothing on real time.
#include "game/fx/screen_flash.h"

#include <gtest/gtest.h>

#include <memory>

#include "../support/service_rig.h"
#include "engine/render/color_rect.h"
#include "game/services/game_feel.h"

namespace tarvik {
namespace {

using testing::ServiceRig;

// GameFeel joins the graph before the flash, as it supplies the effects factor that the opacity is
// multiplied by.
struct ScreenRig : ServiceRig {
    ScreenRig() {
        graph.root()->add_child(std::make_unique<GameFeel>());
        flash = graph.root()->add_child(std::make_unique<ScreenFlash>());
    }
    float alpha() const { return flash->rect()->color.a; }
    ScreenFlash* flash = nullptr;
};

TEST(ScreenFlash, SitsAboveTheWorldAndStartsClear) {
    ScreenRig rig;
    EXPECT_EQ(rig.flash->layer, 90);
    ASSERT_NE(rig.flash->rect(), nullptr);
    EXPECT_TRUE(rig.flash->rect()->fill_view);
    EXPECT_EQ(rig.flash->rect()->color, Color(1.0f, 1.0f, 1.0f, 0.0f));
}

// Full alpha is cut to 0.7, but with the factor of 0.35 it stays below the cap and shows as 0.35.
// An alpha of 0.02 shrinks to 0.007, which counts as nothing to show.
TEST(ScreenFlash, OpacityIsScaledAndCapped) {
    struct Case {
        const char* name;
        bool reduce_effects;
        float alpha_in;
        float shown;
    };
    const Case cases[] = {
        {"full strength is capped", false, 1.0f, 0.7f},
        {"reduced effects", true, 1.0f, 0.35f},
        {"a weak flash", false, 0.5f, 0.5f},
        {"too faint to show", true, 0.02f, 0.0f},
        {"nothing", false, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenRig rig;
        rig.save->set_option("reduce_effects", c.reduce_effects, false);
        // The request goes through the event instead of flash(), so the connection is covered too.
        // No step follows, so the opacity must be set during the emit.
        rig.events->screen_flash.emit(Color(1.0f, 0.5f, 0.0f, c.alpha_in), 0.2f);
        EXPECT_FLOAT_EQ(rig.alpha(), c.shown);
        if (c.shown > 0.0f) {
            EXPECT_FLOAT_EQ(rig.flash->rect()->color.g, 0.5f) << "the colour is taken";
        }
    }
}

// Three steps are 0.05 s, half of the fade, so 0.6 has dropped to 0.3; seven are past its end. On
// game time at scale 0.05 the opacity would still be near 0.6.
TEST(ScreenFlash, FadesOutOnRealTimeDuringHitStop) {
    ScreenRig rig;
    rig.graph.set_time_scale(0.05);
    rig.flash->flash(Color(1.0f, 1.0f, 1.0f, 0.6f), 0.1);
    rig.graph.step_physics(3);
    EXPECT_NEAR(rig.alpha(), 0.3f, 0.02f);
    rig.graph.step_physics(4);
    EXPECT_FLOAT_EQ(rig.alpha(), 0.0f);
}

// After six steps, 0.1 s, the second flash has gone from 0.4 to about 0.36. The first, only 0.05 s
// long, would have pulled the alpha to 0 by then if it still ran.
TEST(ScreenFlash, ANewFlashReplacesTheRunningOne) {
    ScreenRig rig;
    rig.flash->flash(Color(1.0f, 1.0f, 1.0f, 0.6f), 0.05);
    rig.graph.step_physics(1);
    rig.flash->flash(Color(1.0f, 0.0f, 0.0f, 0.4f), 1.0);
    rig.graph.step_physics(6);
    EXPECT_GT(rig.alpha(), 0.3f) << "the short fade no longer runs";
    EXPECT_EQ(rig.flash->rect()->color.g, 0.0f);
}

TEST(ScreenFlash, AVeryShortFlashStillFades) {
    ScreenRig rig;
    rig.flash->flash(Color(1.0f, 1.0f, 1.0f, 0.5f), 0.0);
    EXPECT_FLOAT_EQ(rig.alpha(), 0.5f);
    rig.graph.step_physics(2);
    EXPECT_FLOAT_EQ(rig.alpha(), 0.0f) << "over 0.02 s";
}

}  // namespace
}  // namespace tarvik
