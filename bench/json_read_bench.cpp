// The data-file reader against the JSON library's own plain parse of the same text, in one run:
// the reader builds the same document and may stop on a quit, and should cost at most 1.5x.
// ratio = reader time / plain parse time, the two timed alternately in every iteration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/JsonReader.h"

namespace {

enum Shape { kObjects, kArrays, kLongStrings };

// 100,000 small objects in one array (a long reply's game list), as many short arrays in one
// array, or a few very long strings.
std::string Text(Shape shape) {
    std::string s = "[";
    if (shape == kLongStrings) {
        for (int i = 0; i < 10; ++i) s += (i ? ",\"" : "\"") + std::string(100000, 'a' + i) + "\"";
    } else {
        for (int i = 0; i < 100000; ++i) {
            if (i) s += ',';
            s += shape == kObjects ? R"({"game_id":"g)" + std::to_string(i) + R"(","rating_value":4.5})"
                                   : "[" + std::to_string(i) + ",[" + std::to_string(i) + "]]";
        }
    }
    return s + "]";
}

double Seconds(std::chrono::steady_clock::time_point from) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

void BM_ReaderAgainstPlainParse(benchmark::State& state) {
    const std::string text = Text(static_cast<Shape>(state.range(0)));
    double plain = 0, reader = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        auto library = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(library.size());
        plain += Seconds(start);

        start = std::chrono::steady_clock::now();
        nlohmann::json ours;
        if (!engine::ParseJson(text, "bench", ours)) state.SkipWithError("the reader refused the text");
        benchmark::DoNotOptimize(ours.size());
        reader += Seconds(start);
    }
    state.counters["plain_ms"] = plain * 1e3 / static_cast<double>(state.iterations());
    state.counters["reader_ms"] = reader * 1e3 / static_cast<double>(state.iterations());
    state.counters["ratio"] = plain > 0 ? reader / plain : 0;
}
BENCHMARK(BM_ReaderAgainstPlainParse)
    ->ArgName("shape")
    ->Arg(kObjects)
    ->Arg(kArrays)
    ->Arg(kLongStrings)
    ->Unit(benchmark::kMillisecond);

}  // namespace
