#include "ui/numbers/ModNumbers.h"

#include <cstdint>
#include <cstdlib>
#include <numeric>

#include "engine/core/Registration.h"

ENGINE_COMPONENT(ModNumbers)

int ModNumbers::GetMaxMod(int& a, int& b, int countLenght) {
    if (countLenght <= 0) return 1;
    // Every common divisor divides the gcd, so the search starts there instead of at countLenght.
    std::int64_t g = std::gcd(std::llabs(static_cast<long long>(a)), std::llabs(static_cast<long long>(b)));
    std::int64_t n = countLenght;
    if (g != 0 && g < n) n = g;
    while (n > 1 && g != 0 && g % n != 0) --n;
    a = static_cast<int>(a / n);
    b = static_cast<int>(b / n);
    return static_cast<int>(n);
}

void ModNumbers::CaculeteFraction() {
    resultNumerator = numerator;
    resultDenominator = denominator;
    if (maxModNumber <= 0) return;
    // 0 over 0 has every number as a divisor: it stays as it is.
    if (resultNumerator == 0 && resultDenominator == 0) return;
    while (GetMaxMod(resultNumerator, resultDenominator, maxModNumber) != 1) {
    }
}

void ModNumbers::Update() { CaculeteFraction(); }

void ModNumbers::Reflect(engine::TypeInfo<ModNumbers>& t) {
    t.field("numerator", &ModNumbers::numerator)
        .field("denominator", &ModNumbers::denominator)
        .field("resultNumerator", &ModNumbers::resultNumerator)
        .field("resultDenominator", &ModNumbers::resultDenominator)
        .field("maxModNumber", &ModNumbers::maxModNumber)
        .method("CaculeteFraction", &ModNumbers::CaculeteFraction);
}
