// Cost of one graph step over a level-sized tree: 10,000 nodes, every one with per-frame and
// physics callbacks, a few levels deep, mixed priorities. The argument multiplies the tree, so a
// run shows how the step's cost grows with it.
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

constexpr int NODES_PER_SIZE = 10'000;

// 10 areas x 10 groups x 99 leaves, plus the 110 inner nodes: 10,000 nodes with callbacks, times
// the size.
void build_tree(Node* root, int size) {
    constexpr int AREAS = 10, GROUPS = 10, LEAVES = 99;
    for (int a = 0; a < AREAS * size; ++a) {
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
    const int size = static_cast<int>(state.range(0));
    build_tree(graph.root(), size);
    graph.step_physics(1);  // builds the callback lists once
    for (auto _ : state) graph.step_physics(1);
    state.SetItemsProcessed(state.iterations() * NODES_PER_SIZE * size);
}
BENCHMARK(BM_SceneGraphStep)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tarvik
