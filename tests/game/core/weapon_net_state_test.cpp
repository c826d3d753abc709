// WeaponNetState: a gun's six entries keep the wire's keys, types and order, written alone or
// after a body's own entries, and come back unchanged both ways; a hostile entry takes the
// default a fresh handler has.
#include "game/core/weapon_net_state.h"

#include <gtest/gtest.h>

#include <string>

#include "game/core/net_state_reader.h"

namespace tarvik {
namespace {

const WeaponNetState BUSY{"resources/weapons/heavy_mg", 42, -0.002, 0.35, 0.5, 118};

TEST(WeaponNetState, TheWireKeepsItsKeysTypesAndOrder) {
    const Dictionary d = BUSY.to_dictionary();
    const Array keys{"weapon", "ammo", "cooldown", "since_shot", "suppressed", "shot_index"};
    EXPECT_EQ(d.keys(), keys);
    const VariantType types[] = {VariantType::STRING, VariantType::INT,   VariantType::FLOAT,
                                 VariantType::FLOAT,  VariantType::FLOAT, VariantType::INT};
    size_t i = 0;
    for (const auto& [key, value] : d) EXPECT_EQ(value.type(), types[i++]) << key.to_string();

    // Written into a body's state, the entries follow what it holds.
    Dictionary body{{"position", Vector2(1.0f, 2.0f)}};
    BUSY.write_into(body);
    EXPECT_EQ(body.keys().front(), Variant("position"));
    EXPECT_EQ(body.size(), 7u);
}

TEST(WeaponNetState, SurvivesBothWaysAndHostileEntriesTakeAFreshHandlersValues) {
    EXPECT_EQ(WeaponNetState::from_dictionary(BUSY.to_dictionary()), BUSY);
    const Dictionary sent = BUSY.to_dictionary();
    EXPECT_EQ(WeaponNetState::from_dictionary(sent).to_dictionary(), sent);

    Dictionary hostile = sent;
    hostile.set("weapon", int64_t{7});
    hostile.erase("since_shot");
    hostile.set("shot_index", 118.0);
    NetStateReader reader(hostile);
    const WeaponNetState read = WeaponNetState::read_from(reader);
    EXPECT_EQ(read.weapon_path, "");
    EXPECT_EQ(read.since_shot, WeaponNetState::NEVER_FIRED);
    EXPECT_EQ(read.shot_index, 0);
    EXPECT_EQ(read.ammo, 42);
    EXPECT_EQ(reader.rejected(), "weapon, since_shot, shot_index");
}

}  // namespace
}  // namespace tarvik
