// ArenaRig: the run-state services plus pools and a silent audio service, played as the room
// server (the authority) with a recording server that keeps every relayed sound key, and
// helpers for walls and packaged scenes. The arsenal and vehicle suites build on it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/shape_def.h"
#include "engine/physics/static_body.h"
#include "engine/platform/command_line.h"
#include "engine/register_engine_classes.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "game/core/layers.h"
#include "game/net/net_server.h"
#include "game/services/audio_manager.h"
#include "game/services/pools.h"
#include "service_rig.h"

namespace tarvik::testing {

/// Keeps the keys of the sound requests that the room server would relay.
class SoundRecorder : public NetServer {
public:
    explicit SoundRecorder(int slot_count) : NetServer(nullptr, "TEST", slot_count) {}
    void queue_audio(const std::string& /*method*/, const Array& args, int /*slot_tag*/) override {
        if (!args.empty()) keys.push_back(args[0].as_string());
    }
    std::vector<std::string> keys;
};

struct ArenaRig : ServiceRig {
    explicit ArenaRig(int slots) {
        register_engine_classes();
        Node& root = *graph.root();
        pools = root.add_child(std::make_unique<Pools>());
        pools->start(CommandLine());
        audio = root.add_child(std::make_unique<AudioManager>());
        audio->start(CommandLine());
        audio->set_silent(true);
        // The room server is the authority too; it lets the test hear every sound request.
        go_online(slots);
        sounds =
            static_cast<SoundRecorder*>(net->adopt_server(std::make_unique<SoundRecorder>(slots)));
    }

    /// A static rectangle of `size` centred on `centre`.
    StaticBody* add_wall(Vector2 centre, Vector2 size, uint32_t layer = Layers::WORLD,
                         bool one_way = false) {
        auto* wall = graph.root()->add_new_child<StaticBody>();
        wall->set_collision_layer(layer);
        wall->set_position(centre);
        wall->add_new_child<Collider>(ShapeDef::rectangle(size))->set_one_way(one_way);
        return wall;
    }

    static std::unique_ptr<Node> instance(const std::string& path) {
        auto scene = ResourceLoader::load_as<SceneAsset>(path);
        EXPECT_NE(scene, nullptr) << path;
        return scene ? scene->create() : nullptr;
    }

    Pools* pools = nullptr;
    AudioManager* audio = nullptr;
    SoundRecorder* sounds = nullptr;
};

}  // namespace tarvik::testing
