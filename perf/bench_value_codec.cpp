// Encoding and decoding a snapshot-sized value: the per-tick cost of replicating a room.
#include <benchmark/benchmark.h>

#include "engine/core/rng.h"
#include "engine/core/value_codec.h"

namespace tarvik {
namespace {

// About sixty entities, each a dictionary of the kinds of fields a snapshot carries.
Variant snapshot_value() {
    Rng rng(17);
    Dictionary entities;
    for (int i = 0; i < 60; ++i) {
        Dictionary entity;
        entity.set("kind", i % 3 == 0 ? "grunt" : "bullet");
        entity.set("hp", rng.randi_range(0, 200));
        entity.set("pos", Vector2(rng.randf_range(0, 4000), rng.randf_range(0, 270)));
        entity.set("vel", Vector2(rng.randf_range(-300, 300), rng.randf_range(-300, 300)));
        entity.set("facing", rng.randf() < 0.5f);
        entity.set("anim_time", static_cast<double>(rng.randf()));
        entity.set("flags", Array{rng.randi_range(0, 255), rng.randi_range(0, 255)});
        entities.set(1000 + i, std::move(entity));
    }
    return Dictionary{{"tick", 123456}, {"entities", std::move(entities)}};
}

void BM_ValueCodec(benchmark::State& state) {
    const Variant value = snapshot_value();
    const Bytes encoded = ValueCodec::encode(value);
    for (auto _ : state) {
        Bytes bytes = ValueCodec::encode(value);
        Variant decoded;
        const bool ok = ValueCodec::decode(bytes, decoded, nullptr);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(decoded);
    }
    // Each iteration moves the snapshot through both directions.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(encoded.size()) * 2);
    state.counters["snapshot_bytes"] = static_cast<double>(encoded.size());
}
BENCHMARK(BM_ValueCodec);

}  // namespace
}  // namespace tarvik
