// The helicopter: passes over the player that turn about beyond them, the bay warning and a
// stick of bombs one interval apart, the height it holds, and who is not bombed (behind it,
// straight below it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "enemy_rig.h"
#include "engine/resource/resource_loader.h"
#include "game/data/weapon_data.h"
#include "game/enemies/enemy.h"
#include "game/enemies/helicopter_bomb.h"
#include "game/enemies/helicopter_data.h"

namespace tarvik {
namespace {

using testing::EnemyRig;

constexpr const char* HELICOPTER = "scenes/enemies/helicopter/helicopter";

std::shared_ptr<HelicopterData> heli_record(double cooldown = 1.4) {
    auto d = std::make_shared<HelicopterData>();
    d->detection_range = 400;
    d->detection_height = 200;
    d->burst_count = 3;
    d->burst_interval = 0.15;
    d->attack_cooldown = cooldown;
    d->weapon = ResourceLoader::load_record<WeaponData>("resources/weapons/heli_bomb");
    return d;
}

struct HeliRig : EnemyRig {
    Enemy* heli(const std::shared_ptr<EnemyData>& d, Vector2 at) {
        Enemy* e = spawn(HELICOPTER, at, 1, [&](Enemy& enemy) { enemy.data = d; });
        if (e != nullptr) {
            bomb = dynamic_cast<HelicopterBomb*>(e->machine->state("Bomb"));
            e->machine->state_changed.connect([this](const std::string&, const std::string& to) {
                entered.push_back({to, steps});
            });
        }
        return e;
    }
    /// One step, noting the step of every bomb dropped.
    void run(int n) {
        for (int i = 0; i < n; ++i) {
            const int before = bomb->bombs_left();
            const bool bombing = is_bombing;
            ++steps;
            graph.step_physics(1);
            if (bombing && bomb->bombs_left() < before) bombs.push_back(steps);
            is_bombing = !entered.empty() && entered.back().state == "Bomb";
        }
    }
    struct Entry {
        std::string state;
        int step;
    };
    HelicopterBomb* bomb = nullptr;
    bool is_bombing = false;
    std::vector<Entry> entered;
    std::vector<int> bombs;
    int steps = 0;
};

TEST(HelicopterBehaviour, PassesOverThePlayerTurnsBeyondAndComesBack) {
    HeliRig rig;
    rig.add_player({0, 0});
    Enemy* heli = rig.heli(heli_record(), {-150, -100});
    ASSERT_NE(heli, nullptr);
    float furthest = -1000.0f, highest = 0.0f, lowest = -1000.0f;
    int turned_at = -1;
    for (int i = 0; i < 900; ++i) {
        rig.run(1);
        furthest = std::max(furthest, heli->position().x);
        highest = std::min(highest, heli->position().y);
        lowest = std::max(lowest, heli->position().y);
        if (turned_at < 0 && heli->facing < 0) turned_at = rig.steps;
    }
    ASSERT_GT(turned_at, 0);
    // It turns about once it is within 8 px of its point 110 px beyond the player.
    EXPECT_GT(furthest, 100.0f);
    EXPECT_LT(furthest, 140.0f);
    EXPECT_LT(heli->position().x, 100.0f);  // on its way back
    // It holds its spawn height, bobbing 4 px.
    EXPECT_GT(highest, -105.0f);
    EXPECT_LT(lowest, -95.0f);
}

TEST(HelicopterBehaviour, WarnsThenDropsAStickOfBombsOneIntervalApart) {
    HeliRig rig;
    rig.add_player({0, 0});
    Enemy* heli = rig.heli(heli_record(), {-90, -100});
    ASSERT_NE(heli, nullptr);
    for (int i = 0; i < 300 && rig.bombs.size() < 3; ++i) rig.run(1);
    ASSERT_EQ(rig.bombs.size(), 3u);
    ASSERT_GE(rig.entered.size(), 2u);
    EXPECT_EQ(rig.entered[0].state, "Telegraph");
    EXPECT_EQ(rig.entered[1].state, "Bomb");
    EXPECT_EQ(rig.entered[1].step - rig.entered[0].step, 27);  // the 0.45 s warning
    EXPECT_EQ(rig.bombs[1] - rig.bombs[0], 9);
    EXPECT_EQ(rig.bombs[2] - rig.bombs[1], 9);
    rig.run(12);
    ASSERT_GE(rig.entered.size(), 3u);
    EXPECT_EQ(rig.entered[2].state, "Fly");
    EXPECT_EQ(rig.entered[2].step - rig.bombs[0], 27);  // 0.45 s after the first bomb
    EXPECT_FALSE(heli->telegraph->is_visible());
    // It cannot bomb again before its cooldown.
    rig.run(80);
    EXPECT_EQ(rig.bombs.size(), 3u);
}

TEST(HelicopterBehaviour, WithoutABombAPassDropsNothingOnTime) {
    HeliRig rig;
    rig.add_player({0, 0});
    auto record = heli_record();
    record->weapon = nullptr;
    Enemy* heli = rig.heli(record, {-90, -100});
    ASSERT_NE(heli, nullptr);
    for (int i = 0; i < 300 && rig.bombs.size() < 3; ++i) rig.run(1);
    ASSERT_EQ(rig.bombs.size(), 3u);  // the stick is counted out all the same
    EXPECT_EQ(rig.bombs[2] - rig.bombs[0], 18);
}

TEST(HelicopterBehaviour, WhoStartsABombing) {
    struct Case {
        const char* name;
        float player_x;  ///< relative to the helicopter, which flies right
        bool bombed;
    };
    const Case cases[] = {
        {"50 px ahead", 50, true},
        {"70 px ahead", 70, true},
        {"straight below", 0, false},
        {"50 px behind", -50, false},
    };
    for (const Case& c : cases) {
        HeliRig rig;
        // Far ahead at first, so that it sets off to the right.
        testing::StandInPlayer* player = rig.add_player({300, 0});
        Enemy* heli = rig.heli(heli_record(0.0), {0, -100});
        ASSERT_NE(heli, nullptr);
        // The test keeps the player where the case puts it, relative to the flying helicopter.
        bool telegraphed = false;
        for (int i = 0; i < 60 && !telegraphed; ++i) {
            player->set_position({heli->position().x + c.player_x, 0});
            rig.run(1);
            telegraphed = heli->machine->is_in("Telegraph");
        }
        EXPECT_EQ(telegraphed, c.bombed) << c.name;
    }
}

}  // namespace
}  // namespace tarvik
