// Loading a scene whose nodes form one chain: every node names its parent by the whole path from
// the root, so the file grows with the square of the depth. Loading must stay linear in the
// file's size: the bytes per second are the same at every depth.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/variant_json.h"
#include "engine/object/class_db.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/node.h"

namespace tarvik {
namespace {

std::string chain_scene(int64_t depth) {
    std::string text = R"({"format": 1, "nodes": [{"name": "Root", "type": "Node"})";
    std::string parent = ".";
    for (int64_t i = 0; i < depth; ++i) {
        text += ",\n{\"name\": \"N\", \"type\": \"Node\", \"parent\": \"" + parent + "\"}";
        parent = i == 0 ? std::string("N") : parent + "/N";
    }
    return text + "]}";
}

void BM_SceneLoadChain(benchmark::State& state) {
    ClassDB::register_class<Node>();
    const std::string text = chain_scene(state.range(0));
    for (auto _ : state) {
        Variant data;
        const bool parsed = parse_json(text, data, nullptr);
        std::shared_ptr<SceneAsset> asset = SceneAsset::from_data(data, "bench/chain");
        std::unique_ptr<Node> tree = asset ? asset->create() : nullptr;
        if (!parsed || !tree) state.SkipWithError("the chain did not load");
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_SceneLoadChain)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvik
