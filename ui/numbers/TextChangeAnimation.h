#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

// Rolls the integer on a text to a new one, over a fixed time or at a fixed speed, with an
// optional looping sound group and callbacks at the end (coin and goods counters, rewards).
class TextChangeAnimation : public engine::Behaviour {
public:
    // Shared so a caller that passes the same callback again is recognised.
    using Callback = std::shared_ptr<const std::function<void()>>;
    static Callback MakeCallback(std::function<void()> fn);

    engine::Ref<engine::Text> text;
    float changeTime = 1;
    float speed = 1;
    bool ignoreTimeScale = true;
    bool isSpeedIncrease = false;
    std::string soundName;
    // The voice of soundName playing for the roll; null when none plays.
    engine::Ref<engine::AudioSource> soundEffect;
    std::vector<Callback> EndEvent;
    bool isStartChange = false;
    int targetNum = 0;
    int currentNum = 0;
    float tempCurrentValue = 0;
    float startNum = 0;
    bool upChange = false;
    bool downChange = false;
    bool isEnd = false;
    float startTime = 0;

    // Starts a roll to num, or retargets the running one. A time above 0 replaces changeTime
    // for a new roll. isspeed is not used.
    void ChangeNum(int num, Callback eve = nullptr, bool isspeed = false, float time = 0);
    // The integer on the text; 0 (logged) when it holds none.
    int GetNume();
    int GetTargetNum() const { return targetNum - currentNum; }
    void FreshText(int value);
    float GetTime() const;
    float GetDeltaTime() const;
    void PlaySoundEffect();
    void StopSoundEffect();
    void ResetData();
    void TestChange();

    void Start() override;
    void Update() override;
    void OnDisable() override;

    static void Reflect(engine::TypeInfo<TextChangeAnimation>& t);

private:
    // The kept voice still plays this component's group (voices are pooled and reused).
    bool OwnVoicePlaying() const;
    void Advance();
    void Finish();
    engine::Text* FindText();
};
