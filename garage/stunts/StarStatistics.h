#pragma once
#include <string>

#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"

// The menu's star counter: stars earned over every level's possible three. Its count is the
// total the stunt list compares with each stunt's need, so the scene starts it first.
class StarStatistics : public engine::Behaviour {
public:
    static inline engine::Ref<StarStatistics> instance;

    std::string middleStr = "/";
    engine::Ref<engine::Text> currentText;
    int totalStarCounts = 0;
    int currentStarCount = 0;
    std::string starStrFormat = "D0";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void FreashStars();

    // A number in a display format: "D<n>" whole, at least n digits; "F<n>" n decimals.
    static std::string Format(double value, const std::string& format);

    static void Reflect(engine::TypeInfo<StarStatistics>& t);
};
