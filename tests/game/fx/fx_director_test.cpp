// FxDirector: a score gained somewhere shows a "+points" popup from the pools above that spot;
// a score at (0, 0) shows none; a gameplay blast gets its muted visual double.
#include "game/fx/fx_director.h"

#include <gtest/gtest.h>

#include <memory>

#include "../support/service_rig.h"
#include "engine/register_engine_classes.h"
#include "engine/ui/label.h"
#include "game/fx/explosion.h"
#include "game/fx/fx.h"
#include "game/fx/score_popup.h"
#include "game/services/game_feel.h"
#include "game/services/pools.h"

namespace tarvik {
namespace {

using testing::ServiceRig;

struct DirectorRig : ServiceRig {
    DirectorRig() {
        register_engine_classes();
        pools = graph.root()->add_child(std::make_unique<Pools>());
        feel = graph.root()->add_child(std::make_unique<GameFeel>());
        pools->start(CommandLine());
        feel->start(CommandLine());
        director = graph.root()->add_child(std::make_unique<FxDirector>());
        graph.step_physics(1);
    }
    template <class T>
    std::vector<T*> active() const {
        std::vector<T*> out;
        for (const auto& child : pools->children()) {
            auto* node = dynamic_cast<T*>(child.get());
            if (node != nullptr && Pools::is_active(node)) out.push_back(node);
        }
        return out;
    }
    Pools* pools = nullptr;
    GameFeel* feel = nullptr;
    FxDirector* director = nullptr;
};

TEST(FxDirector, AScoreShowsAPopupAboveWhereItWasEarned) {
    DirectorRig rig;
    rig.events->score_added.emit(0, 500, Vector2(100.0f, 50.0f));
    rig.events->score_added.emit(1, 200, Vector2(0.0f, 0.0f));  // no place: no popup
    rig.graph.step_physics(1);
    const auto popups = rig.active<ScorePopup>();
    ASSERT_EQ(popups.size(), 1u);
    const auto* label = popups[0]->get_node_as<Label>("Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "+500");
    EXPECT_EQ(label->self_modulate(), popups[0]->default_color);
    EXPECT_EQ(popups[0]->position(), Vector2(100.0f, 6.0f));
    // 0.8 s of life: gone after 48 frames, 13.5 px up (drawn at 13 or 14) by half of it.
    rig.graph.step_physics(24);
    EXPECT_NEAR(popups[0]->position().y, 6.0f - 13.5f, 0.5f);
    rig.graph.step_physics(24);
    EXPECT_TRUE(rig.active<ScorePopup>().empty());
}

TEST(FxDirector, AGameplayBlastGetsAMutedVisualDouble) {
    DirectorRig rig;
    rig.events->explosion.emit(Vector2(10.0f, 10.0f), 44.0f, 0);
    rig.log->clear();
    rig.graph.step_physics(1);
    const auto blasts = rig.active<Explosion>();
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_TRUE(blasts[0]->feedback_muted);
    EXPECT_DOUBLE_EQ(blasts[0]->radius, 44.0);
    EXPECT_TRUE(rig.log->lines.empty()) << "no shake, flash or hit-stop from a visual double";
}

}  // namespace
}  // namespace tarvik
