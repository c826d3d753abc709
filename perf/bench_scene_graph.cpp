// Cost of one graph step over a level-sized tree: 10,000 nodes, every one with per-frame and
// physics callbacks, a few levels deep, mixed priorities.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/scene/scene_graph.h"

namespace tarvik {
namespace {

class CountingNode : public Node {
public:
    explicit CountingNode(int priority) {
        set_process(true);
        set_physics_process(true);
        set_process_priority(priority);
        set_physics_process_priority(priority);
    }
    uint64_t calls = 0;

protected:
    void _process(double /*delta*/) override { ++calls; }
    void _physics_process(double /*delta*/) override { ++calls; }
};

// 10 areas x 10 groups x 99 leaves, plus the 110 inner nodes: 10,000 nodes with callbacks.
void build_tree(Node* root) {
    constexpr int AREAS = 10, GROUPS = 10, LEAVES = 99;
    for (int a = 0; a < AREAS; ++a) {
        Node* area = root->add_child(std::make_unique<CountingNode>(0));
        for (int g = 0; g < GROUPS; ++g) {
            Node* group = area->add_child(std::make_unique<CountingNode>(g % 3));
            for (int l = 0; l < LEAVES; ++l)
                group->add_child(std::make_unique<CountingNode>(l % 5 - 2));
        }
    }
}

void BM_SceneGraphStep(benchmark::State& state) {
    SceneGraph graph;
    build_tree(graph.root());
    graph.step_physics(1);  // builds the callback lists once
    for (auto _ : state) graph.step_physics(1);
    state.SetItemsProcessed(state.iterations() * 10'000);
}
BENCHMARK(BM_SceneGraphStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvik
