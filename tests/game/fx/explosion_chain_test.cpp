// ExplosionChain: blasts fall one interval apart, every third medium and the last big at the
// centre; a configured count of 1 gives one big blast at once; the chain then gives itself back.
#include "game/fx/explosion_chain.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/service_rig.h"
#include "engine/register_engine_classes.h"
#include "game/fx/explosion.h"
#include "game/fx/fx.h"
#include "game/services/game_feel.h"
#include "game/services/pools.h"

namespace tarvik {
namespace {

using testing::ServiceRig;

struct ChainRig : ServiceRig {
    ChainRig() {
        register_engine_classes();
        pools = graph.root()->add_child(std::make_unique<Pools>());
        feel = graph.root()->add_child(std::make_unique<GameFeel>());
        pools->start(CommandLine());
        feel->start(CommandLine());
    }
    /// Radii of the blasts alive in the pools, in tree order.
    std::vector<double> blast_radii() const {
        std::vector<double> out;
        for (const auto& child : pools->children()) {
            auto* blast = dynamic_cast<Explosion*>(child.get());
            if (blast != nullptr && Pools::is_active(blast)) out.push_back(blast->radius);
        }
        return out;
    }
    Pools* pools = nullptr;
    GameFeel* feel = nullptr;
};

TEST(ExplosionChain, ACountOfOneSetsOffOneBigBlastAtTheCentreAndEnds) {
    ChainRig rig;
    ExplosionChain* chain = Fx(rig.graph.root()).chain({50.0f, 20.0f}, {}, 1);
    ASSERT_NE(chain, nullptr);
    rig.graph.step_physics(1);  // attached and started
    rig.graph.step_physics(1);  // first frame: the blast, and the chain is done
    rig.graph.step_physics(1);
    EXPECT_FALSE(Pools::is_active(chain));
    const auto radii = rig.blast_radii();
    ASSERT_EQ(radii.size(), 1u);
    EXPECT_DOUBLE_EQ(radii[0], 44.0) << "the big scene";
    for (const auto& child : rig.pools->children()) {
        auto* blast = dynamic_cast<Explosion*>(child.get());
        if (blast != nullptr && Pools::is_active(blast)) {
            EXPECT_EQ(blast->position(), Vector2(50.0f, 20.0f));
        }
    }
}

TEST(ExplosionChain, WithItsOwnSettingsEveryThirdIsMediumAndTheLastBig) {
    ChainRig rig;
    ExplosionChain* chain =
        Fx(rig.graph.root()).chain({}, {}, -1, 0.0);  // interval 0: all in one frame
    ASSERT_NE(chain, nullptr);
    rig.graph.step_physics(3);
    EXPECT_EQ(rig.blast_radii(),
              (std::vector<double>{12.0, 12.0, 24.0, 12.0, 12.0, 24.0, 12.0, 44.0}));
    EXPECT_FALSE(Pools::is_active(chain));
}

}  // namespace
}  // namespace tarvik
