// ArsenalRig: the run-state services plus pools, a silent audio service whose requests are
// heard through a recording room server, and a camera frame, for the knife and grenade suites.
// A player is built in code with its knife, grenade thrower and weapon handler; it has no
// states or shapes, so its step moves nothing and only steps its weapons, and the test feeds
// its input frame before every step.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../support/arena_rig.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/shape_def.h"
#include "engine/physics/static_body.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "game/components/hurtbox_component.h"
#include "game/core/camera_frame.h"
#include "game/core/layers.h"
#include "game/core/player_input.h"
#include "game/data/weapon_data.h"
#include "game/net/net_server.h"
#include "game/player/player.h"
#include "game/services/audio_manager.h"
#include "game/services/pools.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik::testing {

/// Holds the log quiet from before the services start until after they are gone (missing sound
/// files, the room's exit line).
struct QuietLog {
    LogCapture quiet;
};

struct ArsenalRig : QuietLog, ArenaRig {
    ArsenalRig() : ArenaRig(1) {
        frame = graph.root()->add_new_child<CameraFrame>();
        frame->set_rect(Rect2(0.0f, 0.0f, 480.0f, 270.0f));
    }

    /// A player at `at` with the packaged knife and grenade thrower and a handler with a gun.
    Player* add_player(Vector2 at, int facing = 1) {
        auto body = std::make_unique<Player>();
        body->slot = 0;
        body->facing = facing;
        body->input = PlayerInput::from_frame();
        body->set_position(at);
        body->set_collision_layer(0);
        body->set_collision_mask(0);
        auto* handler = body->add_new_child<WeaponHandler>();
        handler->set_name("WeaponHandler");
        body->add_child(instance("scenes/weapons/knife"))->set_name("Knife");
        body->add_child(instance("scenes/weapons/grenade_thrower"))->set_name("GrenadeThrower");
        player = graph.root()->add_child(std::move(body));
        auto gun = std::make_shared<WeaponData>();
        gun->projectile_scene = nullptr;  // the gun's readiness is all the knife tests read
        player->weapon_handler = handler;
        handler->equip(gun);
        return player;
    }

    /// A hurtbox of `team` on `layer` with a `size` rectangle, counting the hits it takes.
    HurtboxComponent* add_hurtbox(Vector2 at, Damage::Team team, uint32_t layer,
                                  Vector2 size = {12.0f, 20.0f}) {
        auto* box = graph.root()->add_new_child<HurtboxComponent>();
        box->team = team;
        box->set_collision_layer(layer);
        box->set_collision_mask(0);
        box->set_position(at);
        box->add_new_child<Collider>(ShapeDef::rectangle(size));
        box->hurt.connect([this, box](const HitRef& hit) { hits.push_back({box, *hit}); }, box);
        return box;
    }

    /// One frame of one physics step with the player's buttons and move axis held as given.
    void step(uint32_t buttons = 0, int frames = 1, float axis = 0.0f) {
        for (int i = 0; i < frames; ++i) {
            if (player != nullptr) player->input->advance(PlayerInput::encode(buttons, axis, 0));
            graph.step_physics(1);
        }
    }

    int hits_on(const HurtboxComponent* box) const {
        int n = 0;
        for (const auto& h : hits) n += h.box == box ? 1 : 0;
        return n;
    }

    int count(const std::string& key) const {
        int n = 0;
        for (const std::string& k : sounds->keys) n += k == key ? 1 : 0;
        return n;
    }

    struct Hit {
        const HurtboxComponent* box;
        HitData data;
    };

    CameraFrame* frame = nullptr;
    Player* player = nullptr;
    std::vector<Hit> hits;
};

}  // namespace tarvik::testing
