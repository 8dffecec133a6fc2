// Main of every benchmark program: the types of what it links register once, first.
#include <benchmark/benchmark.h>

#include <time.h>

#include "bench/support/Registration.h"
#include "engine/core/Registration.h"

namespace {
// Holds zeros until main fills it, before any benchmark can ask.
benchsupport::RegistrationCost registration;

double Ns(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    // As a double, 2 s and 5 ns give 2000000005 exactly.
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}
}  // namespace

benchsupport::RegistrationCost benchsupport::RegistrationOfThisProcess() { return registration; }

int main(int argc, char** argv) {
    const double cpu = Ns(CLOCK_THREAD_CPUTIME_ID), wall = Ns(CLOCK_MONOTONIC);
    engine::RegisterLinkedTypes();
    // Braces evaluate left to right, matching the order of cpuNs and wallNs.
    registration = {Ns(CLOCK_THREAD_CPUTIME_ID) - cpu, Ns(CLOCK_MONOTONIC) - wall};
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows; anything left stops the run with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
