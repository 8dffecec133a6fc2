#pragma once
// Reward screens' payouts, bound to their buttons and video buttons: a plain coin reward with a
// fly-in, and doubling a shown reward once.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/time/Routine.h"

namespace engine {
class Text;
}
class TextChangeAnimation;

class RewardResponses : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> cashAnim;
    engine::Ref<engine::Text> cashAnimText;
    engine::Ref<engine::Text> TargetText;
    engine::Ref<engine::Text> TargetTotalText;
    engine::Ref<engine::Text> TargetMultiText;
    // The shown reward was doubled; a second doubling is refused.
    bool doubled = false;

    void CoinReward(int coin);
    // Both pay nothing when refused or when the shown numbers are not whole numbers.
    void CoinRewardCountWithAnim(float Count);
    void CoinRewardWithAnim(float pesent);
    void ToggleWatchAdButton();

    void Start() override;
    static void Reflect(engine::TypeInfo<RewardResponses>& t);

    // The whole number a text shows; none (logged) otherwise.
    static std::optional<int> WholeNumber(const engine::Text* text);
    static std::optional<int> WholeNumber(const std::string& s, const engine::Object* context);

private:
    void CountUp(int r, int rTo, std::optional<int> t, int tTo, int paid);
    engine::Routine DoAnim(engine::Ref<engine::Text> numberText, int from, int to, float time,
                           std::function<void()> callback);
};

// The double-reward button of a win panel: pays "+" amount with its tweens, or the level's coins
// once more.
class RewardMoneyScript : public engine::Behaviour {
public:
    engine::Ref<engine::Text> showMoney;
    engine::Ref<engine::Text> Extratext;
    engine::Ref<TextChangeAnimation> Oextrat, Totaltext;
    bool doubled = false;
    // The coins the level's HUD counted; set by the level scene.
    static inline std::function<int()> levelCoinTally;

    void RewardMoney(int num);
    void LevelRewardMultiply();
    static void Reflect(engine::TypeInfo<RewardMoneyScript>& t);
};
