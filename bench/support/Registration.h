#pragma once
// What this benchmark program's start spent registering the types of everything it links (the
// shared main times it, once, before any benchmark runs).
namespace benchsupport {

struct RegistrationCost {
    double cpuNs = 0;   // the main thread's CPU time
    double wallNs = 0;  // from its start to its end
};
RegistrationCost RegistrationOfThisProcess();

}  // namespace benchsupport
