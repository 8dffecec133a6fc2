#pragma once
// A frame animation on a canvas image: shows its sprites one after another, fSep seconds apart,
// repeating `loop` more times after the first pass, with callbacks on chosen frames. It keeps
// going in real time while the game's time is frozen.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/time/Routine.h"

namespace engine {
class Image;
class Sprite;
class ParticleSystem;
}  // namespace engine

class UiAnimation : public engine::Behaviour {
public:
    // A frame callback. Copies are the same callback, so the copy given to RegistMovieEvent
    // is the one that unregisters it.
    class delegateMovieEvent {
    public:
        delegateMovieEvent() = default;
        template <class F>
            requires(std::is_invocable_v<F&> && !std::is_same_v<std::decay_t<F>, delegateMovieEvent>)
        delegateMovieEvent(F&& fn)  // NOLINT: made from any callable, as callbacks are
            : fn_(std::make_shared<std::function<void()>>(std::forward<F>(fn))) {}
        void operator()() const {
            if (fn_ && *fn_) (*fn_)();
        }
        explicit operator bool() const { return fn_ && *fn_; }
        friend bool operator==(const delegateMovieEvent& a, const delegateMovieEvent& b) { return a.fn_ == b.fn_; }

    private:
        std::shared_ptr<std::function<void()>> fn_;
    };

    struct WaitUtil {
        // Ends once `time` real seconds have passed since it started (checked first at its start).
        static engine::Routine WaitForRealSeconds(float time);
    };

    std::string movieName;
    std::vector<engine::Ref<engine::Sprite>> lSprites;
    float fSep = 0.083f;
    bool aotoPlay = true;
    int loop = 9999;
    int _loop = 0;
    bool doPlay = false;
    bool SetNativeSize = true;
    float oldTimeScale = 1;                              // kept for the scenes
    engine::Ref<engine::ParticleSystem> _particleSystem;  // kept for the scenes
    std::function<void()> finishAction;
    bool hideWhenStop = true;
    engine::Ref<engine::Image> shower;
    int curFrame = 0;
    float fDelta = 0;
    std::map<int, std::vector<delegateMovieEvent>> dMovieEvents;

    int FrameCount() const { return static_cast<int>(lSprites.size()); }
    // Share of the sequence shown so far; 0 without frames.
    float process() const;
    float showerWidth() const;
    float showerHeight() const;

    void StartPlay();
    void Play(int iFrame);
    void PlayOnce(std::function<void()> backAction, bool finishShow);
    void PlayOnce(bool autoDestory);
    void PlayOnce() { PlayOnce(true); }
    void StopPlay();
    void Puase();
    void RegistMovieEvent(int frame, const delegateMovieEvent& delEvent);
    void UnregistMovieEvent(int frame, const delegateMovieEvent& delEvent);
    // Sends `functionName` to this object after `delay` real seconds (a receiver is required).
    void InvokeRealTime(const std::string& functionName, float delay);
    // Editing aid: frames in order of their sprites' names.
    void SortSprite();

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Reflect(engine::TypeInfo<UiAnimation>& t);

private:
    void PlayOnceByName() { PlayOnce(); }
};
