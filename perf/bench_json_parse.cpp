// Parsing a large JSON object: a save holding many level records, keyed by level id. Parsing must
// stay linear in the number of keys, so the time per key is the same at both sizes.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/variant_json.h"

namespace tarvik {
namespace {

std::string save_with_level_records(int64_t count) {
    Dictionary records;
    records.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        records.set("level_" + std::to_string(i),
                    Dictionary{{"best_score", i * 10}, {"best_time", 61.5}, {"stars", i % 4}});
    }
    return to_json(Dictionary{{"version", 2}, {"level_records", std::move(records)}});
}

void BM_JsonParse(benchmark::State& state) {
    const std::string text = save_with_level_records(state.range(0));
    for (auto _ : state) {
        Variant out;
        const bool ok = parse_json(text, out, nullptr);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_JsonParse)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tarvik
