// Damage and HitData: the names death animations are chosen by, and a made-up record.
#include "game/core/damage.h"

#include <gtest/gtest.h>

#include "game/core/hit_data.h"
#include "game/core/layers.h"

namespace tarvik {
namespace {

// The table gives raw integers, so it pins the number behind each name as well as the spelling.
// The values 7 and -1 lie just outside the members at either end and must give an empty name.
TEST(Damage, TypeNamesAreTheLowerCaseMemberNames) {
    struct Case {
        int value;
        const char* name;
    };
    const Case cases[] = {{0, "bullet"}, {1, "fire"},  {2, "explosion"}, {3, "melee"}, {4, "laser"},
                          {5, "fall"},   {6, "crush"}, {7, ""},          {-1, ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(Damage::type_name(static_cast<Damage::Type>(c.value)), c.name) << c.value;
    }
}

TEST(HitData, CreateSetsEveryFieldAndDefaultsTheRest) {
    // The three fields named here differ from the ones checked below for defaults: with no
    // direction given the hit points right, (1, 0), and it has no source.
    const HitRef made_up = HitData::create(
        {.amount = 9999, .type = Damage::Type::FALL, .team = Damage::Team::NEUTRAL});
    EXPECT_EQ(made_up->amount, 9999);
    EXPECT_EQ(made_up->direction, Vector2(1.0f, 0.0f));
    EXPECT_EQ(made_up->source.get(), nullptr);
    // Slot 0 belongs to a real player, so a hit that nobody owns needs a value outside the slots.
    EXPECT_EQ(made_up->owner_slot, -1);
    const HitRef full = HitData::create({.amount = 2,
                                         .type = Damage::Type::CRUSH,
                                         .team = Damage::Team::PLAYER,
                                         .source_position = {3, 4},
                                         .direction = {0, -1},
                                         .knockback = 50.0f,
                                         .owner_slot = 1});
    EXPECT_EQ(full->source_position, Vector2(3, 4));
    EXPECT_EQ(full->direction, Vector2(0, -1));
    EXPECT_FLOAT_EQ(full->knockback, 50.0f);
    EXPECT_EQ(full->owner_slot, 1);
}

TEST(Layers, AttackMasksFindOnlyTheOtherSide) {
    // The sum is 3104, bits 5, 10 and 11, and the next check shows that the player's own hurtbox
    // bit is not among them.
    EXPECT_EQ(Layers::PLAYER_ATTACK_TARGETS, 32u + 1024u + 2048u);
    EXPECT_EQ(Layers::PLAYER_ATTACK_TARGETS & Layers::PLAYER_HURTBOX, 0u);
    EXPECT_EQ(Layers::ENEMY_ATTACK_TARGETS, Layers::PLAYER_HURTBOX);
    // 3 is bits 0 and 1 together.
    EXPECT_EQ(Layers::SOLID, 3u);
}

}  // namespace
}  // namespace tarvik
