/*
 * Switches the body between three collision shapes, matched by index to the stance value. A change
 * goes through set(), which asks can_take() for headroom and then calls apply(). The body shape
 * changes at once, while the hurt shape follows in a deferred call that reads the stance again
 * when it runs.
 */
#include "game/player/player_stances.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/render/transformable.h"
#include "engine/scene/scene_graph.h"
#include "game/components/hurtbox_component.h"
#include "game/core/layers.h"
#include "game/player/player.h"

namespace tarvik {
namespace {

constexpr const char* SHAPE_NAMES[3] = {"StandingShape", "CrouchShape", "ProneShape"};

size_t index_of(PlayerStances::Kind value) {
    // Clamps to the last slot, so a value outside the enum is treated as prone rather than
    // indexing past the arrays.
    return std::min<size_t>(static_cast<size_t>(value), 2);
}

}  // namespace

void PlayerStances::find_shapes() {
    for (size_t i = 0; i < _body_shapes.size(); ++i) {
        _body_shapes[i] = _body.get_node_as<Collider>(SHAPE_NAMES[i]);
        _hurt_shapes[i] = _body.hurtbox != nullptr
                              ? _body.hurtbox->get_node_as<Collider>(SHAPE_NAMES[i])
                              : nullptr;
    }
}

Vector2 PlayerStances::body_size(Kind value) const {
    const Collider* shape = _body_shapes[index_of(value)];
    return shape != nullptr ? shape->size() : Vector2();
}

bool PlayerStances::can_take(Kind value) {
    // Height gained by the change: from 20 px to 36 px gives 16, so the body is tested 16 px
    // upwards (negative y). A missing target shape has height 0 and passes without a test.
    const float extra = body_size(value).y - body_size(_body.stance).y;
    if (extra <= 0.0f) return true;
    // One-way floors never block standing up: only WORLD counts.
    return !_body.test_move(_body.global_transform(), Vector2(0.0f, -extra), Layers::WORLD);
}

bool PlayerStances::set(Kind value) {
    // The current stance succeeds without touching the shapes; only apply() sets them again.
    if (value == _body.stance) return true;
    if (!can_take(value)) return false;
    apply(value);
    return true;
}

void PlayerStances::apply(Kind value) {
    _body.stance = value;
    const size_t current = index_of(value);
    for (size_t i = 0; i < _body_shapes.size(); ++i) {
        if (_body_shapes[i] != nullptr) _body_shapes[i]->set_disabled(i != current);
    }
    // The physics step may be reporting the hurtbox's overlaps right now.
    if (SceneGraph* tree = _body.graph()) {
        // After two changes in one frame both calls apply the latest stance, so the hurt shape
        // cannot end up on the older one.
        tree->call_deferred([this] { _apply_hurt_shapes(); }, &_body);
    } else {
        _apply_hurt_shapes();
    }
    if (Transformable* torso = _body.sprites.torso) {
        switch (value) {
            case Kind::CROUCHING:
                torso->set_position(torso_offset_crouching);
                break;
            case Kind::PRONE:
                torso->set_position(torso_offset_prone);
                break;
            case Kind::STANDING:
                torso->set_position(torso_offset_standing);
                break;
        }
    }
    _body.life.refresh_shield();
}

void PlayerStances::_apply_hurt_shapes() {
    const size_t current = index_of(_body.stance);
    for (size_t i = 0; i < _hurt_shapes.size(); ++i) {
        if (_hurt_shapes[i] != nullptr) _hurt_shapes[i]->set_disabled(i != current);
    }
}

}  // namespace tarvik
