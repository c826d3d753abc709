// PredictedBody: the two entries that the client reads of any body's acknowledged state, the
// world position and the state name, and what it gets when an ack lacks or garbles them.
#include "game/core/predicted_body.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "game/core/player_net_state.h"
#include "game/core/tank_net_state.h"

namespace tarvik {
namespace {

TEST(PredictedBody, ReadsThePositionAndStateNameOfEveryKind) {
    PlayerNetState soldier;
    soldier.position = {10.0f, -4.0f};
    soldier.state_name = "Run";
    TankNetState tank;
    tank.position = {300.0f, 2.5f};
    tank.state_name = "Driving";
    EXPECT_EQ(PredictedBody::position_of(soldier.to_dictionary()), Vector2(10.0f, -4.0f));
    EXPECT_EQ(PredictedBody::state_name_of(soldier.to_dictionary()), "Run");
    EXPECT_EQ(PredictedBody::position_of(tank.to_dictionary()), Vector2(300.0f, 2.5f));
    EXPECT_EQ(PredictedBody::state_name_of(tank.to_dictionary()), "Driving");

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Variant unusable[] = {Variant(), Variant("10,4"), Variant(Array{1, 2}),
                                Variant(Vector2(nan, 0.0f))};
    for (const Variant& value : unusable) {
        SCOPED_TRACE(value.to_string());
        Dictionary ack{{"state", int64_t{3}}};
        if (!value.is_nil()) ack.set("position", value);
        EXPECT_EQ(PredictedBody::position_of(ack), std::nullopt);
        EXPECT_EQ(PredictedBody::state_name_of(ack), "");
    }
}

}  // namespace
}  // namespace tarvik
