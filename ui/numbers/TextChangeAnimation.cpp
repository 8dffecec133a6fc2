#include "ui/numbers/TextChangeAnimation.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundGroups.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Registration.h"
#include "engine/time/Time.h"
#include "ui/numbers/NumberText.h"

using engine::Log;
using engine::Time;

ENGINE_COMPONENT(TextChangeAnimation)

TextChangeAnimation::Callback TextChangeAnimation::MakeCallback(std::function<void()> fn) {
    if (!fn) return nullptr;
    return std::make_shared<const std::function<void()>>(std::move(fn));
}

engine::Text* TextChangeAnimation::FindText() {
    if (!text) text = GetComponent<engine::Text>();
    return text.get();
}

void TextChangeAnimation::Start() { FindText(); }

int TextChangeAnimation::GetNume() {
    engine::Text* shown = FindText();
    if (!shown) {
        Log::Error("TextChangeAnimation: no text to read a number from", this);
        return 0;
    }
    return numbertext::ReadInt(shown->text(), this);
}

void TextChangeAnimation::FreshText(int value) {
    if (engine::Text* shown = FindText()) shown->SetText(std::to_string(value));
}

float TextChangeAnimation::GetTime() const { return ignoreTimeScale ? Time::realtimeSinceStartup() : Time::time(); }

float TextChangeAnimation::GetDeltaTime() const {
    return ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
}

void TextChangeAnimation::ChangeNum(int num, Callback eve, bool, float time) {
    if (currentNum == 0) currentNum = GetNume();
    // A running roll is judged by where it is going, not by what it shows on the way.
    int compared = isStartChange ? targetNum : currentNum;
    if (num == compared) return;
    if (eve && !(EndEvent.size() == 1 && EndEvent.front() == eve)) EndEvent.push_back(std::move(eve));
    upChange = currentNum < num;
    downChange = !upChange;
    startTime = GetTime();
    if (isStartChange) {
        targetNum = num;
        return;
    }
    if (time > 0) changeTime = time;
    targetNum = num;
    isStartChange = true;
    isEnd = false;
    speed = std::fabs(speed);
    tempCurrentValue = static_cast<float>(currentNum);
    startNum = static_cast<float>(currentNum);
    PlaySoundEffect();
}

void TextChangeAnimation::Update() {
    if (!isStartChange) {
        if (OwnVoicePlaying()) StopSoundEffect();
        return;
    }
    // Keeps the sound looping for as long as the roll runs. A silent voice may already serve
    // another group, so the group is asked again rather than the old voice.
    if (soundEffect && !OwnVoicePlaying()) PlaySoundEffect();
    Advance();
}

void TextChangeAnimation::Advance() {
    if (isSpeedIncrease) {
        float rate = std::fabs(speed);
        if (!(rate > 0) || !std::isfinite(rate)) {
            // A speed of 0 would roll for ever.
            Log::Warning("TextChangeAnimation: speed 0 cannot roll; the target is shown at once", this);
            Finish();
            return;
        }
        tempCurrentValue = engine::Mathf::MoveTowards(tempCurrentValue, static_cast<float>(targetNum), rate * GetDeltaTime());
    } else {
        // A roll without duration ends at once instead of dividing by zero.
        double t = changeTime > 0 ? (GetTime() - startTime) / changeTime : 1.0;
        t = std::isfinite(t) ? std::clamp(t, 0.0, 1.0) : 1.0;
        tempCurrentValue = static_cast<float>(startNum + (static_cast<double>(targetNum) - startNum) * t);
    }
    currentNum = numbertext::Truncate(tempCurrentValue);
    FreshText(currentNum);
    // Compared as floats: a large target rounds, and the rolling value reaches the rounded one.
    float goal = static_cast<float>(targetNum);
    if ((upChange && tempCurrentValue >= goal) || (downChange && tempCurrentValue <= goal)) Finish();
}

void TextChangeAnimation::Finish() {
    currentNum = targetNum;
    tempCurrentValue = static_cast<float>(targetNum);
    FreshText(targetNum);
    ResetData();
    isEnd = true;
    // Taken first: a callback may start the next roll with callbacks of its own.
    std::vector<Callback> callbacks;
    callbacks.swap(EndEvent);
    for (auto& callback : callbacks) {
        if (!callback || !*callback) continue;
        try {
            (*callback)();
        } catch (const std::exception& e) {
            Log::Error(std::string("TextChangeAnimation: an end callback failed: ") + e.what(), this);
        } catch (...) {
            Log::Error("TextChangeAnimation: an end callback failed", this);
        }
    }
}

bool TextChangeAnimation::OwnVoicePlaying() const {
    engine::AudioSource* voice = soundEffect.get();
    if (!voice || soundName.empty()) return false;
    auto voices = engine::SoundGroups::PlayingVoices(soundName);
    return std::find(voices.begin(), voices.end(), voice) != voices.end();
}

void TextChangeAnimation::PlaySoundEffect() {
    if (soundName.empty()) return;
    soundEffect = engine::SoundGroups::Play(soundName);
}

void TextChangeAnimation::StopSoundEffect() {
    // Stopping the group stops the kept voice while it is still ours, and only then.
    if (!soundName.empty()) engine::SoundGroups::Stop(soundName);
    soundEffect = nullptr;
}

void TextChangeAnimation::ResetData() {
    isStartChange = false;
    upChange = false;
    downChange = false;
    isEnd = false;
    StopSoundEffect();
}

void TextChangeAnimation::TestChange() {
    ResetData();
    currentNum = 1;
    FreshText(1);
    ChangeNum(targetNum);
}

void TextChangeAnimation::OnDisable() {
    // A hidden counter must not leave its sound looping; a running roll takes it up again.
    if (OwnVoicePlaying()) soundEffect->Stop();
}

void TextChangeAnimation::Reflect(engine::TypeInfo<TextChangeAnimation>& t) {
    t.field("text", &TextChangeAnimation::text)
        .field("changeTime", &TextChangeAnimation::changeTime)
        .field("speed", &TextChangeAnimation::speed)
        .field("ignoreTimeScale", &TextChangeAnimation::ignoreTimeScale)
        .field("isSpeedIncrease", &TextChangeAnimation::isSpeedIncrease)
        .field("soundName", &TextChangeAnimation::soundName)
        .field("isStartChange", &TextChangeAnimation::isStartChange)
        .field("targetNum", &TextChangeAnimation::targetNum)
        .field("currentNum", &TextChangeAnimation::currentNum)
        .method("TestChange", &TextChangeAnimation::TestChange);
}
