#pragma once
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

// Shows a fraction reduced by its common factors up to maxModNumber, every frame.
class ModNumbers : public engine::Behaviour {
public:
    int numerator = 0;
    int denominator = 0;
    int resultNumerator = 0;
    int resultDenominator = 0;
    int maxModNumber = 100;

    void CaculeteFraction();
    // The largest n from countLenght down to 1 dividing both; divides both by it. 1 when countLenght <= 0.
    static int GetMaxMod(int& a, int& b, int countLenght);

    void Update() override;

    static void Reflect(engine::TypeInfo<ModNumbers>& t);
};
