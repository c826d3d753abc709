#include "game/core/predicted_body.h"

#include "engine/core/value_codec.h"
#include "game/core/net_state_reader.h"

namespace tarvik {

// Every kind of body writes these two entries under the same keys as PlayerNetState and
// TankNetState do.
std::optional<Vector2> PredictedBody::position_of(const Dictionary& state) {
    Vector2 position;
    NetStateReader reader(state);
    reader.read("position", position);
    if (!reader.rejected().empty()) return std::nullopt;
    return position;
}

std::string PredictedBody::state_name_of(const Dictionary& state) {
    std::string name;
    NetStateReader(state).read("state", name);
    return name;
}

// Not part of any body's own state: the server adds it to the copy it acknowledges.
constexpr const char* INPUTS_GUESSED = "inputs_guessed";

void PredictedBody::mark_inputs_guessed(Dictionary& state) {
    state.set(INPUTS_GUESSED, true);
}

bool PredictedBody::inputs_guessed(const Dictionary& state) {
    return state.has(INPUTS_GUESSED);
}

void PredictedBody::write_inputs_guessed(ValueWriter& out) {
    out.key(INPUTS_GUESSED);
    out.boolean(true);
}

void PredictedBody::write_net_state(ValueWriter& out, bool guessed) const {
    Dictionary state = capture_net_state();
    if (guessed) mark_inputs_guessed(state);
    ValueCodec::encode_into(Variant(std::move(state)), out.buffer());
}

}  // namespace tarvik
