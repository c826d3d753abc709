/*
 * Gives points to the first player body that enters the area, then lifts and fades the visual
 * before freeing the node. _ready sets the collision filter, connects the touch signal and starts
 * the hop of a dropped bonus, so hop_on_spawn has to be set before it runs. From then on _process
 * bobs a placed bonus, or ages, blinks and expires a dropped one. A touch sets _collected, which
 * keeps _process from hiding or freeing the node during the collect animation.
 */
#include "game/props/score_bonus.h"

#include <cmath>
#include <numbers>

#include "engine/core/rng.h"
#include "engine/render/transformable.h"
#include "engine/scene/scene_graph.h"
#include "engine/scene/tween.h"
#include "game/core/layers.h"
#include "game/core/players.h"
#include "game/player/player.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/services.h"

namespace tarvik {

namespace {

// The bob's phase is a look only; nothing compares it across peers.
Rng& phase_rng() {
    static Rng rng{0xb0bu};
    return rng;
}

}  // namespace

ScoreBonus::ScoreBonus() {
    set_process(true);
}

void ScoreBonus::bind(ClassBuilder<ScoreBonus>& b) {
    b.property("points", &ScoreBonus::points)
        .property("sound_key", &ScoreBonus::sound_key)
        .property("bob_amplitude", &ScoreBonus::bob_amplitude)
        .property("bob_speed", &ScoreBonus::bob_speed)
        .property("hop_on_spawn", &ScoreBonus::hop_on_spawn)
        .property("hop_height", &ScoreBonus::hop_height)
        .property("drop_lifetime", &ScoreBonus::drop_lifetime);
}

void ScoreBonus::_ready() {
    set_collision_layer(Layers::PICKUP);
    set_collision_mask(Layers::PLAYER);
    set_monitoring(true);
    set_monitorable(false);
    body_entered.connect([this](Node* body) { _on_body_entered(body); }, this);
    _visual = get_node_as<Transformable>("Visual");
    // A random start keeps bonuses that are placed side by side from bobbing in step.
    _bob_clock = phase_rng().randf_range(0.0f, 2.0f * std::numbers::pi_v<float>);
    if (hop_on_spawn && _visual != nullptr) {
        const Vector2 rest = _visual->position();
        // The two moves run one after the other: up to 14 px above the origin by default, slowing
        // down, then down to y 0, speeding up, 0.4 s in all. Only x is taken from the rest
        // position.
        Tween* hop = graph()->create_tween(_visual);
        hop->tween_property(_visual, "position",
                            Variant(Vector2(rest.x, -static_cast<float>(hop_height))), HOP_UP_TIME)
            .set_trans(TransitionType::QUAD)
            .set_ease(EaseType::OUT);
        hop->tween_property(_visual, "position", Variant(Vector2(rest.x, 0.0f)), HOP_DOWN_TIME)
            .set_trans(TransitionType::QUAD)
            .set_ease(EaseType::IN);
    }
}

void ScoreBonus::_process(double delta) {
    _bob_clock += delta;
    if (_collected || _visual == nullptr) return;
    // A placed bonus leaves through this branch, so it never ages, blinks or expires.
    if (!hop_on_spawn) {
        if (bob_amplitude > 0.0) {
            const float y = _bob_wave.at(_bob_clock, bob_speed, bob_amplitude);
            _visual->set_position({_visual->position().x, y});
        }
        return;
    }
    if (drop_lifetime <= 0.0) return;
    _age += delta;
    if (_age > drop_lifetime - BLINK_LEAD) {
        // With a life of 8 s blinking starts after 6.5 s, in turns of 0.1 s: at 6.55 the whole
        // part is 65, so it is hidden; at 6.65 it is 66, so it shows.
        _visual->set_visible(static_cast<int64_t>(std::floor(_age * BLINK_RATE)) % 2 == 0);
    }
    if (_age >= drop_lifetime) queue_free();
}

void ScoreBonus::_on_body_entered(Node* body) {
    // During the collect animation the node still exists, and a second player touching it must not
    // be paid again.
    if (_collected || body == nullptr || !body->is_in_group(Players::GROUP)) return;
    _collected = true;
    const auto* player = dynamic_cast<const Player*>(body);
    if (GameState* state = Services::of(this).game_state()) {
        // A body in the players' group that is not a Player still collects the bonus, with the
        // points going to slot -1.
        state->add_score(points, global_position(), player != nullptr ? player->slot : -1);
    }
    if (Events* events = Services::of(this).events()) {
        events->pickup_collected.emit(KIND, Variant(points), global_position());
    }
    if (AudioManager* audio = Services::of(this).audio_manager()) audio->play_sfx(sound_key);
    // Monitoring goes off a little later, by a deferred call; until then _collected turns further
    // touches away.
    graph()->call_deferred([this] { set_monitoring(false); }, this);
    if (_visual == nullptr) {
        queue_free();
        return;
    }
    // A dropped bonus may be caught in a hidden turn of its blinking, and the animation would then
    // not be seen.
    _visual->show();
    Tween* rise = graph()->create_tween(this);
    // The rise and the fade run side by side; chain then makes the callback wait for both, so the
    // node is not freed halfway.
    rise->set_parallel(true);
    rise->tween_property(_visual, "position",
                         Variant(_visual->position() - Vector2(0.0f, COLLECT_RISE)), COLLECT_TIME);
    rise->tween_property(_visual, "modulate", Variant(Color(1.0f, 1.0f, 1.0f, 0.0f)), COLLECT_TIME);
    rise->chain().tween_callback([this] { queue_free(); });
}

}  // namespace tarvik
