// The mini tank driven online: the room server spawns the tank next to the first player as a
// vehicle spawn would, that player boards it with the board key and drives it right. The
// player's client built its copy of the tank from the spawn message, a puppet as every run-time
// entity, and predicts it from boarding on: the tank moves on every frame rather than only when
// an ack arrives, every ack finds a predicted state to compare with, and no correction is a
// misprediction. The partner's client keeps the tank a puppet.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/components/prediction_component.h"
#include "game/player/player.h"
#include "game/vehicles/mini_tank.h"
#include "online_worlds_rig.h"

namespace tarvik {
namespace {

using testing::OnlineWorld;
using testing::OnlineWorlds;
using Phase = NetClient::Phase;

constexpr int DRIVER = 0;
constexpr int PARTNER = 1;
constexpr int DRIVE_FRAMES = 150;
constexpr float AGREE_PX = 3.0f;

/// Turns on the prediction's mismatch lines for one test and restores the environment after.
class NetDebugLines {
public:
    NetDebugLines() {
        const char* before = std::getenv(PredictionComponent::DEBUG_ENV);
        _had = before != nullptr;
        if (_had) _before = before;
        setenv(PredictionComponent::DEBUG_ENV, "1", 1);
    }
    ~NetDebugLines() {
        if (_had) {
            setenv(PredictionComponent::DEBUG_ENV, _before.c_str(), 1);
        } else {
            unsetenv(PredictionComponent::DEBUG_ENV);
        }
    }
    NetDebugLines(const NetDebugLines&) = delete;
    NetDebugLines& operator=(const NetDebugLines&) = delete;

private:
    bool _had = false;
    std::string _before;
};

/// The world's tank nearest to `x` (the level's own vehicle spawn waits far to the right).
MiniTank* tank_near(const OnlineWorld& world, float x) {
    MiniTank* nearest = nullptr;
    for (Node* node : world.graph.nodes_in_group(MiniTank::GROUP)) {
        auto* tank = dynamic_cast<MiniTank*>(node);
        if (tank == nullptr) continue;
        if (nearest == nullptr ||
            std::fabs(tank->global_position().x - x) < std::fabs(nearest->global_position().x - x))
            nearest = tank;
    }
    return nearest != nullptr && std::fabs(nearest->global_position().x - x) < 200.0f ? nearest
                                                                                      : nullptr;
}

std::vector<std::string> lines_with(const LogCapture& log, const std::vector<std::string>& parts,
                                    size_t from) {
    std::vector<std::string> found;
    for (size_t i = from; i < log.lines().size(); ++i) {
        const std::string& line = log.lines()[i];
        bool all = true;
        for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
        if (all) found.push_back(line);
    }
    return found;
}

TEST(OnlineTank, TheDriversClientPredictsTheSpawnedTankOnEveryFrame) {
    const NetDebugLines debug;
    OnlineWorlds rig;
    ASSERT_NE(rig.server, nullptr);
    for (int p = 0; p < 2; ++p) {
        ASSERT_TRUE(rig.player(p).net->join(rig.url(), "test"));
        ASSERT_TRUE(rig.run_until([&] { return rig.client(p)->phase == Phase::ROOM; }));
    }
    rig.player(DRIVER).net->host_start("level1", true);
    ASSERT_TRUE(rig.run_until([&] {
        return rig.server->phase() == NetServer::Phase::PLAYING &&
               rig.client(DRIVER)->phase == Phase::PLAYING &&
               rig.client(PARTNER)->phase == Phase::PLAYING;
    }));
    rig.run(60);

    // The room spawns the tank where the driver stands, as a vehicle spawn does.
    Transformable* soldier = rig.server_world->soldier(DRIVER);
    ASSERT_NE(soldier, nullptr);
    const float spawn_x = soldier->global_position().x;
    auto* truth = dynamic_cast<MiniTank*>(
        rig.server_world->net->spawn_entity("scenes/vehicles/mini_tank", rig.server->level(),
                                            soldier->global_position(), Dictionary{}));
    ASSERT_NE(truth, nullptr);
    ASSERT_TRUE(rig.run_until(
        [&] {
            return tank_near(rig.player(DRIVER), spawn_x) != nullptr &&
                   tank_near(rig.player(PARTNER), spawn_x) != nullptr;
        },
        120));
    MiniTank* mine = tank_near(rig.player(DRIVER), spawn_x);
    MiniTank* partners = tank_near(rig.player(PARTNER), spawn_x);
    rig.run(30);  // the tank lands
    EXPECT_TRUE(mine->is_disabled()) << "a puppet until its own player drives it";

    const Dictionary before = rig.client(DRIVER)->stats();
    Input& keys = rig.player(DRIVER).input();
    keys.action_press("vehicle_exit");
    ASSERT_TRUE(rig.run_until([&] { return mine->prediction != nullptr; }, 60))
        << "the driver's client never saw the boarding";
    keys.action_release("vehicle_exit");
    EXPECT_EQ(truth->driver(), rig.server_world->soldier(DRIVER));
    EXPECT_EQ(partners->prediction, nullptr);
    EXPECT_TRUE(partners->is_disabled());
    rig.run(30);

    const Dictionary boarded = rig.client(DRIVER)->stats();
    const size_t lines_from = rig.log.lines().size();
    const float start_x = truth->global_position().x;
    keys.action_press("move_right");
    int moved = 0;
    float last_x = mine->global_position().x;
    for (int i = 0; i < DRIVE_FRAMES; ++i) {
        rig.frame();
        const float x = mine->global_position().x;
        if (x > last_x) ++moved;
        last_x = x;
    }
    keys.action_release("move_right");
    rig.run(60);
    const Dictionary after = rig.client(DRIVER)->stats();
    const std::vector<std::string> unpredicted =
        lines_with(rig.log, {"prediction mismatch MiniTank", "position: null"}, lines_from);
    const Vector2 seen = mine->global_position();

    const float driven = truth->global_position().x - start_x;
    const auto count = [](const Dictionary& from, const Dictionary& to, const char* key) {
        return to.get(key).to_int() - from.get(key).to_int();
    };
    const int64_t acks = count(boarded, after, "acks");
    const int64_t corrections = count(boarded, after, "corrections");
    const int64_t overrides = count(before, after, "server_overrides");
    const int64_t visible = count(before, after, "corrections_over_half_px");
    std::printf(
        "the tank drove %.1f px; it moved on %d of %d frames; while driving %lld acks "
        "and %lld corrections; from boarding on %lld server decisions and %lld "
        "corrections over half a pixel\n",
        driven, moved, DRIVE_FRAMES, static_cast<long long>(acks),
        static_cast<long long>(corrections), static_cast<long long>(overrides),
        static_cast<long long>(visible));

    EXPECT_GT(driven, 60.0f) << "the tank really went somewhere";
    // An ack arrives on one frame in three: a tank that moved only with the acks fails this.
    EXPECT_GT(moved, DRIVE_FRAMES * 3 / 4);
    EXPECT_GT(acks, 0);
    EXPECT_TRUE(unpredicted.empty())
        << unpredicted.size() << " acks found no prediction, first: " << unpredicted.front();
    // Boarding is the server's decision. The acks of the steps the server took before the
    // client heard of it find nothing predicted and put the tank where it already stands; the
    // driving was the client's own and foreseen.
    EXPECT_GT(overrides, 0);
    EXPECT_EQ(visible, 0);
    EXPECT_EQ(corrections, 0) << "a misprediction while driving";
    EXPECT_LT((seen - truth->global_position()).length(), AGREE_PX);

    // Leaving gives the tank back to the snapshots, a puppet again.
    keys.action_press("vehicle_exit");
    ASSERT_TRUE(rig.run_until([&] { return mine->prediction == nullptr; }, 60));
    keys.action_release("vehicle_exit");
    EXPECT_EQ(truth->driver(), nullptr);
    EXPECT_TRUE(mine->is_disabled());
    rig.run(30);
    EXPECT_LT((mine->global_position() - truth->global_position()).length(), AGREE_PX);
}

}  // namespace
}  // namespace tarvik
