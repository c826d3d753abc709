// Drawing's CPU side: walking the tree into the frame's draw list, sorting it by layer, z and
// tree order, and merging it into batches, for a busy scene of 5,000 sprites and 2,000
// particles (what a heavy fight on screen may hold). The argument multiplies the scene, so a run
// shows how the cost grows with it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/particles.h"
#include "engine/render/screen_layer.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/render/viewport.h"
#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

constexpr int SPRITES = 5000;
constexpr int PARTICLE_EMITTERS = 4;
constexpr int PARTICLES_PER_EMITTER = 500;

// Actors of a few sprites each, one atlas per actor out of a handful, some flashed, across three z
// levels and a screen layer: enough variety that sorting and batch breaks are exercised.
void build_scene(SceneGraph& graph, std::vector<std::shared_ptr<Texture>>& atlases, int size) {
    for (int i = 0; i < 4; ++i) atlases.push_back(Texture::from_image(Image(128, 128)));
    auto flash = std::make_shared<Material>();
    flash->flash_amount = 0.5f;

    Node* root = graph.root();
    auto* camera = root->add_new_child<Camera>();
    camera->set_position({240, 135});
    camera->make_current();
    auto* hud = root->add_new_child<ScreenLayer>();
    hud->layer = 40;

    constexpr int SPRITES_PER_ACTOR = 5;
    for (int actor = 0; actor < SPRITES * size / SPRITES_PER_ACTOR; ++actor) {
        Node* parent = actor % 20 == 0 ? static_cast<Node*>(hud) : root;
        auto* body = parent->add_new_child<Transformable>();
        body->set_position(
            {static_cast<float>(actor % 40) * 12.0f, static_cast<float>(actor / 40) * 2.0f});
        body->set_z_index(actor % 3 - 1);
        if (actor % 7 == 0) body->set_material(flash);
        for (int part = 0; part < SPRITES_PER_ACTOR; ++part) {
            auto* sprite = body->add_new_child<Sprite>();
            sprite->set_texture(atlases[static_cast<size_t>(actor) % atlases.size()]);
            sprite->set_hframes(8);
            sprite->set_vframes(8);
            sprite->set_frame(part * 3);
            sprite->set_position({static_cast<float>(part) * 3.0f, 0.0f});
            sprite->set_use_parent_material(true);
        }
    }
    for (int e = 0; e < PARTICLE_EMITTERS * size; ++e) {
        auto* emitter = root->add_new_child<Particles>();
        emitter->set_position({60.0f + static_cast<float>(e) * 100.0f, 150.0f});
        emitter->set_amount(PARTICLES_PER_EMITTER);
        emitter->set_lifetime(100.0f);
        emitter->set_explosiveness(1.0f);
        emitter->initial_velocity_min = 10.0f;
        emitter->initial_velocity_max = 80.0f;
        emitter->set_emitting(true);
        emitter->advance(0.5);
    }
}

void BM_RenderBatch(benchmark::State& state) {
    SceneGraph graph;
    std::vector<std::shared_ptr<Texture>> atlases;
    build_scene(graph, atlases, static_cast<int>(state.range(0)));
    Viewport& viewport = graph.extension<Viewport>();
    size_t commands = 0, vertices = 0;
    for (auto _ : state) {
        const DrawList& list = viewport.collect_draw_list();
        commands = list.commands.size();
        vertices = list.vertices.size();
        benchmark::DoNotOptimize(list.vertices.data());
        benchmark::ClobberMemory();
    }
    state.counters["batches"] = static_cast<double>(commands);
    state.counters["quads"] = static_cast<double>(vertices / 6);
}
BENCHMARK(BM_RenderBatch)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvik
