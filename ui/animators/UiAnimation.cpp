/*
 * Plays a list of sprites on an image like a film strip. Update gathers time and asks Play for the
 * next frame; Play shows it, runs that frame's callbacks, and at the end either wraps round or
 * calls StopPlay, which runs the finish action. The state shared by these steps is curFrame,
 * fDelta, the repeat counter _loop and doPlay, without which Play shows nothing. Callbacks and
 * finish actions may call back into the animation, so the order of steps inside Play and StopPlay
 * matters.
 */
#include "ui/animators/UiAnimation.h"

#include <algorithm>
#include <cctype>

#include "core/time/TimeManager.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Log.h"
#include "engine/core/Registration.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

ENGINE_COMPONENT(UiAnimation)

using engine::Ref;

engine::Routine UiAnimation::WaitUtil::WaitForRealSeconds(float time) {
    const float start = engine::Time::realtimeSinceStartup();
    while (engine::Time::realtimeSinceStartup() - start < time) co_await engine::NextFrame{};
}

void UiAnimation::Awake() {
    shower = GetComponent<engine::Image>();
    _loop = loop;
    if (movieName.empty()) movieName = "movieName";
}

void UiAnimation::Start() {
    if (aotoPlay) StartPlay();
}

void UiAnimation::Update() {
    if (!doPlay) return;
    // Game time, unless the game is frozen: then real time, so the animation keeps going.
    const float scale = TimeManager::UnSafeInstance() ? TimeManager::scale() : engine::Time::timeScale();
    fDelta += scale != 0 ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
    // One update advances at most one frame and the excess time is dropped. With fSep 0.083 and
    // updates of 0.05, the step comes at the second update, at 0.10.
    if (fDelta > fSep) {
        fDelta = 0;
        Play(curFrame + 1);
    }
}

float UiAnimation::process() const {
    const int count = FrameCount();
    // Stays below 1: on the last of 10 frames it gives 0.9.
    return count > 0 ? static_cast<float>(curFrame) / static_cast<float>(count) : 0.0f;
}

float UiAnimation::showerWidth() const {
    engine::Image* img = shower.get();
    return img && img->rectTransform() ? img->rectTransform()->rect().width : 0.0f;
}

float UiAnimation::showerHeight() const {
    engine::Image* img = shower.get();
    return img && img->rectTransform() ? img->rectTransform()->rect().height : 0.0f;
}

void UiAnimation::StartPlay() {
    // Without frames every start would stop at once, and a finish action that starts it again
    // would never return.
    if (FrameCount() == 0) {
        engine::Log::Warning("UiAnimation '" + movieName + "' has no frames to play", this);
        return;
    }
    // Must be set before Play, which returns early without it. Play goes on from curFrame, so this
    // also resumes after Puase; after a finished run curFrame is still the last frame.
    doPlay = true;
    if (shower) shower->SetEnabled(true);
    Play(curFrame);
}

void UiAnimation::Play(int iFrame) {
    if (iFrame < 0) iFrame = 0;
    if (iFrame >= FrameCount()) {
        // _loop holds the repeats left. Starting from 2, it wraps at 2 and at 1 and stops at 0,
        // which makes three passes.
        if (_loop <= 0) {
            _loop = loop;
            StopPlay();
        } else {
            --_loop;
            iFrame = 0;
        }
    }
    // After StopPlay iFrame is still past the end, so this returns even if the finish action has
    // started the animation again, and leaves the new run's curFrame alone.
    if (!doPlay || iFrame >= FrameCount()) return;
    // Set before the callbacks, so they read the current frame and a Play call of theirs is not
    // overwritten.
    curFrame = iFrame;
    if (engine::Image* img = shower.get()) {
        img->SetSprite(lSprites[static_cast<size_t>(iFrame)].get());
        if (SetNativeSize) img->SetNativeSize();
    }
    auto it = dMovieEvents.find(iFrame);
    if (it == dMovieEvents.end()) return;
    // Callbacks may register or unregister others, or destroy this object.
    const std::vector<delegateMovieEvent> calls = it->second;
    Ref<UiAnimation> self(this);
    for (const delegateMovieEvent& call : calls) {
        call();
        if (!self) return;
    }
}

// With finishShow the image stays visible after the stop. The action is stored, not used up, so
// later stops run it too. Without frames StartPlay only warns and the action is not called.
void UiAnimation::PlayOnce(std::function<void()> backAction, bool finishShow) {
    hideWhenStop = !finishShow;
    finishAction = std::move(backAction);
    curFrame = 0;
    fDelta = 0;
    StartPlay();
}

void UiAnimation::PlayOnce(bool autoDestory) {
    curFrame = 0;
    fDelta = 0;
    StartPlay();
    loop = 1;
    if (autoDestory) {
        Ref<engine::GameObject> go(gameObject());
        // The delay comes from the frame count, not from playback: 12 frames at 0.083 give 0.996
        // real seconds. The Ref lets the call do nothing if the object is already gone.
        engine::Tween::DelayedCall(
            fSep * static_cast<float>(FrameCount()),
            [go] {
                if (go) engine::Destroy(go.get());
            },
            true);
    }
}

void UiAnimation::StopPlay() {
    doPlay = false;
    _loop = loop;
    // Hiding comes before the action, so an action that starts playback again keeps its image
    // enabled.
    if (hideWhenStop && shower) shower->SetEnabled(false);
    if (finishAction) {
        std::function<void()> action = finishAction;  // it may replace itself
        action();
    }
}

// Leaves curFrame, fDelta and _loop as they are and runs no finish action, so StartPlay can
// continue from here.
void UiAnimation::Puase() { doPlay = false; }

void UiAnimation::RegistMovieEvent(int frame, const delegateMovieEvent& delEvent) {
    if (!delEvent) return;
    // A frame number outside the sequence is accepted, but its callbacks are not reached.
    dMovieEvents[frame].push_back(delEvent);
}

void UiAnimation::UnregistMovieEvent(int frame, const delegateMovieEvent& delEvent) {
    auto it = dMovieEvents.find(frame);
    if (it == dMovieEvents.end()) return;
    auto& list = it->second;
    // Removes one registration per call. Callbacks match by shared identity, so a new one built
    // from the same lambda is not found.
    if (auto pos = std::find(list.begin(), list.end(), delEvent); pos != list.end()) list.erase(pos);
}

void UiAnimation::InvokeRealTime(const std::string& functionName, float delay) {
    Ref<engine::GameObject> go(gameObject());
    engine::Tween::DelayedCall(
        delay,
        [go, functionName] {
            if (go) go->SendMessage(functionName);
        },
        true);
}

void UiAnimation::SortSprite() {
    auto key = [](const Ref<engine::Sprite>& s) {
        std::string k = s ? s->name : std::string();
        for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return k;
    };
    // Letter case counts only between names that are otherwise equal; frames without a sprite go last.
    std::stable_sort(lSprites.begin(), lSprites.end(), [&](const Ref<engine::Sprite>& a, const Ref<engine::Sprite>& b) {
        // Gives false when both are empty, as the sort needs a strict order.
        if (!a || !b) return a && !b;
        const std::string ka = key(a), kb = key(b);
        // Compares character by character, so "f10" comes before "f2"; numbered names need leading
        // zeros to play in order.
        if (ka != kb) return ka < kb;
        return a->name < b->name;
    });
}

// "PlayOnce" is overloaded, so the name is bound to a private wrapper. Called by name, it takes
// the autoDestory path and destroys the object afterwards.
void UiAnimation::Reflect(engine::TypeInfo<UiAnimation>& t) {
    t.field("movieName", &UiAnimation::movieName)
        .field("lSprites", &UiAnimation::lSprites)
        .field("fSep", &UiAnimation::fSep)
        .field("aotoPlay", &UiAnimation::aotoPlay)
        .field("loop", &UiAnimation::loop)
        .field("_loop", &UiAnimation::_loop)
        .field("doPlay", &UiAnimation::doPlay)
        .field("SetNativeSize", &UiAnimation::SetNativeSize)
        .field("oldTimeScale", &UiAnimation::oldTimeScale)
        .field("_particleSystem", &UiAnimation::_particleSystem)
        .field("hideWhenStop", &UiAnimation::hideWhenStop)
        .field("shower", &UiAnimation::shower)
        .field("curFrame", &UiAnimation::curFrame)
        .field("fDelta", &UiAnimation::fDelta)
        .method("StartPlay", &UiAnimation::StartPlay)
        .method("Play", &UiAnimation::Play)
        .method("PlayOnce", &UiAnimation::PlayOnceByName)
        .method("StopPlay", &UiAnimation::StopPlay)
        .method("Puase", &UiAnimation::Puase)
        .method("SortSprite", &UiAnimation::SortSprite);
}
