// Main of every benchmark program: the types of what it links register once, first.
#include <benchmark/benchmark.h>

#include "engine/core/Registration.h"

int main(int argc, char** argv) {
    engine::RegisterLinkedTypes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
