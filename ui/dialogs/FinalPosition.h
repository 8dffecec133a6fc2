#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

namespace engine {
class Transform;
}

// An anchor point of the UI: dialogs open under the FWindow anchor, coins fly to the Money one.
// Enabled anchors list themselves; the one enabled last wins for its type.
class FinalPosition : public engine::Behaviour {
public:
    enum class PositionType {
        Money = 0,
        Gold = 1,
        Hp = 2,
        LevelTime = 3,
        ChallengeTime = 4,
        Score = 5,
        Bullet = 6,
        Gun = 7,
        None = 8,
        Oil = 9,
        FWindow = 10,
        CheckPoints = 11,
        TokenKeys = 12,
    };

    static inline std::vector<engine::Ref<FinalPosition>> positionList;
    PositionType positionType = PositionType::Money;

    static void AddToList(FinalPosition* target);
    static void RemoveFromList(FinalPosition* target);
    // The latest registered live anchor of the type, or null.
    static FinalPosition* GetFinalPosition(PositionType positionType);
    // The FWindow anchor, else the object named "FWindow"; null (logged) when neither exists.
    static engine::Transform* GetFWindow();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeInfo<FinalPosition>& t);
};

ENGINE_ENUM_NAMES(FinalPosition::PositionType, {"Money", FinalPosition::PositionType::Money},
                  {"Gold", FinalPosition::PositionType::Gold}, {"Hp", FinalPosition::PositionType::Hp},
                  {"LevelTime", FinalPosition::PositionType::LevelTime},
                  {"ChallengeTime", FinalPosition::PositionType::ChallengeTime},
                  {"Score", FinalPosition::PositionType::Score}, {"Bullet", FinalPosition::PositionType::Bullet},
                  {"Gun", FinalPosition::PositionType::Gun}, {"None", FinalPosition::PositionType::None},
                  {"Oil", FinalPosition::PositionType::Oil}, {"FWindow", FinalPosition::PositionType::FWindow},
                  {"CheckPoints", FinalPosition::PositionType::CheckPoints},
                  {"TokenKeys", FinalPosition::PositionType::TokenKeys})
