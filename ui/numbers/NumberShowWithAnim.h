#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/time/Routine.h"

namespace engine {
class Text;
}

// A number on a text that counts to each new number over one second with "GetReward".
// Numbers given while it counts are dropped; the coin display built on it gives them again.
class NumberShowWithAnim : public engine::Behaviour {
public:
    // Timed steps on real time, for the displays' sequences.
    struct WaitUtil {
        // Ends once `time` real seconds have passed since it started; checked at once, then per frame.
        struct WaitForRealSeconds : engine::RoutineAwaitable<WaitForRealSeconds> {
            float time;
            explicit WaitForRealSeconds(float t) : time(t) {}
            bool await_ready() const { return !(time > 0); }
            engine::RoutineWait MakeWait() const;
        };
    };

    engine::Ref<engine::Text> text;
    int money = 0;
    bool firstEnter = true;
    bool FreshFlag = true;

    void FreashCoins(int targetNumber);
    void StartUpdate();
    void StopUpdate();
    // Counts from..to on numberText over time seconds of game time (real time while the game
    // is paused), then runs callback.
    engine::Routine DoAnim(engine::Ref<engine::Text> numberText, int from, int to, float time,
                           std::function<void()> callback);

    void OnEnable() override;
    void OnDisable() override;
    virtual engine::Routine DoUpdate();

    static void Reflect(engine::TypeInfo<NumberShowWithAnim>& t);

protected:
    engine::Text* FindText();

private:
    engine::RoutineHandle updateLoop_;
    engine::RoutineHandle countAnim_;
};
